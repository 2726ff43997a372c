// A replay file as --replay reads it, with its roster and pictures checked
// against two pictures of the Monsters folder; one that loads is saved and
// loaded again, and must come back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/GameError.h"
#include "fuzz/FuzzWorld.h"
#include "shell/clsReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzWorld& world = FuzzWorld::Get();
  static const bool pictures = [&world] {
    const std::uint8_t bytes[] = {'G', 'I', 'F', '8', '9', 'a'};
    world.Write("Monsters/1 Imp 5.gif", bytes, sizeof bytes);
    world.Write("Monsters/sub/2 Toad 10-1.gif", bytes, 3);
    return true;
  }();
  (void)pictures;
  const std::string path = world.Write("game.replay", data, size);
  clsReplay replay;
  try {
    replay.Load(path);
  } catch (const GameError&) {
    return 0;
  }
  const std::string monsters = (world.Folder() / "Monsters").string();
  replay.ChangedPictures(
      [&](std::size_t, const std::string& name) { return monsters + "/" + name; });
  const std::string again = (world.Folder() / "saved.replay").string();
  replay.Save(again);
  clsReplay loaded;
  loaded.Load(again);
  if (!(loaded.mFrames == replay.mFrames) || loaded.mPictures != replay.mPictures ||
      loaded.mRoster.size() != replay.mRoster.size() || loaded.mSeed != replay.mSeed) {
    std::abort();
  }
  return 0;
}
