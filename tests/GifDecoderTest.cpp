// GIF files decoded with giflib: the first image on its logical screen,
// interlacing, transparency, and broken files refused with a reason.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/picture/PictureFile.h"
#include "tests/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;

// Colours keep red in the low byte, then green, then blue; EncodeGif writes the low byte first,
// which a GIF colour table reads as red, and decoded bitmap words are compared against these same
// values.
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0xFF0000;

struct GifShape {
  int screenWidth = 0, screenHeight = 0;
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint32_t> palette;  // empty: no colour table at all
  std::vector<std::uint8_t> indices;   // row by row, top to bottom
  bool interlaced = false;
  // Minus one writes no graphic control extension; 0 to 255 writes one that marks that index
  // transparent.
  int transparent = -1;
};

// Writes a GIF by hand. The pixel data is LZW with a clear code before every
// two pixels, so every code stays 9 bits wide and no table is needed here.
std::string EncodeGif(const GifShape& g) {
  std::string out = "GIF89a";
  const auto put16 = [&out](int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  put16(g.screenWidth);
  put16(g.screenHeight);
  int bits = 0;  // the table holds 2^(bits+1) entries
  while ((2u << bits) < g.palette.size()) ++bits;
  // The table size rounds up to a power of two: three colours give bits 1 and four entries, the
  // fourth padded black below. Bit 0x80 flags the global table; with no palette the byte is 0 and
  // no table follows.
  out += static_cast<char>(g.palette.empty() ? 0 : 0x80 | bits);
  out += '\0';
  out += '\0';
  if (!g.palette.empty()) {
    for (std::size_t i = 0; i < (2u << bits); ++i) {
      const std::uint32_t c = i < g.palette.size() ? g.palette[i] : 0;
      out += static_cast<char>(c & 0xFF);
      out += static_cast<char>((c >> 8) & 0xFF);
      out += static_cast<char>((c >> 16) & 0xFF);
    }
  }
  if (g.transparent >= 0) {
    // Graphic control extension: four data bytes, a packed byte 0x01 setting the transparency
    // flag, a zero delay, then the index and a block terminator.
    out += std::string("\x21\xF9\x04\x01\0\0", 6);
    out += static_cast<char>(g.transparent);
    out += '\0';
  }
  out += '\x2C';
  put16(g.left);
  put16(g.top);
  put16(g.width);
  put16(g.height);
  // Only the interlace flag is set, so the image has no local table and uses the global one.
  out += static_cast<char>(g.interlaced ? 0x40 : 0);

  std::vector<std::uint8_t> stored;  // rows in the order the file holds them
  if (g.interlaced) {
    // Interlace passes store rows 0, 8, 16..., then 4, 12..., then 2, 6..., then the odd rows;
    // eleven rows go out as 0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9.
    for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
      for (int y = start; y < g.height; y += step)
        stored.insert(stored.end(), g.indices.begin() + y * g.width,
                      g.indices.begin() + (y + 1) * g.width);
  } else {
    stored = g.indices;
  }
  std::vector<int> codes;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    // With code size 8, 256 is the clear code and 257 the end code; each pair after a clear adds
    // at most entry 258, far below 512, where codes would widen.
    if (i % 2 == 0) codes.push_back(256);
    codes.push_back(stored[i]);
  }
  codes.push_back(257);
  std::string data;
  std::uint32_t buffer = 0;
  int held = 0;
  for (int code : codes) {
    // Codes pack least significant bit first: 256 emits 0x00 and holds one bit, so a following 1
    // is shifted left by one and the next byte is 0x03. At most 16 bits are ever held.
    buffer |= static_cast<std::uint32_t>(code) << held;
    for (held += 9; held >= 8; held -= 8, buffer >>= 8) data += static_cast<char>(buffer & 0xFF);
  }
  if (held > 0) data += static_cast<char>(buffer & 0xFF);
  out += '\x08';
  for (std::size_t i = 0; i < data.size(); i += 255) {
    const std::string block = data.substr(i, 255);
    out += static_cast<char>(block.size());
    out += block;
  }
  // A zero-length block ends the data and 0x3B ends the file.
  out += '\0';
  out += '\x3B';
  return out;
}

class GifDecoderTest : public ScratchFolderTest {
 protected:
  platform::LoadedPicture Load(const std::string& bytes) {
    const std::string path = (folder_ / "picture.gif").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return platform::LoadPictureFile(path);
  }
};

TEST_F(GifDecoderTest, TheFirstImageSitsOnItsScreen) {
  // Expected pixels cover the whole bitmap, black where no image pixel lands: a 0-by-0 screen
  // grows to left plus width by top plus height, here 3 by 2; in the last case index 1 is
  // transparent and index 3 lies past the three colours.
  const struct {
    const char* what;
    GifShape shape;
    int width, height;
    std::vector<std::uint32_t> pixels;
  } kCases[] = {
      {"image inside a larger screen",
       {4, 3, 1, 1, 2, 1, {kRed, kGreen}, {0, 1}},
       4,
       3,
       {0, 0, 0, 0, 0, kRed, kGreen, 0, 0, 0, 0, 0}},
      {"image running off the screen is cut at its edges",
       {2, 2, 1, 1, 3, 3, {kRed, kGreen}, {0, 1, 1, 1, 1, 1, 1, 1, 1}},
       2,
       2,
       {0, 0, 0, kRed}},
      {"an empty screen takes the image's extent",
       {0, 0, 1, 0, 2, 2, {kRed, kGreen, kBlue}, {0, 1, 2, 0}},
       3,
       2,
       {0, kRed, kGreen, 0, kBlue, kRed}},
      {"transparent and out-of-table indices read as black",
       {4, 1, 0, 0, 4, 1, {kRed, kGreen, kBlue}, {0, 1, 2, 3}, false, 1},
       4,
       1,
       {kRed, 0, kBlue, 0}},
  };
  for (const auto& c : kCases) {
    const platform::LoadedPicture loaded = Load(EncodeGif(c.shape));
    ASSERT_NE(loaded.bitmap.get(), nullptr) << c.what << ": " << loaded.message;
    const gdi::PixelView view = gdi::GetBitmapPixels(loaded.bitmap.get());
    EXPECT_EQ(view.width, c.width) << c.what;
    EXPECT_EQ(view.height, c.height) << c.what;
    const auto* p = static_cast<const std::uint32_t*>(view.data);
    EXPECT_EQ(std::vector<std::uint32_t>(p, p + view.width * view.height), c.pixels) << c.what;
  }
}

TEST_F(GifDecoderTest, InterlacedRowsLandInTheirPlaces) {
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> rows;
  for (std::uint8_t y = 0; y < 11; ++y) {
    // Row y uses index y, a grey of y times 20 per channel, so the column reads back as the
    // palette only if each interlaced row returns to its place.
    palette.push_back(0x010101u * (y * 20u));
    rows.push_back(y);
  }
  const GifShape shape{1, 11, 0, 0, 1, 11, palette, rows, true};
  const platform::LoadedPicture loaded = Load(EncodeGif(shape));
  ASSERT_NE(loaded.bitmap.get(), nullptr) << loaded.message;
  const auto* p = static_cast<const std::uint32_t*>(gdi::GetBitmapPixels(loaded.bitmap.get()).data);
  EXPECT_EQ(std::vector<std::uint32_t>(p, p + 11), shape.palette);
}

// Writers that leave off the last empty block and the trailer are common;
// pixel data that stops short is not a picture.
TEST_F(GifDecoderTest, AFileEndingRightAfterItsPixelsStillLoads) {
  const GifShape shape{3, 1, 0, 0, 3, 1, {kRed, kGreen}, {1, 0, 1}};
  std::string bytes = EncodeGif(shape);
  // Drops the block terminator and the trailer.
  bytes.resize(bytes.size() - 2);
  const platform::LoadedPicture loaded = Load(bytes);
  ASSERT_NE(loaded.bitmap.get(), nullptr) << loaded.message;
  const auto* p = static_cast<const std::uint32_t*>(gdi::GetBitmapPixels(loaded.bitmap.get()).data);
  EXPECT_EQ(std::vector<std::uint32_t>(p, p + 3),
            (std::vector<std::uint32_t>{kGreen, kRed, kGreen}));
}

TEST_F(GifDecoderTest, BrokenFilesAreUnreadableWithAReason) {
  // Index 1 over 64 pixels makes 97 nine-bit codes, 110 data bytes in one sub-block and a 143-byte
  // file.
  const GifShape good{8, 8, 0, 0, 8, 8, {kRed, kGreen}, std::vector<std::uint8_t>(64, 1)};
  const std::string whole = EncodeGif(good);
  GifShape noTable = good;
  noTable.palette.clear();
  GifShape emptyImage = good;
  emptyImage.width = 0;
  emptyImage.indices.clear();
  // Cutting 30 bytes removes the trailer, the terminator and 28 data bytes; 13 plus 6 is the
  // header and screen descriptor plus the two-colour table.
  const struct {
    const char* what;
    std::string bytes;
  } kCases[] = {
      {"pixel data cut short", whole.substr(0, whole.size() - 30)},
      {"no colour table", EncodeGif(noTable)},
      {"an image of no pixels", EncodeGif(emptyImage)},
      {"a screen and no image", whole.substr(0, 13 + 6) + ";"},
      {"only the signature", "GIF89a"},
  };
  for (const auto& c : kCases) {
    const platform::LoadedPicture loaded = Load(c.bytes);
    EXPECT_EQ(loaded.bitmap.get(), nullptr) << c.what;
    EXPECT_EQ(loaded.problem, platform::PictureProblem::kUnreadable) << c.what;
    EXPECT_NE(loaded.message.find("picture.gif"), std::string::npos)
        << c.what << ": " << loaded.message;
  }
}

}  // namespace
