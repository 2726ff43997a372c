// A monster picture decoded into a sprite and stretched into a strip of
// 3 x 3 pixels per picture pixel, as the game builds its monsters.

#include <cstddef>
#include <cstdint>

#include "base/GameError.h"
#include "fuzz/FuzzWorld.h"
#include "platform/gdi/Gdi.h"
#include "platform/picture/PictureFile.h"
#include "toolkit/graphics/zumSprite3.h"
#include "toolkit/graphics/zumSprites3.h"

namespace {
constexpr std::int64_t kLargestPicture = 300 * 300;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = FuzzWorld::Get().Write("Monsters/input.gif", data, size);
  // Big pictures are the picture target's business: a few bytes of GIF may
  // declare a screen of 100 million pixels, and masking that many in this
  // instrumented build takes longer than the time allowed for one input.
  {
    // Let go before the sprite decodes the file again.
    const platform::LoadedPicture decoded = platform::LoadPictureFile(path);
    if (!decoded.bitmap) return 0;
    const gdi::PixelView pixels = gdi::GetBitmapPixels(decoded.bitmap.get());
    if (std::int64_t{pixels.width} * pixels.height > kLargestPicture) return 0;
  }

  zumSprite3 picture;
  try {
    picture.Initialize(true, -1, -1, -1, path, 0);
  } catch (const GameError&) {
    return 0;  // a broken picture is refused with a message
  }
  zumSprites3 strip;
  strip.Initialize(true, picture.Width() * 3, picture.Height() * 3, &picture);
  strip.GetPixel(picture.Width() * 3 - 1, picture.Height() * 3 - 1);
  return 0;
}
