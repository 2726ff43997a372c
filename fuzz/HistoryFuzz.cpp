// History.ini as the game reads it at start-up, beside two pictures.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzWorld.h"
#include "game/modRoster.h"
#include "shell/modMain.h"
#include "toolkit/graphics/zumSprite3.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzWorld& world = FuzzWorld::Get();
  static const bool pictures = [&world] {
    const std::uint8_t nothing = 0;
    world.Write("Monsters/1 Imp 5.gif", &nothing, 0);
    world.Write("Monsters/2 Toad 10-1.gif", &nothing, 0);
    return true;
  }();
  (void)pictures;
  world.Write("History.ini", data, size);
  LoadRoster();
  if (!gRoster.empty()) RecordDefeat(gRoster.front().FileName);
  NextMonsterFile();
  gNotice.reset();
  return 0;
}
