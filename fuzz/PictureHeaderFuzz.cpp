// A picture file's header read before decoding, and the picture refused by it:
// whatever the header claims, reading it stays inside the bytes, and a
// picture the check refuses costs nothing to refuse.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzWorld.h"
#include "platform/gdi/Gdi.h"
#include "platform/picture/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::PictureHeader header = platform::ReadPictureHeader(data, size);
  // The pixels to decode hold the picture's own, or say "more than can be
  // counted" (a PNG may claim 2^32 - 1 each way).
  const bool saturated = header.decodedPixels == INT64_MAX;
  if (header.width < 0 || header.height < 0 || (header.width == 0) != (header.height == 0) ||
      (header.width > 0 && !saturated && header.decodedPixels / header.width < header.height)) {
    std::abort();
  }
  // Only small pictures are decoded: the target's memory limit then tells a
  // decoder that allocates by anything but the header.
  const std::string path = FuzzWorld::Get().Write("input.pic", data, size);
  const platform::LoadedPicture picture =
      platform::LoadPictureFile(path, [](std::int64_t width, std::int64_t height) {
        // Divided, not multiplied: a header may claim 2^32 - 1 each way.
        return width <= 0 || height <= (std::int64_t{1} << 20) / width;
      });
  return 0;
}
