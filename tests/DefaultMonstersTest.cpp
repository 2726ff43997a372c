// The monsters the build paints into Monsters/ beside the program: each must
// be a fair fight. Its file name parses, it uses every colour class, and a
// search over its cells with the game's colour tests finds a way from the
// ground to each of its flesh places over cells a swordsman can stand or hold
// on, never brushing the deadly red.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/Numbers.h"
#include "base/Random.h"
#include "base/clsFiles.h"
#include "game/ColourClass.h"
#include "game/MonsterBody.h"
#include "game/MonsterReach.h"
#include "game/clsMan.h"
#include "game/clsMonster.h"
#include "game/frmMain.h"
#include "platform/input/VirtualKeys.h"
#include "shell/modMain.h"
#include "tests/TestFiles.h"
#include "tests/TestWorld.h"
#include "toolkit/graphics/modGraphic.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

namespace vk = platform::vk;

const std::string kMonsters = std::string(MORROWGATE_BUILD_DIR) + "/Monsters";

std::vector<std::string> DefaultMonsterNames() {
  clsFiles files;
  files.Initialize(kMonsters);
  std::vector<std::string> names;
  for (std::int32_t i = 1; i <= files.Count(); ++i) names.push_back(files.Filename(i));
  return names;
}

using Place = MonsterBody::Place;

// The picture as the game loads it.
MonsterBody Body(const std::string& path) {
  MonsterBody body;
  std::string message;
  bool tooBig = false;
  EXPECT_TRUE(body.Load(path, message, tooBig)) << message;
  return body;
}

int Distance(const Place& a, const Place& b) {
  int best = 1 << 30;
  for (const auto& p : a) {
    for (const auto& q : b)
      best = std::min(best, std::max(std::abs(p[0] - q[0]), std::abs(p[1] - q[1])));
  }
  return best;
}

class DefaultMonster : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() { SetSharedSettings(1280, 1024); }
};

TEST_P(DefaultMonster, FileNameParses) {
  const std::string& name = GetParam();
  std::istringstream tokens(name.substr(0, name.rfind('.')));
  std::string id, display, motions, extra;
  tokens >> id >> display >> motions >> extra;
  EXPECT_GT(LeadingNumber(id), 0) << name;
  EXPECT_FALSE(display.empty()) << name;
  EXPECT_TRUE(extra.empty()) << name;
  std::istringstream parts(motions);
  std::string part;
  int count = 0;
  for (; std::getline(parts, part, '-'); ++count) {
    const int m = RoundToEven(LeadingNumber(part));
    const bool known = m <= 29 || m == 30 || m == 31 || m == 40 || m == 41 || m == 42;
    EXPECT_TRUE(known && m >= 0) << name << ": motion " << part;
  }
  EXPECT_EQ(count, 3) << name;
}

TEST_P(DefaultMonster, UsesEveryColourClass) {
  const auto counts = Body(kMonsters + "/" + GetParam()).Counts();
  EXPECT_GT(counts[ColourClass::kGripYellow] + counts[ColourClass::kMarkGreen], 0);
  EXPECT_GT(counts[ColourClass::kCutYellow], 0);
  EXPECT_GT(counts[ColourClass::kDeadlyRed], 0);
  EXPECT_GT(counts[ColourClass::kShadow], 0);
}

TEST_P(DefaultMonster, HasThreeFleshPlacesFarApart) {
  const auto places = Body(kMonsters + "/" + GetParam()).FleshPlaces();
  bool found = false;
  for (std::size_t a = 0; a < places.size() && !found; ++a) {
    for (std::size_t b = a + 1; b < places.size() && !found; ++b) {
      for (std::size_t c = b + 1; c < places.size() && !found; ++c) {
        found = Distance(places[a], places[b]) > 25 && Distance(places[a], places[c]) > 25 &&
                Distance(places[b], places[c]) > 25;
      }
    }
  }
  EXPECT_TRUE(found) << places.size() << " flesh places";
}

TEST_P(DefaultMonster, EveryFleshPlaceCanBeReachedFromTheGround) {
  const MonsterBody body = Body(kMonsters + "/" + GetParam());
  const MonsterReach reach(body);
  for (const auto& place : body.FleshPlaces()) {
    EXPECT_TRUE(reach.Strikes(place))
        << "flesh at (" << place[0][0] << ", " << place[0][1] << ") is out of reach";
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, DefaultMonster, ::testing::ValuesIn(DefaultMonsterNames()),
                         [](const auto& info) {
                           std::string n = info.param.substr(0, info.param.find(' '));
                           for (char& ch : n)
                             ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return "Monster" + n;
                         });

// The set as a whole: met gentlest first, every motion family, one that drops
// in from above, small and large.
TEST(DefaultMonsters, CoverTheGame) {
  SetSharedSettings(1280, 1024);
  const auto names = DefaultMonsterNames();
  ASSERT_GE(names.size(), 6u) << "no default monsters in " << kMonsters;
  double lastId = 0;
  std::set<int> families;
  int tallest = 0, smallest = 1 << 30, largest = 0;
  for (const std::string& name : names) {
    const double id = LeadingNumber(name);
    EXPECT_GT(id, lastId) << name;
    lastId = id;
    std::string motions = name.substr(0, name.rfind('.'));
    motions = motions.substr(motions.rfind(' ') + 1);
    std::istringstream parts(motions);
    std::string part;
    while (std::getline(parts, part, '-')) {
      const int m = RoundToEven(LeadingNumber(part));
      families.insert(m >= 30 ? m : m / 10 * 10 + (m > 0 && m < 10 ? 1 : 0));
    }
    const MonsterBody body = Body(kMonsters + "/" + name);
    tallest = std::max(tallest, body.Height());
    smallest = std::min(smallest, body.Width() * body.Height());
    largest = std::max(largest, body.Width() * body.Height());
  }
  // 1: walk, 10: hop, 20: walk and hop, then the hovering and floating codes.
  for (int family : {1, 10, 20, 42}) EXPECT_TRUE(families.count(family)) << family;
  EXPECT_TRUE(families.count(30) || families.count(31));
  EXPECT_TRUE(families.count(40) || families.count(41));
  EXPECT_GT(tallest, 600);
  EXPECT_LE(smallest, 80 * 80);
  EXPECT_GE(largest, 300 * 300);
}

// A whole headless game against the default monsters. The swordsman is set
// down on the flesh of each one in turn rather than walked there; the F key
// takes the monster's hit points, and a full strike into the flesh ends it.
class DefaultGame {
 public:
  DefaultGame() {
    world_.WriteNotices();
    std::filesystem::copy(kMonsters, world_.Folder() / "Monsters");
    StartUp(11);
    RunFramePass();
  }
  ~DefaultGame() {
    if (!ended_) ShutDown();
    gNotice.reset();
  }
  // Ends the game as the player would; History.ini is written.
  std::string EndAndReadHistory() {
    ShutDown();
    ended_ = true;
    return ReadBytes(world_.Folder() / "History.ini");
  }

  // Runs frames until the condition holds; false when it never did.
  template <typename Condition>
  bool RunUntil(Condition condition, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (condition()) return true;
      RunFramePass();
    }
    return condition();
  }
  void Tap(std::uint8_t key) {
    const std::int32_t next = world_.Host().Frame() + 1;
    world_.Host().ScheduleKeyPress(next, key);
    world_.Host().ScheduleKeyRelease(next + 1, key);
    RunFramePass();
    RunFramePass();
    RunFramePass();
  }
  void Press(std::uint8_t key) { world_.Host().ScheduleKeyPress(world_.Host().Frame() + 1, key); }
  void Release(std::uint8_t key) {
    world_.Host().ScheduleKeyRelease(world_.Host().Frame() + 1, key);
  }

  // Stands the man on a flesh cell of the monster that lies above the
  // ground, with free space over it.
  bool StandOnFlesh() {
    clsMonster& m = frmMain->Monster(1);
    const int left = static_cast<int>(Int(m.mX));
    const int top = static_cast<int>(Int(m.mY));
    for (int y = top + 1; y <= 0; ++y) {
      for (int x = left; x < left + m.mWidth; ++x) {
        if (m.GetColour2(x, y) == gFleshColour &&
            frmMain->GetColour(x, y - 1) == ColourClass::kEmpty) {
          clsMan& man = *frmMain->mMan;
          man.mX = x + 0.5;
          man.mY = y - 1;
          man.mSX = man.mSY = 0;
          return true;
        }
      }
    }
    return false;
  }

 private:
  bool ended_ = false;
  TestWorld world_{[] {
    platform::HeadlessHost::Options options;
    options.screenWidth = 640;
    options.screenHeight = 480;
    return options;
  }()};
};

TEST(DefaultMonsters, AGameDefeatsThemAllInOrder) {
  const auto names = DefaultMonsterNames();
  ASSERT_GE(names.size(), 6u);
  DefaultGame game;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    clsMonster& monster = frmMain->Monster(1);
    ASSERT_EQ(monster.mFileName, name);
    ASSERT_TRUE(game.RunUntil([&] { return monster.mState == clsMonster::kActive; }, 3000));
    ASSERT_EQ(frmMain->mMan->mState, clsMan::kAlive);
    for (int i = 0; i < 3; ++i) game.Tap(vk::kF);
    ASSERT_EQ(monster.mHitTotal, 0);
    // A rising and sinking monster may be under the ground for a while.
    ASSERT_TRUE(game.RunUntil([&] { return game.StandOnFlesh(); }, 1500));
    // Charge while holding on to the flesh, set back on it every frame as
    // the monster moves under him; let go of Z there and the strike goes
    // straight down.
    game.Press(vk::kX);
    game.Press(vk::kZ);
    for (int i = 0; i < 72; ++i) {
      ASSERT_TRUE(game.StandOnFlesh());
      if (i == 70) game.Release(vk::kZ);
      RunFramePass();
    }
    ASSERT_TRUE(game.RunUntil([&] { return monster.mState == clsMonster::kSinking; }, 5))
        << "man " << frmMain->mMan->mState << " at " << frmMain->mMan->mX << ", "
        << frmMain->mMan->mY << " holding " << frmMain->mMan->mAttachMonster << "; monster at "
        << monster.mX << ", " << monster.mY << " hit total " << monster.mHitTotal;
    game.Release(vk::kX);
    ASSERT_EQ(frmMain->mMan->mState, clsMan::kAlive);
    // Well away from the shaking, sinking body.
    frmMain->mMan->mX = monster.mX - 150;
    frmMain->mMan->mY = 0;
    ASSERT_TRUE(game.RunUntil([&] { return monster.mFileName != name; }, 2000))
        << "man " << frmMain->mMan->mState << " at " << frmMain->mMan->mX << ", "
        << frmMain->mMan->mY << "; monster " << monster.mState << " at " << monster.mX << ", "
        << monster.mY;
  }
  EXPECT_EQ(gMonstersLeft, 0);
  ASSERT_TRUE(gNotice);
  EXPECT_EQ(gNotice->Width(), 200);  // the stand-in for the success notice

  std::string expected;
  for (const std::string& name : names) expected += name + ",1\r\n";
  EXPECT_EQ(game.EndAndReadHistory(), expected);
}

}  // namespace
