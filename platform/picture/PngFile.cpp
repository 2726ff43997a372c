/*
 * Turns rows of 0x00BBGGRR pixels into a packed copy with an alpha byte, encodes that in memory
 * with EncodePng, and passes the bytes to WritePictureBytes, which replaces the file through
 * ReplaceFileAtomically. Both functions report failure alike: false, with a "Can't write 'path':
 * why" text stored only when a message pointer is given.
 */
#include "platform/picture/PngFile.h"

#include <cstddef>
#include <string>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/picture/PictureCodec.h"

namespace platform {

bool SavePixelsAsPng(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                     std::int32_t strideBytes, const std::string& path, std::string* message,
                     bool blackIsSeeThrough) {
  const auto fail = [&](const std::string& text) {
    if (message != nullptr) *message = text;
    return false;
  };
  // Each row must hold at least width four-byte pixels; a larger stride is padding that the copy
  // below leaves out.
  if (pixels == nullptr || width <= 0 || height <= 0 || strideBytes < width * 4) {
    return fail("Can't write '" + path + "': there is no picture to write");
  }
  // Our pixel's top byte is 0: copied with alpha set to opaque (black alone
  // left see-through when asked).
  std::vector<std::uint32_t> withAlpha(static_cast<std::size_t>(width) * height);
  for (std::int32_t y = 0; y < height; ++y) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(
        reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::size_t>(y) * strideBytes);
    // Copied rows are packed with no padding, which is why EncodePng is given width * 4 as its
    // stride.
    std::uint32_t* to = withAlpha.data() + static_cast<std::size_t>(y) * width;
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t colour = from[x] & 0xFFFFFFu;
      // For example, 0x00102030 becomes 0xFF102030 (fully opaque), while 0x00000000 with
      // blackIsSeeThrough becomes 0, fully transparent.
      to[x] = blackIsSeeThrough && colour == 0 ? 0u : colour | 0xFF000000u;
    }
  }
  std::string png;
  std::string reason;
  if (!EncodePng(withAlpha.data(), width, height, width * 4, png, &reason)) {
    return fail("Can't write '" + path + "': " + reason);
  }
  // The message set by WritePictureBytes already names the path.
  return WritePictureBytes(path, png, message);
}

bool WritePictureBytes(const std::string& path, std::string_view bytes, std::string* message) {
  // The atomic replace itself leaves a device, pipe or folder at the path alone.
  std::string problem;
  if (ReplaceFileAtomically(path, bytes, &problem)) return true;
  if (message != nullptr) *message = "Can't write '" + path + "': " + problem;
  return false;
}

}  // namespace platform
