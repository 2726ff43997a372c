/*
 * Two writers of small test pictures. WritePaintedGif fills a new bitmap pixel by pixel from a
 * caller's function and hands it to the platform's GIF writer. BmpBytes builds a complete 24-bit
 * BMP file in memory with no platform calls.
 */
#include "tools/PaintedFile.h"

#include <system_error>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/picture/PictureFile.h"

bool WritePaintedGif(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                     const PixelPainter& paint, std::string* message) {
  // A folder that cannot be made is not reported here; the save below then fails and gives the
  // reason.
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  // The bitmap is owned, so it is released on every return path.
  const gdi::OwnedBitmap bitmap(gdi::CreateCompatibleBitmap(width, height));
  if (!bitmap) {
    if (message)
      *message = "Can't make a bitmap of " + std::to_string(width) + " x " +
                 std::to_string(height) + " pixels";
    return false;
  }
  const gdi::PixelView pixels = gdi::GetBitmapPixels(bitmap.get());
  // paint is called once per pixel, row by row from the top, left to right.
  for (std::int32_t y = 0; y < height; ++y) {
    // The stride is in bytes, so the row address is worked out on a char pointer before the cast;
    // ptrdiff_t keeps y times stride from overflowing int.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(pixels.data) +
                                                 std::ptrdiff_t{y} * pixels.strideBytes);
    for (std::int32_t x = 0; x < width; ++x) row[x] = paint(x, y);
  }
  return platform::SavePictureAsGif(bitmap.get(), path.string(), message);
}

std::string BmpBytes(std::int32_t width, std::int32_t height,
                     const std::vector<std::uint32_t>& pixels) {
  // Each row holds 3 bytes a pixel rounded up to a multiple of 4: width 5 gives 15, then (15 + 3)
  // & ~3 = 16.
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
  std::string b = "BM";
  const auto put32 = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto put16 = [&b](std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
  };
  // 14 bytes of file header and 40 of info header come before the pixels.
  put32(14 + 40 + imageBytes);  // file size
  put32(0);
  put32(14 + 40);  // where the pixels start
  put32(40);       // the info header's size
  put32(static_cast<std::uint32_t>(width));
  // A positive height tells readers the rows are stored bottom-up, which is why the loop below
  // starts at the last row.
  put32(static_cast<std::uint32_t>(height));
  put16(1);   // planes
  put16(24);  // bits per pixel
  put32(0);   // uncompressed
  put32(imageBytes);
  put32(2835);  // 72 dots per inch
  put32(2835);
  put32(0);
  put32(0);
  for (std::int32_t y = height - 1; y >= 0; --y) {
    const std::size_t start = b.size();
    for (std::int32_t x = 0; x < width; ++x) {
      // pixels must hold width × height colours, top row first.
      const std::uint32_t c = pixels[static_cast<std::size_t>(y) * width + x];
      b.push_back(static_cast<char>((c >> 16) & 0xFF));  // blue, green, red
      b.push_back(static_cast<char>((c >> 8) & 0xFF));
      b.push_back(static_cast<char>(c & 0xFF));
    }
    // Pads the row with zero bytes up to rowBytes.
    b.resize(start + rowBytes, '\0');
  }
  return b;
}
