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
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/clsMan.h"
#include "game/clsMonster.h"
#include "game/frmMain.h"
#include "shell/Numbers.h"
#include "shell/Random.h"
#include "shell/clsFiles.h"
#include "shell/modMain.h"
#include "tests/TestWorld.h"
#include "toolkit/graphics/modGraphic.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

const std::string kMonsters = std::string(MORROWGATE_BUILD_DIR) + "/Monsters";

std::vector<std::string> DefaultMonsterNames() {
  clsFiles files;
  files.Initialize(kMonsters);
  std::vector<std::string> names;
  for (std::int32_t i = 1; i <= files.Count(); ++i) names.push_back(files.Filename(i));
  return names;
}

struct Hsv {
  double h, s, v;
};

Hsv ToHsv(std::int32_t c) {
  double r, g, b;
  Hsv hsv{};
  ColorToRGB(c, r, g, b);
  RGBToHSV(r, g, b, hsv.h, hsv.s, hsv.v);
  return hsv;
}

// The colour classes, as the swordsman and the monster judge them.
constexpr std::int32_t kNone = -2;
bool Solid(std::int32_t c) {
  return c != kNone && ToHsv(c).v >= gSolidValue;
}
bool Deadly(std::int32_t c) {
  const Hsv x = ToHsv(c);
  return Solid(c) && x.v >= 0.6 && x.s > 0.9 && x.s < 1.1 && x.h > -0.015 && x.h < 0.015;
}
bool Flesh(std::int32_t c) {
  return c == gFleshColour;
}
bool Grip(std::int32_t c) {
  if (!Solid(c)) return false;
  if (Flesh(c)) return true;
  const Hsv x = ToHsv(c);
  const bool mark =
      x.h > 0.219 - 0.015 && x.h < 0.219 + 0.015 && x.s > 0.7 - 0.1 && x.s < 0.7 + 0.1;
  const bool yellow =
      x.h > 0.167 - 0.015 && x.h < 0.167 + 0.015 && x.s > 0.68 - 0.1 && x.s < 0.68 + 0.1;
  return mark || yellow;
}
bool Cuttable(std::int32_t c) {
  if (!Solid(c) || Flesh(c)) return false;
  const Hsv x = ToHsv(c);
  return x.s > 0.5 && x.s <= 1.0 && x.h > 0.166 - 0.015 && x.h < 0.166 + 0.015;
}
bool Dark(std::int32_t c) {
  return c != kNone && !Solid(c);
}

// The picture as the game loads it (black see-through), with the ground
// below its bottom row and empty space around it.
class Body {
 public:
  explicit Body(const std::string& path) {
    zumSprite3 sprite;
    sprite.Initialize(true, -1, -1, -1, path, 0);
    width_ = sprite.Width();
    height_ = sprite.Height();
    cells_.resize(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) cells_[Index(x, y)] = sprite.GetPixel(x, y);
    }
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::int32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kNone;
    return cells_[Index(x, y)];
  }
  bool Ground(int y) const { return y >= height_; }
  bool Free(int x, int y) const { return !Ground(y) && !Solid(At(x, y)); }

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  int width_ = 0;
  int height_ = 0;
  std::vector<std::int32_t> cells_;
};

using Cell = std::array<int, 2>;

// Flesh cells in groups that touch (also diagonally).
std::vector<std::vector<Cell>> FleshPlaces(const Body& body) {
  std::set<Cell> seen;
  std::vector<std::vector<Cell>> places;
  for (int y = 0; y < body.Height(); ++y) {
    for (int x = 0; x < body.Width(); ++x) {
      if (!Flesh(body.At(x, y)) || seen.count({x, y})) continue;
      std::vector<Cell> place;
      std::deque<Cell> todo{{x, y}};
      seen.insert({x, y});
      while (!todo.empty()) {
        const Cell c = todo.front();
        todo.pop_front();
        place.push_back(c);
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const Cell n{c[0] + dx, c[1] + dy};
            if (Flesh(body.At(n[0], n[1])) && seen.insert(n).second) todo.push_back(n);
          }
        }
      }
      places.push_back(place);
    }
  }
  return places;
}

int Distance(const std::vector<Cell>& a, const std::vector<Cell>& b) {
  int best = 1 << 30;
  for (const Cell& p : a) {
    for (const Cell& q : b)
      best = std::min(best, std::max(std::abs(p[0] - q[0]), std::abs(p[1] - q[1])));
  }
  return best;
}

// Where a swordsman can get to from the ground beside the monster (as it
// stands, bottom row on the ground): walking on anything solid, holding on
// wherever a grip cell is next to him, stepping or dropping off either, and
// never into a cell beside the red. Jumps are left out.
class Reach {
 public:
  static constexpr int kMargin = 3;

  explicit Reach(const Body& body) : body_(body) {
    std::deque<Cell> todo;
    for (int x : {-kMargin, body.Width() + kMargin - 1}) {
      const Cell start{x, body.Height() - 1};
      reached_.insert(start);
      todo.push_back(start);
    }
    while (!todo.empty()) {
      const Cell c = todo.front();
      todo.pop_front();
      const bool supported = Supported(c);
      for (const Cell& d : std::array<Cell, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
        const Cell n{c[0] + d[0], c[1] + d[1]};
        if (!Inside(n) || !Safe(n) || reached_.count(n)) continue;
        // Up only from hold to hold; sideways off a ledge too; down always.
        const bool allowed = d[1] == 1 || (supported && (d[1] == 0 || Supported(n)));
        if (!allowed) continue;
        reached_.insert(n);
        todo.push_back(n);
      }
    }
  }

  // A strike from a cell he can hold or stand on reaches the place: the
  // blade looks three cells along one of the eight directions.
  bool Strikes(const std::vector<Cell>& place) const {
    std::set<Cell> target(place.begin(), place.end());
    for (const Cell& c : reached_) {
      if (!Supported(c)) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          for (int i = 1; i <= 3 && (dx != 0 || dy != 0); ++i) {
            if (target.count({c[0] + i * dx, c[1] + i * dy})) return true;
          }
        }
      }
    }
    return false;
  }

 private:
  bool Inside(const Cell& c) const {
    return c[0] >= -kMargin && c[0] < body_.Width() + kMargin && c[1] >= -kMargin &&
           c[1] < body_.Height();
  }
  bool Safe(const Cell& c) const {
    if (!body_.Free(c[0], c[1])) return false;
    for (const Cell& d : std::array<Cell, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
      if (Deadly(body_.At(c[0] + d[0], c[1] + d[1]))) return false;
    }
    return true;
  }
  bool Supported(const Cell& c) const {
    const int x = c[0];
    const int y = c[1];
    if (body_.Ground(y + 1) || Solid(body_.At(x, y + 1))) return true;  // standing
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (Grip(body_.At(x + dx, y + dy))) return true;  // holding on
      }
    }
    return false;
  }

  const Body& body_;
  std::set<Cell> reached_;
};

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
  const Body body(kMonsters + "/" + GetParam());
  int grip = 0, cuttable = 0, deadly = 0, dark = 0;
  for (int y = 0; y < body.Height(); ++y) {
    for (int x = 0; x < body.Width(); ++x) {
      const std::int32_t c = body.At(x, y);
      grip += Grip(c) && !Flesh(c);
      cuttable += Cuttable(c);
      deadly += Deadly(c);
      dark += Dark(c);
    }
  }
  EXPECT_GT(grip, 0);
  EXPECT_GT(cuttable, 0);
  EXPECT_GT(deadly, 0);
  EXPECT_GT(dark, 0);
}

TEST_P(DefaultMonster, HasThreeFleshPlacesFarApart) {
  const auto places = FleshPlaces(Body(kMonsters + "/" + GetParam()));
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
  const Body body(kMonsters + "/" + GetParam());
  const Reach reach(body);
  for (const auto& place : FleshPlaces(body)) {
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
    const Body body(kMonsters + "/" + name);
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
    std::ifstream file(world_.Folder() / "History.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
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
        if (m.GetColour2(x, y) == gFleshColour && frmMain->GetColour(x, y - 1) == -2) {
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
  constexpr std::uint8_t kF = 70, kX = 88, kZ = 90;
  const auto names = DefaultMonsterNames();
  ASSERT_GE(names.size(), 6u);
  DefaultGame game;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    clsMonster& monster = frmMain->Monster(1);
    ASSERT_EQ(monster.mFileName, name);
    ASSERT_TRUE(game.RunUntil([&] { return monster.mState == 2; }, 3000));
    ASSERT_EQ(frmMain->mMan->mState, 1);
    for (int i = 0; i < 3; ++i) game.Tap(kF);
    ASSERT_EQ(monster.mHitTotal, 0);
    // A rising and sinking monster may be under the ground for a while.
    ASSERT_TRUE(game.RunUntil([&] { return game.StandOnFlesh(); }, 1500));
    // Charge while holding on to the flesh, set back on it every frame as
    // the monster moves under him; let go of Z there and the strike goes
    // straight down.
    game.Press(kX);
    game.Press(kZ);
    for (int i = 0; i < 72; ++i) {
      ASSERT_TRUE(game.StandOnFlesh());
      if (i == 70) game.Release(kZ);
      RunFramePass();
    }
    ASSERT_TRUE(game.RunUntil([&] { return monster.mState == 3; }, 5))
        << "man " << frmMain->mMan->mState << " at " << frmMain->mMan->mX << ", "
        << frmMain->mMan->mY << " holding " << frmMain->mMan->mAttachMonster << "; monster at "
        << monster.mX << ", " << monster.mY << " hit total " << monster.mHitTotal;
    game.Release(kX);
    ASSERT_EQ(frmMain->mMan->mState, 1);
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
