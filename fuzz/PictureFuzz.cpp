// A picture file decoded into a bitmap by the platform's decoder.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzWorld.h"
#include "platform/gdi/Gdi.h"
#include "platform/picture/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = FuzzWorld::Get().Write("input.pic", data, size);
  const platform::LoadedPicture picture = platform::LoadPictureFile(path);
  if (picture.bitmap) {
    const gdi::PixelView pixels = gdi::GetBitmapPixels(picture.bitmap.get());
    // Touch the last row: the whole bitmap must be there.
    if (pixels.data && pixels.height > 0) {
      volatile std::uint8_t last = static_cast<std::uint8_t*>(
          pixels.data)[static_cast<std::size_t>(pixels.height - 1) * pixels.strideBytes];
      (void)last;
    }
  }
  return 0;
}
