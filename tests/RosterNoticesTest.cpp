// What the game tells the player on screen about the Monsters folders: the
// files it left out because they are no pictures, and why a monster that
// rises can never be wounded. Neither changes the game.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/GameFolders.h"
#include "game/ColourClass.h"
#include "game/MonsterCheck.h"
#include "game/clsMonster.h"
#include "game/frmMain.h"
#include "game/modHud.h"
#include "game/modRoster.h"
#include "platform/gdi/Gdi.h"
#include "shell/modMain.h"
#include "tests/TestWorld.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kPlate = RGB(36, 38, 51);
constexpr std::uint32_t kGrey = RGB(200, 200, 200);
constexpr std::uint32_t kWhite = ColourClass::kFleshSample;
constexpr std::uint32_t kRed = ColourClass::kDeadlyRedSample;

// The game on a 1024 x 768 headless screen, with the default Monsters folder
// and the player's own.
class RosterNoticesTest : public ::testing::Test {
 protected:
  RosterNoticesTest() {
    world_.WriteNotices();
    GameFolders folders = GameFolders::AllIn(world_.Folder().string());
    folders.monsterFolders.push_back(Own().string());
    GameFolders::Use(folders);
    fs::create_directories(Own());
  }
  ~RosterNoticesTest() override {
    if (started_) ShutDown();
    GameFolders::StopUsing();
    gNotice.reset();
  }
  fs::path Own() const { return world_.Folder() / "own/Monsters"; }
  void Start() {
    StartUp();
    started_ = true;
    RunFramePass();
  }
  // Pixels of the lines' plate in the last frame, right of the title card
  // and below the captions.
  int PlatePixels() {
    int plate = 0;
    for (std::int32_t y = 150; y < 400; ++y) {
      for (std::int32_t x = 640; x < 1021; ++x) {
        plate += gdi::GetPixel(world_.Host().ViewDC(), x, y) == kPlate;
      }
    }
    return plate;
  }

  TestWorld world_;
  bool started_ = false;
};

TEST_F(RosterNoticesTest, FilesThatAreNoPicturesAreNamedOnScreenAtStartUpAndTheGamePlays) {
  world_.WritePicture("Monsters/1 Rock.gif", 8, 8,
                      [](std::int32_t, std::int32_t) { return kGrey; });
  std::ofstream(Own() / "readme.txt") << "My own monsters, painted in the summer.\n";
  std::ofstream(Own() / "empty.gif").flush();
  Start();

  EXPECT_EQ(frmMain->Monster(1).mFileName, "1 Rock.gif");
  EXPECT_EQ(gRoster.size(), 1u);
  EXPECT_EQ(StrayFilesCaption(), "Not pictures, left out: empty.gif, readme.txt");
  EXPECT_GT(PlatePixels(), 500);

  // Gone after a while, and the game goes on.
  for (int frame = 0; frame < 13 * 50; ++frame) RunFramePass();
  EXPECT_EQ(StrayFilesCaption(), "");
  EXPECT_EQ(PlatePixels(), 0);
  EXPECT_EQ(frmMain->Monster(1).mFileName, "1 Rock.gif");
}

// The reason shows beneath the name while the name does; the game asks the
// monster's own hit map, and agrees with the check of the picture file.
TEST_F(RosterNoticesTest, AMonsterThatCannotBeWoundedSaysWhyBeneathItsName) {
  const struct {
    const char* what;
    TestWorld::Painter painter;
    std::string reason;
  } cases[] = {
      {"a photo without exact white",
       [](std::int32_t x, std::int32_t y) { return RGB(250 - x, 250, 220 + y); },
       "not playable: no flesh"},
      {"flesh walled in by deadly red",
       [](std::int32_t x, std::int32_t y) { return x / 2 == 7 && y / 2 == 7 ? kWhite : kRed; },
       "not playable: no flesh reachable from the ground by holding on and climbing"},
      {"flesh down one side", [](std::int32_t x, std::int32_t) { return x < 2 ? kWhite : kGrey; },
       ""},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::to_string(++index) + " Case.gif";
    fs::remove_all(world_.Folder() / "Monsters");
    world_.WritePicture("Monsters/" + name, 30, 30, c.painter);
    Start();
    ASSERT_EQ(frmMain->Monster(1).mFileName, name);
    EXPECT_EQ(frmMain->Monster(1).WhyNoWound(), c.reason);
    const MonsterCheck check((world_.Folder() / "Monsters" / name).string());
    EXPECT_EQ(check.Playable() ? "" : check.VerdictText(), c.reason);

    const int plate = PlatePixels();
    EXPECT_EQ(plate > 500, !c.reason.empty()) << plate;
    // Gone with the name, 5 seconds after the monster rose.
    for (int frame = 0; frame < 6 * 50; ++frame) RunFramePass();
    EXPECT_EQ(PlatePixels(), 0);
    ShutDown();
    started_ = false;
  }
}

}  // namespace
