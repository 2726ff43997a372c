// A monster picture decoded into a sprite and stretched into a strip of
// 3 x 3 pixels per picture pixel, as the game builds its monsters.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzWorld.h"
#include "shell/GameError.h"
#include "toolkit/graphics/zumSprite3.h"
#include "toolkit/graphics/zumSprites3.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = FuzzWorld::Get().Write("Monsters/input.gif", data, size);
  zumSprite3 picture;
  try {
    picture.Initialize(true, -1, -1, -1, path, 0);
  } catch (const GameError&) {
    return 0;  // a broken picture is refused with a message
  }
  // Big pictures are the decoder's business above; the strip's is the grid.
  if (std::int64_t{picture.Width()} * picture.Height() <= 300 * 300) {
    zumSprites3 strip;
    strip.Initialize(true, picture.Width() * 3, picture.Height() * 3, &picture);
    strip.GetPixel(picture.Width() * 3 - 1, picture.Height() * 3 - 1);
  }
  return 0;
}
