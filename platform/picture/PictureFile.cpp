#include "platform/picture/PictureFile.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/files/RegularFile.h"
#include "platform/files/Utf8Path.h"
#include "platform/gdi/BitmapBudget.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/picture/GifDecoder.h"
#include "platform/picture/PictureCodec.h"
#include "platform/picture/PngFile.h"

namespace platform {

namespace {

std::uint32_t Be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}
std::uint32_t Le32(const unsigned char* p) {
  return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}
std::uint32_t Le24(const unsigned char* p) {
  return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
}
std::uint32_t Le16(const unsigned char* p) {
  return p[0] | (std::uint32_t{p[1]} << 8);
}
std::uint32_t Be16(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 8) | p[1];
}

// Skips a run of GIF sub-blocks (each a length byte and that many bytes, the
// run ended by a zero length); the place after it, or size when cut short.
std::size_t SkipGifBlocks(const unsigned char* b, std::size_t size, std::size_t at) {
  while (at < size) {
    const std::size_t length = b[at];
    at += 1 + length;
    if (length == 0) return at;
  }
  return size;
}

// The screen, and every image descriptor through the whole file: the
// decoder reads only the first image, but an image larger than any bitmap
// marks a file that no one should be asked to decode.
void ReadGifHeader(const unsigned char* b, std::size_t size, PictureHeader& header) {
  header.cutShort = true;
  if (size < 13) return;
  const std::int64_t screenWidth = Le16(b + 6);
  const std::int64_t screenHeight = Le16(b + 8);
  std::size_t at = 13;
  if (b[10] & 0x80) at += std::size_t{3} << ((b[10] & 7) + 1);
  bool first = true;
  std::int64_t extentWidth = 0, extentHeight = 0;
  while (at < size && b[at] != 0x3B) {
    if (b[at] == 0x21) {
      at = SkipGifBlocks(b, size, at + 2);
    } else if (b[at] == 0x2C && at + 10 <= size) {
      const std::int64_t width = Le16(b + at + 5);
      const std::int64_t height = Le16(b + at + 7);
      if (first) {
        extentWidth = Le16(b + at + 1) + width;
        extentHeight = Le16(b + at + 3) + height;
        first = false;
      }
      header.decodedPixels = std::max(header.decodedPixels, width * height);
      const unsigned char flags = b[at + 9];
      at += 10;
      if (flags & 0x80) at += std::size_t{3} << ((flags & 7) + 1);
      at = SkipGifBlocks(b, size, at + 1);  // after the LZW code size
    } else {
      break;  // cut short, or a record the decoder refuses
    }
  }
  header.cutShort = at >= size || (b[at] == 0x2C && at + 10 > size);
  // The decoder takes the first image's extent for a screen given as empty.
  header.width = screenWidth > 0 && screenHeight > 0 ? screenWidth : extentWidth;
  header.height = screenWidth > 0 && screenHeight > 0 ? screenHeight : extentHeight;
}

// Every segment through the whole file, the coded data of a scan included,
// to the first frame header: extra segments may push it anywhere.
void ReadJpegHeader(const unsigned char* b, std::size_t size, PictureHeader& header) {
  header.cutShort = true;
  std::size_t at = 2;
  while (at + 1 < size) {
    if (b[at] != 0xFF || b[at + 1] == 0xFF) {
      ++at;  // coded data, stray bytes or fill before a marker
      continue;
    }
    const unsigned char marker = b[at + 1];
    if (marker == 0xD9) {
      header.cutShort = false;  // the end of the picture, and no frame in it
      return;
    }
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      at += 2;  // a stuffed byte or a marker without a segment
      continue;
    }
    if (at + 4 > size) return;
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (at + 9 > size) return;
      header.height = Be16(b + at + 5);
      header.width = Be16(b + at + 7);
      return;
    }
    at += 2 + Be16(b + at + 2);
  }
}

// The size of a VP8 or VP8L chunk's image; 0 x 0 when the chunk is not one
// or is cut short.
void WebpImageSize(const unsigned char* b, std::size_t size, std::size_t at, std::int64_t& width,
                   std::int64_t& height) {
  width = height = 0;
  const unsigned char* data = b + at + 8;
  if (std::memcmp(b + at, "VP8 ", 4) == 0 && at + 18 <= size) {
    if (data[3] != 0x9D || data[4] != 0x01 || data[5] != 0x2A) return;
    width = Le16(data + 6) & 0x3FFF;
    height = Le16(data + 8) & 0x3FFF;
  } else if (std::memcmp(b + at, "VP8L", 4) == 0 && at + 13 <= size && data[0] == 0x2F) {
    const std::uint32_t bits = Le32(data + 1);
    width = (bits & 0x3FFF) + 1;
    height = ((bits >> 14) & 0x3FFF) + 1;
  }
}

// The first chunk gives the size: a plain VP8 or VP8L image, or the canvas of
// an extended file (VP8X), whose image chunks are sized too.
void ReadWebpHeader(const unsigned char* b, std::size_t size, PictureHeader& header) {
  if (size < 20) return;
  if (std::memcmp(b + 12, "VP8X", 4) != 0) {
    WebpImageSize(b, size, 12, header.width, header.height);
    header.decodedPixels = header.width * header.height;
    return;
  }
  if (size < 30) return;
  header.width = std::int64_t{Le24(b + 24)} + 1;
  header.height = std::int64_t{Le24(b + 27)} + 1;
  header.decodedPixels = header.width * header.height;
  for (std::size_t at = 12; at + 8 <= size;) {
    std::int64_t width = 0, height = 0;
    WebpImageSize(b, size, at, width, height);
    header.decodedPixels = std::max(header.decodedPixels, width * height);
    const std::size_t length = Le32(b + at + 4);
    if (length > size) break;
    at += 8 + length + (length & 1);
  }
}

// giflib's writer, writing into a string.
int AppendGifBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
  return count;
}

LoadedPicture Problem(PictureProblem problem, std::string message) {
  LoadedPicture result;
  result.problem = problem;
  result.message = std::move(message);
  return result;
}

// Decodes a PNG, BMP, JPEG or WebP picture held in memory, of at most
// allowedPixels (what its header gave).
LoadedPicture DecodeWithCodec(const std::string& path, const unsigned char* data, std::size_t size,
                              std::int64_t allowedPixels) {
  const std::string unreadable = "Can't read the picture '" + path + "': ";
  DecodedPicture decoded = DecodePicture(data, size, allowedPixels);
  switch (decoded.outcome) {
    case DecodedPicture::Outcome::kDecoded:
      break;
    case DecodedPicture::Outcome::kNotAPicture:
      return Problem(PictureProblem::kUnreadable,
                     unreadable + "it is not a picture (not a GIF, PNG, BMP, JPEG or WebP file)");
    case DecodedPicture::Outcome::kCannotStart:
      return Problem(PictureProblem::kUnreadable, unreadable + decoded.reason);
    case DecodedPicture::Outcome::kCutShort:
      return Problem(PictureProblem::kUnreadable, unreadable + "the file is cut short");
    case DecodedPicture::Outcome::kBroken:
      return Problem(PictureProblem::kUnreadable,
                     unreadable + "it is broken (" + decoded.reason + ")");
    case DecodedPicture::Outcome::kTooBig:
      return Problem(PictureProblem::kTooBig, "The picture '" + path + "' is too big");
    case DecodedPicture::Outcome::kUnconverted:
      return Problem(PictureProblem::kUnreadable,
                     "Can't convert the picture '" + path + "': " + decoded.reason);
  }

  gdi::OwnedBitmap bitmap(gdi::CreateCompatibleBitmap(decoded.width, decoded.height));
  if (!bitmap) {
    const bool empty = decoded.width <= 0 || decoded.height <= 0;
    return empty ? Problem(PictureProblem::kUnreadable, "The picture '" + path + "' is empty")
                 : Problem(PictureProblem::kTooBig, "The picture '" + path + "' is too big");
  }
  const gdi::PixelView view = gdi::GetBitmapPixels(bitmap.get());
  const std::size_t width = static_cast<std::size_t>(decoded.width);
  for (std::int32_t y = 0; y < decoded.height; ++y) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(
        reinterpret_cast<const std::uint8_t*>(decoded.pixels) +
        static_cast<std::size_t>(y) * static_cast<std::size_t>(decoded.strideBytes));
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(view.data) +
                                                static_cast<std::size_t>(y) * view.strideBytes);
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t pixel = from[x];
      const std::uint32_t alpha = pixel >> 24;
      if (alpha == 255) {
        to[x] = pixel & 0x00FFFFFFu;
      } else {
        // Onto black: each channel times alpha.
        const std::uint32_t r = (pixel & 0xFF) * alpha / 255;
        const std::uint32_t g = ((pixel >> 8) & 0xFF) * alpha / 255;
        const std::uint32_t b = ((pixel >> 16) & 0xFF) * alpha / 255;
        to[x] = r | (g << 8) | (b << 16);
      }
    }
  }
  LoadedPicture result;
  result.bitmap = std::move(bitmap);
  return result;
}

}  // namespace

PictureHeader ReadPictureHeader(const unsigned char* bytes, std::size_t size) {
  PictureHeader header;
  const unsigned char* b = bytes;
  if (LooksLikeGif(b, size)) {
    header.format = PictureHeader::Format::kGif;
    ReadGifHeader(b, size, header);
  } else if (size >= 8 && std::memcmp(b, "\x89PNG\r\n\x1A\n", 8) == 0) {
    header.format = PictureHeader::Format::kPng;
    header.cutShort = size < 24;
    if (size >= 24 && std::memcmp(b + 12, "IHDR", 4) == 0) {
      header.width = Be32(b + 16);
      header.height = Be32(b + 20);
    }
  } else if (size >= 2 && b[0] == 'B' && b[1] == 'M') {
    header.format = PictureHeader::Format::kBmp;
    header.cutShort = size < 26;
    if (size >= 22 && Le32(b + 14) == 12) {  // the old OS/2 header: 16-bit sizes
      header.width = Le16(b + 18);
      header.height = Le16(b + 20);
    } else if (size >= 26) {
      // Signed: a negative height stores the rows from the top.
      header.width = std::abs(std::int64_t{static_cast<std::int32_t>(Le32(b + 18))});
      header.height = std::abs(std::int64_t{static_cast<std::int32_t>(Le32(b + 22))});
    }
  } else if (size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
    header.format = PictureHeader::Format::kJpeg;
    ReadJpegHeader(b, size, header);
  } else if (size >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WEBP", 4) == 0) {
    header.format = PictureHeader::Format::kWebp;
    ReadWebpHeader(b, size, header);
    header.cutShort = header.width <= 0 && size < 30;
  }
  if (header.width <= 0 || header.height <= 0) {
    header.width = header.height = 0;
  } else {
    header.cutShort = false;
  }
  // A PNG may claim 2^32 - 1 each way: the product saturates.
  const std::int64_t pixels = header.width > 0 && header.height > INT64_MAX / header.width
                                  ? INT64_MAX
                                  : header.width * header.height;
  header.decodedPixels = std::max(header.decodedPixels, pixels);
  return header;
}

LoadedPicture LoadPictureFile(const std::string& path, const PictureSizeCheck& accept) {
  const std::string unreadable = "Can't read the picture '" + path + "': ";
  // Read whole from one open file, which is what is decoded: never a
  // device or a pipe, which could block or never end.
  std::string bytes;
  std::string problem;
  RegularFile::Failure failure = RegularFile::Failure::kNone;
  if (path.empty() ||
      !RegularFile::ReadAll(path, kMaxPictureFileBytes, bytes, &problem, &failure)) {
    std::error_code error;
    if (path.empty() || failure == RegularFile::Failure::kMissing ||
        std::filesystem::is_directory(PathFromUtf8(path), error)) {
      LoadedPicture missing =
          Problem(PictureProblem::kUnreadable, "No picture file at '" + path + "'");
      missing.missing = true;
      return missing;
    }
    if (failure == RegularFile::Failure::kTooLarge) {
      return Problem(PictureProblem::kTooBig,
                     "The picture '" + path + "' is too big (" + problem + ")");
    }
    return Problem(PictureProblem::kUnreadable, unreadable + problem);
  }
  if (bytes.empty()) return Problem(PictureProblem::kUnreadable, unreadable + "the file is empty");
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const PictureHeader header = ReadPictureHeader(data, bytes.size());
  if (header.format == PictureHeader::Format::kUnknown) {
    return Problem(PictureProblem::kUnreadable,
                   unreadable + "it is not a picture (not a GIF, PNG, BMP, JPEG or WebP file)");
  }
  if (header.width == 0) {
    return Problem(PictureProblem::kUnreadable,
                   unreadable + (header.cutShort ? "the file is cut short"
                                                 : "it is broken (its header gives no size)"));
  }
  // The bitmap must fit in what is left of the budget; divided, not
  // multiplied, as a header may claim sizes whose product overflows.
  const std::int64_t pixelsLeft =
      std::min(gdi::kMaxBitmapPixels, (gdi::kBitmapBudgetBytes - gdi::LiveBitmapBytes()) / 4);
  // Asked first, so that it always learns the size.
  const bool accepted = !accept || accept(header.width, header.height);
  if (!accepted || header.height > pixelsLeft / header.width ||
      header.decodedPixels > gdi::kMaxBitmapPixels) {
    LoadedPicture tooBig =
        Problem(PictureProblem::kTooBig, "The picture '" + path + "' is too big");
    tooBig.width = header.width;
    tooBig.height = header.height;
    return tooBig;
  }

  LoadedPicture result =
      header.format == PictureHeader::Format::kGif
          ? LoadGifData(path, data, bytes.size())
          : DecodeWithCodec(path, data, bytes.size(), header.width * header.height);
  result.width = header.width;
  result.height = header.height;
  return result;
}

bool SavePictureAsGif(gdi::HBITMAP bitmap, const std::string& path, std::string* message) {
  auto fail = [&](const std::string& text) {
    if (message != nullptr) *message = text;
    return false;
  };
  const gdi::Size size = gdi::GetBitmapSize(bitmap);
  if (bitmap == nullptr || size.cx <= 0 || size.cy <= 0 || size.cx > 65535 || size.cy > 65535) {
    return fail("A GIF file needs a bitmap of 1 to 65535 pixels each way");
  }
  const gdi::PixelView view = gdi::GetBitmapPixels(bitmap);
  const std::size_t count = static_cast<std::size_t>(size.cx) * size.cy;
  auto pixel = [&](std::size_t i) -> std::uint32_t {
    const std::size_t y = i / size.cx, x = i % size.cx;
    if (view.monochrome) {
      return static_cast<const std::uint8_t*>(view.data)[y * view.strideBytes + x] ? 0xFFFFFF : 0;
    }
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(view.data) +
                                                  y * view.strideBytes)[x] &
           0xFFFFFF;
  };

  std::vector<GifByteType> indices(count);
  std::vector<GifColorType> palette;
  std::unordered_map<std::uint32_t, GifByteType> lookup;
  bool exact = true;
  for (std::size_t i = 0; i < count && exact; ++i) {
    const std::uint32_t c = pixel(i);
    auto found = lookup.find(c);
    if (found == lookup.end()) {
      if (palette.size() == 256) {
        exact = false;
        break;
      }
      found = lookup.emplace(c, static_cast<GifByteType>(palette.size())).first;
      palette.push_back({static_cast<GifByteType>(c & 0xFF), static_cast<GifByteType>(c >> 8),
                         static_cast<GifByteType>(c >> 16)});
    }
    indices[i] = found->second;
  }
  if (!exact) {
    // More than 256 colours: giflib's median-cut quantiser picks the palette.
    std::vector<GifByteType> red(count), green(count), blue(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t c = pixel(i);
      red[i] = c & 0xFF;
      green[i] = (c >> 8) & 0xFF;
      blue[i] = (c >> 16) & 0xFF;
    }
    int paletteSize = 256;
    palette.assign(256, GifColorType{});
    if (GifQuantizeBuffer(static_cast<unsigned>(size.cx), static_cast<unsigned>(size.cy),
                          &paletteSize, red.data(), green.data(), blue.data(), indices.data(),
                          palette.data()) != GIF_OK) {
      return fail("Can't reduce the colours of the picture for '" + path + "'");
    }
    palette.resize(static_cast<std::size_t>(paletteSize));
  }
  const int mapSize = 1 << GifBitSize(static_cast<int>(std::max<std::size_t>(palette.size(), 2)));
  palette.resize(static_cast<std::size_t>(mapSize), GifColorType{});

  // Encoded in memory and then put in place whole: a full disk leaves the
  // old file as it was, and every write error is told.
  std::string encoded;
  int error = 0;
  GifFileType* gif = EGifOpen(&encoded, AppendGifBytes, &error);
  if (gif == nullptr) return fail("Can't write '" + path + "': the GIF encoder cannot start");
  ColorMapObject* map = GifMakeMapObject(mapSize, palette.data());
  bool ok = map != nullptr;
  ok = ok && EGifPutScreenDesc(gif, size.cx, size.cy, 8, 0, map) == GIF_OK;
  ok = ok && EGifPutImageDesc(gif, 0, 0, size.cx, size.cy, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < size.cy; ++y) {
    ok =
        EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * size.cx, size.cx) == GIF_OK;
  }
  const int writeError = gif->Error;
  GifFreeMapObject(map);
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  if (!ok) {
    const char* reason = GifErrorString(writeError ? writeError : error);
    return fail("Can't write '" + path + "': " + (reason ? reason : "the GIF encoder failed"));
  }
  if (!WritePictureBytes(path, encoded, message)) return false;
  return true;
}

bool SavePictureAsPng(gdi::HBITMAP bitmap, const std::string& path, std::string* message) {
  const gdi::Size size = gdi::GetBitmapSize(bitmap);
  const gdi::PixelView view = bitmap != nullptr ? gdi::GetBitmapPixels(bitmap) : gdi::PixelView{};
  if (view.monochrome) {
    if (message != nullptr) *message = "A PNG file is written from a colour bitmap";
    return false;
  }
  return SavePixelsAsPng(static_cast<const std::uint32_t*>(view.data), size.cx, size.cy,
                         view.strideBytes, path, message, true);
}

}  // namespace platform
