// Picture files: decoding into bitmaps and the GIF writer, round trip.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/BitmapBudget.h"
#include "platform/gdi/Gdi.h"
#include "platform/picture/PictureFile.h"
#include "tests/ScratchFolderTest.h"
#include "tools/PaintedFile.h"

namespace {

namespace fs = std::filesystem;

// Tests the picture loader and writers through files in a scratch folder. Bitmaps painted in
// memory are saved as GIF or PNG and loaded back for a pixel comparison, and hand-built or
// hex-encoded files are written and decoded. LoadPictureFile gives a LoadedPicture whose bitmap is
// null on failure, with a problem of kUnreadable or kTooBig and a message. ReadPictureHeader sizes
// a file from its header bytes alone, and one test checks through the peak bitmap bytes that a
// refused load allocates nothing. The POSIX-only tests cover a FIFO or folder in a file's place
// and the umask.
class GdiPictureFileTest : public ScratchFolderTest {
 protected:
  // Makes a w × h bitmap and writes colour(x, y) straight into its pixel buffer, row by row, each
  // row w pixels long. The caller deletes the bitmap.
  static gdi::HBITMAP Painted(int w, int h, gdi::COLORREF (*colour)(int, int)) {
    gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(w, h);
    const gdi::PixelView view = gdi::GetBitmapPixels(bitmap);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) static_cast<std::uint32_t*>(view.data)[y * w + x] = colour(x, y);
    return bitmap;
  }
  // Copies width × height 32-bit pixels out in buffer order, so two bitmaps compare by value with
  // ==.
  static std::vector<std::uint32_t> PixelsOf(gdi::HBITMAP bitmap) {
    const gdi::PixelView view = gdi::GetBitmapPixels(bitmap);
    const auto* p = static_cast<const std::uint32_t*>(view.data);
    return {p, p + static_cast<std::size_t>(view.width) * view.height};
  }
};

TEST_F(GdiPictureFileTest, GifRoundTripKeepsUpTo256ColoursExactly) {
  // 256 different colours.
  gdi::HBITMAP original = Painted(23, 17, [](int x, int y) -> gdi::COLORREF {
    // k sets all three bytes, so distinct k give distinct colours and there are at most 256. At x
    // = 1, y = 2, k is 13 and the colour is 13 | 242 << 8 | 91 << 16.
    const gdi::COLORREF k = (x * 11 + y) % 256;
    return k | (255 - k) << 8 | (k * 7 & 0xFF) << 16;
  });
  const std::string path = (folder_ / "exact.gif").string();
  ASSERT_TRUE(platform::SavePictureAsGif(original, path));
  platform::LoadedPicture loaded = platform::LoadPictureFile(path);
  ASSERT_NE(loaded.bitmap.get(), nullptr) << loaded.message;
  EXPECT_EQ(gdi::GetBitmapSize(loaded.bitmap.get()).cx, 23);
  EXPECT_EQ(gdi::GetBitmapSize(loaded.bitmap.get()).cy, 17);
  // Equal pixel vectors mean the written palette held every colour exactly.
  EXPECT_EQ(PixelsOf(loaded.bitmap.get()), PixelsOf(original));
  gdi::DeleteBitmap(original);
}

TEST_F(GdiPictureFileTest, MoreColoursAreReducedNotLost) {
  gdi::HBITMAP original = Painted(64, 64, [](int x, int y) -> gdi::COLORREF {
    // The low and middle bytes follow x and y, so the 64 × 64 picture has 4096 different colours,
    // more than a GIF palette of 256 can hold.
    return static_cast<gdi::COLORREF>(x * 4 + (y * 4 << 8) + ((x + y) * 2 << 16));
  });
  const std::string path = (folder_ / "many.gif").string();
  ASSERT_TRUE(platform::SavePictureAsGif(original, path));
  platform::LoadedPicture loaded = platform::LoadPictureFile(path);
  ASSERT_NE(loaded.bitmap.get(), nullptr);
  const auto a = PixelsOf(original), b = PixelsOf(loaded.bitmap.get());
  double total = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      const int ca = (a[i] >> shift) & 0xFF, cb = (b[i] >> shift) & 0xFF;
      // No channel of any pixel may move more than 64, and the mean error over all channel values
      // must stay below 12.
      ASSERT_LE(std::abs(ca - cb), 64) << "pixel " << i;
      total += std::abs(ca - cb);
    }
  }
  EXPECT_LT(total / (a.size() * 3), 12.0);
  gdi::DeleteBitmap(original);
}

TEST_F(GdiPictureFileTest, HandMadeBmpDecodes) {
  // 2 x 2: red, black over blue, white.
  const std::string bmp = BmpBytes(2, 2, {0x0000FF, 0x000000, 0xFF0000, 0xFFFFFF});
  const std::string path = (folder_ / "hand.bmp").string();
  // The temporary ofstream is destroyed at the end of the statement, closing the file before
  // LoadPictureFile opens it.
  std::ofstream(path, std::ios::binary) << bmp;
  platform::LoadedPicture loaded = platform::LoadPictureFile(path);
  ASSERT_NE(loaded.bitmap.get(), nullptr) << loaded.message;
  EXPECT_EQ(PixelsOf(loaded.bitmap.get()),
            (std::vector<std::uint32_t>{0x0000FF, 0x000000, 0xFF0000, 0xFFFFFF}));
}

// Small files made by an image editor, one for each format decoded besides GIF.
TEST_F(GdiPictureFileTest, PngWebpAndJpegDecode) {
  const struct {
    const char* name;
    std::string hex;
    int width, height;
    std::uint32_t first, last;
    int tolerance;  // JPEG is lossy
  } kCases[] = {
      {"red-green.png",
       "89504e470d0a1a0a0000000d49484452000000020000000108020000007b40e8dd000000"
       "0f4944415408d763f8cfc0c0f09f010007ff01ff09a29f170000000049454e44ae426082",
       2, 1, 0x0000FF, 0x00FF00, 0},
      {"blue.webp", "524946461c000000574542505650384c0f0000002f07c001000710d1fffe0722a2ff0100", 8,
       8, 0xFF0000, 0xFF0000, 0},
      {"blue.jpg",
       "ffd8ffe000104a46494600010100000100010000ffdb0043000201010101010201010102"
       "020202020403020202020504040304060506060605060606070908060709070606080b08"
       "090a0a0a0a0a06080b0c0b0a0c090a0a0affdb004301020202020202050303050a070607"
       "0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a"
       "0a0a0a0a0a0a0a0a0a0a0a0a0a0affc00011080008000803011100021101031101ffc400"
       "14000100000000000000000000000000000009ffc4001410010000000000000000000000"
       "0000000000ffc4001501010100000000000000000000000000000709ffc4001411010000"
       "0000000000000000000000000000ffda000c03010002110311003f001cd7f056ffd9",
       8, 8, 0xFF0000, 0xFF0000, 8},
  };
  // near compares only the three low bytes, channel by channel; the JPEG case allows 8 per
  // channel, the others none.
  const auto near = [](std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
          tolerance)
        return false;
    }
    return true;
  };
  for (const auto& c : kCases) {
    const std::string path = (folder_ / c.name).string();
    // FromHex turns the hex text into the file's raw bytes.
    std::ofstream(path, std::ios::binary) << FromHex(c.hex);
    const platform::LoadedPicture loaded = platform::LoadPictureFile(path);
    ASSERT_NE(loaded.bitmap.get(), nullptr) << c.name << ": " << loaded.message;
    const std::vector<std::uint32_t> pixels = PixelsOf(loaded.bitmap.get());
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(c.width * c.height)) << c.name;
    // Only the first and last pixels are checked, which covers opposite corners of each picture.
    EXPECT_PRED3(near, pixels.front(), c.first, c.tolerance) << c.name;
    EXPECT_PRED3(near, pixels.back(), c.last, c.tolerance) << c.name;
  }
}

// See-through pixels read as black and partly see-through ones are blended
// onto black, whether marked by alpha or by a colour key; the PNG writer's
// see-through black comes back as the same black.
TEST_F(GdiPictureFileTest, TransparencyReadsAsBlack) {
  const struct {
    const char* name;
    std::string hex;
    std::vector<std::uint32_t> pixels;
  } kCases[] = {
      {"half-red-and-green.png",  // red at alpha 128, opaque green
       "89504e470d0a1a0a0000000d4948445200000002000000010806000000f4227f8a0000001149444154"
       "78da63f8cfc0d0c0f09fe13f000e7d037e97190cde0000000049454e44ae426082",
       {0x000080, 0x00FF00}},
      {"keyed-blue-and-red.png",  // blue is the colour key
       "89504e470d0a1a0a0000000d49484452000000020000000108020000007b40e8dd0000000674524e53"
       "0000000000ff43a4e81c0000000f4944415478da636060f8ff9f810100070001ffba4c232a00000000"
       "49454e44ae426082",
       {0x000000, 0x0000FF}},
  };
  for (const auto& c : kCases) {
    const std::string path = (folder_ / c.name).string();
    std::ofstream(path, std::ios::binary) << FromHex(c.hex);
    const platform::LoadedPicture loaded = platform::LoadPictureFile(path);
    ASSERT_NE(loaded.bitmap.get(), nullptr) << c.name << ": " << loaded.message;
    EXPECT_EQ(PixelsOf(loaded.bitmap.get()), c.pixels) << c.name;
  }

  // Column 1 is pure black and the other pixels are distinct nonzero colours: (0, 1) gives
  // 0x102031 and (2, 0) gives 0x306090.
  gdi::HBITMAP icon = Painted(3, 2, [](int x, int y) -> gdi::COLORREF {
    return x == 1 ? 0 : static_cast<gdi::COLORREF>(0x102030 * (x + 1) + y);
  });
  const std::string path = (folder_ / "icon.png").string();
  std::string message;
  ASSERT_TRUE(platform::SavePictureAsPng(icon, path, &message)) << message;
  const platform::LoadedPicture loaded = platform::LoadPictureFile(path);
  ASSERT_NE(loaded.bitmap.get(), nullptr) << loaded.message;
  EXPECT_EQ(PixelsOf(loaded.bitmap.get()), PixelsOf(icon));
  gdi::DeleteBitmap(icon);
}

TEST_F(GdiPictureFileTest, WhatIsNotAPictureGivesNoBitmapAndAReason) {
  const std::string text = (folder_ / "notes.png").string();
  std::ofstream(text) << "not a picture at all";
  // A rarer format's header claiming an absurd size: not decoded at all.
  const std::string xcf = (folder_ / "sketch.xcf").string();
  std::ofstream(xcf, std::ios::binary) << FromHex(
      "67696d70207863662049463837611046494638377961071060504090807"
      "0c0b0a0f0e0d0e6e63cff00ff00ff00808080563412214347494638376107"
      "000500f10000000000ffffffff65efcdabbadcfeff0000ff0f0f0f00");
  // Besides the two bad files, a missing file, the scratch folder itself and an empty path must
  // all fail the same way: kUnreadable with a message.
  for (const std::string& path :
       {text, xcf, (folder_ / "absent.gif").string(), folder_.string(), std::string()}) {
    const platform::LoadedPicture loaded = platform::LoadPictureFile(path);
    EXPECT_EQ(loaded.bitmap.get(), nullptr) << path;
    EXPECT_EQ(loaded.problem, platform::PictureProblem::kUnreadable) << path;
    EXPECT_FALSE(loaded.message.empty());
  }
}

// Headers claiming sizes whose product overflows, and a GIF whose one image
// block is far larger than its screen: refused as too big, before decoding.
TEST_F(GdiPictureFileTest, GiganticClaimedSizesAreRefusedAsTooBig) {
  // Each byte string is built with an explicit length because it holds NUL bytes; built from the
  // literal alone, it would stop at its first \0.
  const struct {
    const char* name;
    std::string bytes;
  } kCases[] = {
      {"huge.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
                               "\x08\x02\0\0\0",
                               29)},
      {"huge.bmp",
       std::string("BM\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F", 26)},
      {"block.gif", std::string("\x47\x49\x46\x38\x37\x61\x07\x00\x05\x00\xF1\x00\x00\x00\x00\x00"
                                "\xFF\xFF\xFF\xFF\xFF\x00\xFF\x00\x00\x2C\x00\x00\x02\x0A\x44\x35"
                                "\x26\xA8\xD9\xCA\x8E\x93\x47\x49\x46\x38\x37\x61\x07\x00\x05\x00"
                                "\xF1\x00\x00\x00\x00\x00\xFF\xFF\xFF\xFF\xFF\x00\xFF\x00\x00\x2C"
                                "\x00\x00\x02\x0A\x44\x35\x26\xA8\xD9\xCA\x8E\x93\xAA\x00\xAA\x00"
                                "\x00\x3B",
                                82)},
  };
  for (const auto& c : kCases) {
    const std::string path = (folder_ / c.name).string();
    std::ofstream(path, std::ios::binary) << c.bytes;
    const platform::LoadedPicture loaded = platform::LoadPictureFile(path);
    // Each one is refused as kTooBig and never yields a bitmap.
    EXPECT_EQ(loaded.bitmap.get(), nullptr) << c.name;
    EXPECT_EQ(loaded.problem, platform::PictureProblem::kTooBig) << c.name;
  }
}

// Crafted headers of every format, as the size checks read them before any
// decoding: the size they give (0 x 0 for none: a broken file) and the most
// pixels one image of the file makes the decoder work through.
TEST_F(GdiPictureFileTest, EveryFormatIsSizedFromItsHeader) {
  using Format = platform::PictureHeader::Format;
  // le16 writes a value as two bytes, low first, and le32 writes it as two le16 halves, low half
  // first, so le32(0x00010002) gives 02 00 01 00. be32 writes four bytes, high first.
  const auto le16 = [](unsigned v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
  const auto le32 = [&](unsigned v) { return le16(v & 0xFFFF) + le16(v >> 16); };
  const auto be32 = [](unsigned v) {
    return std::string{char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
  };
  // gif builds a file header holding the screen size, followed by the given image blocks and a
  // ';'. image builds one block holding its position and size.
  const auto gif = [&](unsigned w, unsigned h, std::string images) {
    return "GIF89a" + le16(w) + le16(h) + std::string(3, '\0') + images + ";";
  };
  const auto image = [&](unsigned left, unsigned top, unsigned w, unsigned h) {
    return "," + le16(left) + le16(top) + le16(w) + le16(h) +
           std::string("\0\x02\x02\x44\x01\0", 6);
  };
  const auto png = [&](unsigned w, unsigned h) {
    return std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + be32(w) + be32(h) +
           std::string("\x08\x02\0\0\0", 5);
  };
  // An application segment of 65 533 bytes, as cameras write.
  const std::string app1 = "\xFF\xE1" + std::string("\xFF\xFF", 2) + std::string(65533, 'x');
  // app1 is 2 + 2 + 65533 = 65537 bytes, so after the 2-byte start two of them put the frame
  // header 131 076 bytes in. sof stores the height before the width, each in two bytes high first,
  // so sof(5000, 4000) reads back as 5000 wide and 4000 high.
  const auto sof = [](unsigned w, unsigned h) {
    return std::string("\xFF\xC0\0\x11\x08", 5) + char(h >> 8) + char(h & 0xFF) + char(w >> 8) +
           char(w & 0xFF) + std::string(12, '\x01');
  };
  // webp wraps one chunk in a RIFF file. The RIFF length is the data plus 12 bytes for "WEBP", the
  // chunk tag and the chunk's own length field.
  const auto webp = [&](const std::string& chunk, const std::string& data) {
    return "RIFF" + le32(static_cast<unsigned>(12 + data.size())) + "WEBP" + chunk +
           le32(static_cast<unsigned>(data.size())) + data;
  };
  const std::string vp8 = std::string("\0\0\0\x9D\x01\x2A", 6) + le16(16383) + le16(16383);
  // The VP8L case expects 16384 × 16384 from two fields of 16383 each, so each side is stored less
  // one, in 14 bits.
  const std::string vp8l = "\x2F" + le32(16383 | (16383u << 14)) + std::string(4, '\0');
  // Flags, reserved, then the canvas less one each way in 24 bits.
  const std::string vp8x = std::string(4, '\0') + "\xFF\xFF\xFF" + std::string("\x0F\x27\0\0\0", 5);
  // decoded is the pixel count of the largest single image, which can exceed width × height: a
  // 50000 × 50000 image on a 10 × 10 screen gives 2 500 000 000. With an empty GIF screen the size
  // is the first image's extent, 5 + 10 by 5 + 20 = 15 × 25. A BMP height of -200, stored
  // top-down, reads as 200.
  const struct {
    const char* name;
    std::string bytes;
    Format format;
    std::int64_t width, height, decoded;
  } kCases[] = {
      {"GIF screen of 11000 x 11000", gif(11000, 11000, image(0, 0, 1, 1)), Format::kGif, 11000,
       11000, 11000 * 11000},
      {"GIF image larger than its screen", gif(10, 10, image(0, 0, 60000, 60000)), Format::kGif, 10,
       10, std::int64_t{60000} * 60000},
      {"GIF later image huge", gif(10, 10, image(0, 0, 2, 2) + image(0, 0, 50000, 50000)),
       Format::kGif, 10, 10, std::int64_t{50000} * 50000},
      {"GIF empty screen: the first image's extent", gif(0, 0, image(5, 5, 10, 20)), Format::kGif,
       15, 25, 15 * 25},
      {"GIF empty screen, no image", gif(0, 0, ""), Format::kGif, 0, 0, 0},
      {"PNG 4300 x 4300", png(4300, 4300), Format::kPng, 4300, 4300, 4300 * 4300},
      {"PNG cut before its header", png(4, 4).substr(0, 12), Format::kPng, 0, 0, 0},
      {"PNG of no pixels", png(0, 7), Format::kPng, 0, 0, 0},
      {"BMP stored top-down",
       "BM" + std::string(12, '\0') + le32(40) + le32(100) + le32(static_cast<unsigned>(-200)),
       Format::kBmp, 100, 200, 100 * 200},
      {"BMP with the old 12-byte header",
       "BM" + std::string(12, '\0') + le32(12) + le16(30) + le16(40), Format::kBmp, 30, 40,
       30 * 40},
      {"JPEG frame header after 128 KB", "\xFF\xD8" + app1 + app1 + sof(5000, 4000), Format::kJpeg,
       5000, 4000, 5000 * 4000},
      {"JPEG frame header after a scan's data",
       "\xFF\xD8" + std::string("\xFF\xDA\0\x02", 4) + "scan\xFF\x00\xFF\xD0" + sof(70, 60),
       Format::kJpeg, 70, 60, 70 * 60},
      {"JPEG with no frame header", "\xFF\xD8" + app1 + "\xFF\xD9", Format::kJpeg, 0, 0, 0},
      {"WebP VP8 of 16383 x 16383", webp("VP8 ", vp8), Format::kWebp, 16383, 16383, 16383 * 16383},
      {"WebP VP8L of 16384 x 16384", webp("VP8L", vp8l), Format::kWebp, 16384, 16384,
       16384 * 16384},
      {"WebP VP8X canvas", webp("VP8X", vp8x), Format::kWebp, 16777216, 10000,
       std::int64_t{16777216} * 10000},
      {"WebP VP8X with a larger VP8 image",
       webp("VP8X", std::string("\0\0\0\0\x09\0\0\x09\0\0", 10)) + "VP8 " + le32(10) + vp8,
       Format::kWebp, 10, 10, 16383 * 16383},
      {"WebP of an unknown chunk", webp("ALPH", std::string(10, '\0')), Format::kWebp, 0, 0, 0},
      {"text", "just some words, not a picture", Format::kUnknown, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    const platform::PictureHeader header = platform::ReadPictureHeader(
        reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(header.format, c.format) << c.name;
    EXPECT_EQ(header.width, c.width) << c.name;
    EXPECT_EQ(header.height, c.height) << c.name;
    EXPECT_EQ(header.decodedPixels, c.decoded) << c.name;
    // Every prefix reads without going past the end (the sanitizers tell).
    for (std::size_t n = 0; n < c.bytes.size() && n < 64; ++n) {
      platform::ReadPictureHeader(reinterpret_cast<const unsigned char*>(c.bytes.data()), n);
    }
  }
}

#ifndef _WIN32
// A picture refused by its header costs no bitmap memory at all; the check
// is asked with the header's size; a FIFO in a picture's place is refused at
// once instead of waited on.
TEST_F(GdiPictureFileTest, APictureIsRefusedByItsHeaderBeforeAnythingIsDecoded) {
  const std::string screen = (folder_ / "screen.gif").string();
  std::ofstream(screen, std::ios::binary)
      << std::string("GIF89a\xF8\x2A\xF8\x2A\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;", 29);
  const std::string webp = (folder_ / "wide.webp").string();
  std::ofstream(webp, std::ios::binary)
      << std::string("RIFF\x18\0\0\0WEBPVP8 \x0A\0\0\0\0\0\0\x9D\x01\x2A\xFF\x3F\xFF\x3F", 30);
  std::int64_t askedWidth = 0, askedHeight = 0;
  // refuse records the size it is asked about and always declines, so the load must end as
  // kTooBig.
  const auto refuse = [&](std::int64_t w, std::int64_t h) {
    askedWidth = w;
    askedHeight = h;
    return false;
  };
  // With the peak reset first, a peak equal to the live bytes after both loads shows that neither
  // refused load allocated bitmap memory.
  gdi::ResetPeakBitmapBytes();
  platform::LoadedPicture loaded = platform::LoadPictureFile(screen, refuse);
  EXPECT_EQ(loaded.problem, platform::PictureProblem::kTooBig);
  EXPECT_EQ(askedWidth, 11000);
  EXPECT_EQ(askedHeight, 11000);
  EXPECT_EQ(loaded.width, 11000);
  // More pixels than any bitmap may hold, with no check given.
  loaded = platform::LoadPictureFile(webp);
  EXPECT_EQ(loaded.problem, platform::PictureProblem::kTooBig);
  EXPECT_EQ(gdi::PeakBitmapBytes(), gdi::LiveBitmapBytes());

  const std::string fifo = (folder_ / "pipe.gif").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  loaded = platform::LoadPictureFile(fifo);
  EXPECT_EQ(loaded.problem, platform::PictureProblem::kUnreadable);
  EXPECT_NE(loaded.message.find("not a regular file"), std::string::npos) << loaded.message;
}

// The default pictures are installed beside the program for every user.
TEST_F(GdiPictureFileTest, AWrittenGifFollowsTheUmask) {
  gdi::HBITMAP bitmap = Painted(2, 2, [](int, int) -> gdi::COLORREF { return 0; });
  const std::string path = (folder_ / "shared.gif").string();
  // The umask is changed only around the save and restored at once, so no other test runs under
  // 022. The file must come out readable by all and writable only by its owner.
  const mode_t before = ::umask(022);
  const bool written = platform::SavePictureAsGif(bitmap, path);
  ::umask(before);
  // The bitmap is deleted before the ASSERT, so a failed write does not leak it.
  gdi::DeleteBitmap(bitmap);
  ASSERT_TRUE(written);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

TEST_F(GdiPictureFileTest, WritingWhereNoFileCanBeMadeFails) {
  gdi::HBITMAP bitmap = Painted(2, 2, [](int, int) -> gdi::COLORREF { return 0; });
  std::string message;
  // A path under folders that do not exist cannot be created, and the failure comes with a
  // message.
  EXPECT_FALSE(
      platform::SavePictureAsGif(bitmap, (folder_ / "no" / "such" / "x.gif").string(), &message));
  EXPECT_FALSE(message.empty());
  // A pipe or a folder in the file's place is refused and left as it was.
  const fs::path fifo = folder_ / "pipe.gif";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder_ / "folder.gif");
  // Both writers must fail on each path with a message naming that path, and afterwards the FIFO
  // and the folder are still there as they were.
  for (const fs::path& path : {fifo, folder_ / "folder.gif"}) {
    EXPECT_FALSE(platform::SavePictureAsGif(bitmap, path.string(), &message)) << path;
    EXPECT_FALSE(platform::SavePictureAsPng(bitmap, path.string(), &message)) << path;
    EXPECT_NE(message.find("Can't write '" + path.string() + "'"), std::string::npos) << message;
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_directory(folder_ / "folder.gif"));
  // A null bitmap is refused, even with no message pointer given.
  EXPECT_FALSE(platform::SavePictureAsGif(nullptr, (folder_ / "x.gif").string()));
  gdi::DeleteBitmap(bitmap);
}
#endif  // _WIN32

}  // namespace
