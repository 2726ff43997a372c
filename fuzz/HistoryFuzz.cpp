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
    // A GIF's signature and header: the roster takes no file without one.
    static const std::uint8_t header[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
    world.Write("Monsters/1 Imp 5.gif", header, sizeof header);
    world.Write("Monsters/2 Toad 10-1.gif", header, sizeof header);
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
