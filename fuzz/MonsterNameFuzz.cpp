// The monster file-name grammar: a picture under the input's name is listed
// in the roster and the monster is built from it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/GameError.h"
#include "fuzz/FuzzWorld.h"
#include "game/clsMonster.h"
#include "game/frmMain.h"
#include "game/modRoster.h"
#include "shell/modMain.h"
#include "toolkit/graphics/zumSprite3.h"
#include "tools/PaintedFile.h"

namespace fs = std::filesystem;

namespace {

// A started game with one monster to start with.
bool Started(const FuzzWorld& world) {
  WritePaintedGif(world.Folder() / "body.gif", 6, 5,
                  [](std::int32_t, std::int32_t) { return 0xE6E63Cu; });
  fs::copy_file(world.Folder() / "body.gif", world.Folder() / "Monsters" / "1 Imp 1.gif");
  StartUp(1);
  RunFramePass();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzWorld& world = FuzzWorld::Get();
  static const bool started = Started(world);
  (void)started;
  // A name the file system takes: no slash, no NUL, not too long, not a dot name.
  std::string name(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 200));
  for (char& c : name) {
    if (c == '/' || c == '\0') c = '_';
  }
  if (name.empty() || name == "." || name == "..") name = "x";
  std::error_code ignored;
  fs::remove_all(world.Folder() / "Monsters", ignored);
  fs::create_directories(world.Folder() / "Monsters");
  fs::copy_file(world.Folder() / "body.gif", world.Folder() / "Monsters" / name, ignored);
  LoadRoster();
  try {
    frmMain->Monster(1).Initialize();
  } catch (const GameError&) {
  }
  gNotice.reset();
  return 0;
}
