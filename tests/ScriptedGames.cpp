/*
 * Builds the worlds the stored replays were played in: pixel rules for the monster pictures, a
 * paint step for each game in kGames, and PaintWorld, which adds the notices, a one-line history,
 * a beaten monster's picture and the built sounds. ReplayPath and DumpPath place each game's files
 * by its name. Changing a rule here changes the world a replay plays back in.
 */
#include "tests/ScriptedGames.h"

#include <fstream>
#include <string>

#include "AudioTestSupport.h"
#include "toolkit/graphics/modGraphic.h"

namespace scripted {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kGrip = ColourClass::kGripYellowSample;
constexpr std::uint32_t kPlate = ColourClass::kCutYellowSample;
constexpr std::uint32_t kFlesh = ColourClass::kFleshSample;
constexpr std::uint32_t kShade = RGB(60, 40, 40);

// A monster whose left face is deadly red.
std::uint32_t SpikyPixel(std::int32_t x, std::int32_t) {
  // Columns 0 and 1 are deadly, so a 10-wide picture has two deadly columns and eight to grip.
  return x < 2 ? kDeadly : kGrip;
}

}  // namespace

std::uint32_t TargetPixel(std::int32_t x, std::int32_t y) {
  // The rules are tried from the top and the first match wins: in the top two rows, columns 17 to
  // 23 of the 24-wide target form the red crest.
  if (y < 2) return x > 16 ? kDeadly : kShade;
  if (x < 3 && (y == 20 || y == 21)) return kPlate;
  if (x < 3 && y >= 8 && y <= 10) return kFlesh;
  if (x > 10 && x < 14 && y > 4 && y < 8) return kShade;  // an eye
  return kGrip;
}

void PaintWorld(TestWorld& world, const Game& game) {
  world.WriteNotices();
  game.paint(world);
  // Written in binary so the CRLF stays; the replay test expects the saved history to begin with
  // exactly this line.
  std::ofstream(world.Folder() / "History.ini", std::ios::binary) << "0 Beaten.gif,1\r\n";
  world.WritePicture("Monsters/0 Beaten.gif", 4, 4,
                     [](std::int32_t, std::int32_t) { return kGrip; });
  // With the game's sounds on a silent device: the sound player listens to
  // every frame and must change nothing.
  audiotest::UseSilentDevice();
  const fs::path sounds = fs::path(MORROWGATE_BUILD_DIR) / "sounds";
  if (fs::is_directory(sounds)) {
    fs::copy(sounds, world.Folder() / "sounds", fs::copy_options::recursive);
  }
}

const Game kGames[2] = {
    {"defeat",
     [](TestWorld& world) {
       world.WritePicture("Monsters/1 Target 0.gif", 24, 30, TargetPixel);
       world.WritePicture("Monsters/2 Next 0.gif", 10, 10, SpikyPixel);
     }},
    {"death",
     [](TestWorld& world) { world.WritePicture("Monsters/1 Spiky 0.gif", 10, 30, SpikyPixel); }},
};

fs::path ReplayPath(const Game& game) {
  return fs::path(MORROWGATE_TEST_DATA) / "replays" / (std::string(game.name) + ".replay");
}
fs::path DumpPath(const Game& game) {
  return fs::path(MORROWGATE_TEST_DATA) / "replays" / (std::string(game.name) + ".dump");
}

}  // namespace scripted
