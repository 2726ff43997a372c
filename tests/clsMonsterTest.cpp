// The monster: its file-name grammar, placement, hit map, drawing, every
// motion code, carrying the man, the defeat and the rebuild, and a headless
// game in which it rises out of the ground.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "base/GameError.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "game/ColourClass.h"
#include "game/clsMan.h"
#include "game/clsMonster.h"
#include "game/clsParticles.h"
#include "game/frmMain.h"
#include "platform/gdi/BitmapBudget.h"
#include "platform/input/VirtualKeys.h"
#include "shell/modMain.h"
#include "tests/TestFiles.h"
#include "tests/TestWorld.h"
#include "toolkit/graphics/modGraphic.h"
#include "toolkit/graphics/zumSprite3.h"
#include "toolkit/graphics/zumSprites3.h"

namespace {

// The error number Initialize throws for a file name it cannot read; ErrorOf returns it.
constexpr std::int32_t kNoSense = -2147221494;  // 0x8004000A
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Every pixel white, so every cell of the picture is solid.
std::uint32_t AllWhite(std::int32_t, std::int32_t) {
  return kWhite;
}

// Small stand-ins for the scenery and title cards the world loads.
void WriteScenery(const TestWorld& world) {
  // Each is written 8 by 4 in alternating grey and black columns, the same for every file.
  const char* const files[] = {"Background_Cloud1.gif",         "Background_Cloud2.gif",
                               "Background_Cloud3.gif",         "Background_Bridge.gif",
                               "Background_Mountain_Range.gif", "Title_1Title.gif",
                               "Title_2Instructions.gif",       "Title_3Credits.gif"};
  for (const char* file : files) {
    world.WritePicture(std::string("images/") + file, 8, 4,
                       [](std::int32_t x, std::int32_t) { return x % 2 ? 0x808080u : 0u; });
  }
}

// A world with the game window built around the monster under test. The
// roster is set by each test; the man stands at the origin.
class MonsterTest : public ::testing::Test {
 protected:
  // The fixed seed makes every run draw the same placements.
  MonsterTest() {
    WriteScenery(world_);
    SetSharedSettings(world_.Host().ScreenWidth(), world_.Host().ScreenHeight());
    Randomize(20240601);
  }
  // The window, roster, count and notice are globals, so each is cleared here to keep one test's
  // game out of the next.
  ~MonsterTest() override {
    frmMain.reset();
    gRoster.clear();
    gMonstersLeft = 0;
    gNotice.reset();
  }

  void Picture(const std::string& name, std::int32_t width, std::int32_t height,
               const TestWorld::Painter& painter = AllWhite) {
    world_.WritePicture("Monsters/" + name, width, height, painter);
  }
  // The roster in this order, nothing defeated yet.
  void Roster(std::initializer_list<std::string> names) {
    gRoster.clear();
    for (const std::string& name : names) gRoster.push_back({name, 0});
    // gMonstersLeft matches the roster length, as if none were defeated.
    gMonstersLeft = static_cast<std::int32_t>(gRoster.size());
  }
  // Paints a white picture, makes it the whole roster and builds the world
  // (or, once built, rebuilds the monster) from it.
  clsMonster& Build(const std::string& name, std::int32_t width = 4, std::int32_t height = 4) {
    Picture(name, width, height);
    Roster({name});
    return Rebuild();
  }
  // The first call builds the whole window, whose Zum_Initialize builds monster 1; later calls
  // reinitialize only that monster, which rereads the roster and its picture, so tests can swap
  // pictures on one window.
  clsMonster& Rebuild() {
    if (frmMain == nullptr) {
      frmMain = std::make_unique<forms::frmMain>();
      frmMain->Zum_Initialize();
    } else {
      Monster().Initialize();
    }
    return Monster();
  }
  clsMonster& Monster() { return frmMain->Monster(1); }
  clsMan& Man() { return *frmMain->mMan; }

  // Active, at rest, standing on the ground at x.
  static void Stand(clsMonster& monster, double x) {
    monster.mState = clsMonster::kActive;
    monster.mX = x;
    // mY = 1 - height puts the bottom row on world row 0: for height 4, Int(-3) + 4 - 1 = 0, the
    // same sum the landing tests check.
    monster.mY = 1 - monster.mHeight;
    monster.mSX = 0;
    monster.mSY = 0;
    monster.mMoveCounter = 0;
    monster.mMoveCounter2 = 0;
  }

  TestWorld world_;
};

// Returns 0 when Initialize succeeds, leaving text untouched; otherwise the thrown number and its
// message.
std::int32_t ErrorOf(clsMonster& monster, std::string* text) {
  try {
    monster.Initialize();
  } catch (const GameError& error) {
    *text = error.text;
    return error.number;
  }
  return 0;
}

// --- building -----------------------------------------------------------------

TEST_F(MonsterTest, TheFileNameGivesIdentifierNameAndMotions) {
  // The name splits on spaces into identifier, name and motions: underscores read as spaces, a
  // missing name falls back to the identifier, a double space leaves it empty, and only the last
  // extension goes. Motions split on dashes, at most three; text reads 0, fractions round so 2.5
  // gives 2 and 3.5 gives 4, and an empty first part reads 0, as in -30. A first motion from 40 to
  // 49 makes the monster float; 50 does not.
  const struct {
    const char* file;
    const char* id;
    const char* name;
    std::int32_t moves[3];
    bool floating;
  } cases[] = {
      {"12 Big_Bob 5-10-20.gif", "12", "Big Bob", {5, 10, 20}, false},
      {"7.gif", "7", "7", {0, 0, 0}, false},
      {"a.b c.gif", "a.b", "c", {0, 0, 0}, false},
      {"4 Slime", "4", "Slime", {0, 0, 0}, false},
      {"5  Twin.gif", "5", "", {0, 0, 0}, false},
      {"9 Name 5-x-7-8.gif", "9", "Name", {5, 0, 7}, false},
      {"9 Name 2.5-3.5.gif", "9", "Name", {2, 4, 0}, false},
      {"9 Name 42-1 ignored.gif", "9", "Name", {42, 1, 0}, true},
      {"9 Name 40.gif", "9", "Name", {40, 0, 0}, true},
      {"9 Name 49-5.gif", "9", "Name", {49, 5, 0}, true},
      {"9 Name 50-40.gif", "9", "Name", {50, 40, 0}, false},
      {"9 Name -30.gif", "9", "Name", {0, 30, 0}, false},
  };
  // Build reinitializes the one window's monster for each row.
  for (const auto& c : cases) {
    clsMonster& monster = Build(c.file);
    EXPECT_EQ(monster.mFileName, c.file);
    EXPECT_EQ(monster.mMonsterID, c.id) << c.file;
    EXPECT_EQ(monster.mMonsterName, c.name) << c.file;
    for (std::int32_t i = 1; i <= 3; ++i) {
      EXPECT_EQ(monster.MonsterMove(i), c.moves[i - 1]) << c.file << " motion " << i;
    }
    EXPECT_EQ(monster.Floating(), c.floating) << c.file;
  }
}

// A missing identifier, as in .gif, and an empty motion field after a trailing space each throw
// with their own message; the same monster object throws for each.
TEST_F(MonsterTest, AFileNameThatMakesNoSenseIsAnError) {
  clsMonster& monster = Build("1 Good.gif");
  const struct {
    const char* file;
    const char* text;
  } cases[] = {
      {".gif", "Filename '.gif' retrieved from /Monsters folder makes no sense."},
      {"9 Name .gif",
       "Movement portion of Filename '9 Name .gif' retrieved from /Monsters folder makes no "
       "sense."},
  };
  for (const auto& c : cases) {
    Roster({c.file});
    std::string text;
    EXPECT_EQ(ErrorOf(monster, &text), kNoSense) << c.file;
    EXPECT_EQ(text, c.text);
  }
}

// Each picture pixel becomes a block of 3 by 6 strip pixels, so 400 by 600 becomes 1200 by 3600.
TEST_F(MonsterTest, ThePictureBecomesAStripOfBlocksAndEverythingStartsAfresh) {
  clsMonster& monster = Build("1 Box.gif", 400, 600);
  ASSERT_NE(monster.Sprites(), nullptr);
  EXPECT_EQ(monster.mWidth, 400);
  EXPECT_EQ(monster.mHeight, 600);
  EXPECT_EQ(monster.Sprites()->Width(), 1200);
  EXPECT_EQ(monster.Sprites()->Height(), 3600);

  // Every field Initialize resets is first set to a value it does not start with, so the checks
  // below show a reset rather than an untouched default.
  monster.mHitPoint = 5;
  monster.mHitTotal = 5;
  monster.mState = clsMonster::kSinking;
  monster.mMonsterMoveIndex = 3;
  monster.mSX = monster.mSY = monster.mMoveCounter = monster.mMoveCounter2 = 7;
  Rebuild();
  EXPECT_EQ(monster.mHitPoint, clsMonster::kPhaseHitPoints);
  EXPECT_EQ(monster.mHitTotal, clsMonster::kTotalHitPoints);
  EXPECT_EQ(monster.mState, clsMonster::kRising);
  EXPECT_EQ(monster.mMonsterMoveIndex, 1);
  EXPECT_EQ(monster.mSX, 0);
  EXPECT_EQ(monster.mSY, 0);
  EXPECT_EQ(monster.mMoveCounter, 0);
  EXPECT_EQ(monster.mMoveCounter2, 0);
}

// The memory a build needs is known before it starts: the check of a picture
// too large to build relies on it. Sizes whose strips end in narrow edge tiles
// and in one tile alone.
TEST_F(MonsterTest, BuildingTakesTheBitmapMemoryItSaysItNeeds) {
  const struct { std::int32_t width, height; } sizes[] = {{130, 70}, {1, 1}, {201, 51}, {100, 50}};
  for (const auto& size : sizes) {
    clsMonster& monster = Build("1 Box.gif", size.width, size.height);
    // Rebuilding the same picture: the old strip goes first, and the new one
    // holds as much again afterwards.
    const std::int64_t strip =
        8 * std::int64_t{monster.Sprites()->Width()} * monster.Sprites()->Height();
    gdi::ResetPeakBitmapBytes();
    Rebuild();
    // Live bytes less the new strip leave what stays live apart from the monster; the peak above
    // that level is what the build held at its height, which must equal BuildBytes.
    EXPECT_EQ(gdi::PeakBitmapBytes() - (gdi::LiveBitmapBytes() - strip),
              clsMonster::BuildBytes(size.width, size.height))
        << size.width << " x " << size.height;
  }
}

// Up to 600 rows, the top row starts at 1, under the ground; 601 rows start at -601 - 128 - 50 =
// -779, since 768 / 6 is 128 in integer arithmetic.
TEST_F(MonsterTest, UpTo600RowsRiseFromTheGroundTallerOnesDropFromAboveTheScreen) {
  const struct {
    std::int32_t height;
    double y;
  } cases[] = {{600, 1}, {1, 1}, {601, -601 - 768 / 6 - 50}};
  for (const auto& c : cases) {
    EXPECT_EQ(Build("1 Tall.gif", 1, c.height).mY, c.y) << c.height;
  }
}

// The replay must draw in the build's order: side, the chance of going across, the place across,
// then the direction. The across draw is taken even for identifiers of 2 or less, because Rnd() <
// 0.2 is evaluated before the identifier test, so the direction stays in step. A non-numeric
// identifier does not go across; 2.5 does, being above 2.
TEST_F(MonsterTest, PlacementDrawsSideThenAcrossThenDirectionAndOnlyIdentifiersAbove2GoAcross) {
  const struct {
    const char* file;
    double acrossLow, acrossHigh;  // the share of monsters placed across the man
  } cases[] = {{"2 Two.gif", 0, 0},
               {"3 Three.gif", 0.16, 0.24},
               {"x Ex.gif", 0, 0},
               {"2.5 Half.gif", 0.16, 0.24}};
  constexpr int kRuns = 1000;
  Build("1 First.gif", 7, 2);
  Man().mX = 42.5;
  for (const auto& c : cases) {
    Picture(c.file, 7, 2);
    Roster({c.file});
    int across = 0;
    for (int seed = 1; seed <= kRuns; ++seed) {
      Randomize(seed);
      clsMonster& monster = Rebuild();
      Randomize(seed);  // replay the draws: side, across, its place, direction
      double x = Rnd() < 0.5 ? 42.5 - 7 - 300 : 42.5 + 300;
      if (Rnd() < 0.2 && LeadingNumber(c.file) > 2) {
        x = 42.5 - 7 - 300 + (7 + 600) * Rnd();
        ++across;
      }
      const double dir = Rnd() < 0.5 ? -1 : 1;
      ASSERT_EQ(monster.mX, x) << c.file << " seed " << seed;
      ASSERT_EQ(monster.mDirX, dir) << c.file << " seed " << seed;
    }
    EXPECT_GE(across, c.acrossLow * kRuns) << c.file;
    EXPECT_LE(across, c.acrossHigh * kRuns) << c.file;
  }
}

// With gMonstersLeft 0 and the only picture defeated, Initialize loads nothing; every query then
// answers empty, and Move, SetColour2 and Draw leave everything unchanged.
TEST_F(MonsterTest, WithEveryPictureDefeatedTheMonsterHasNoPictureAndDoesNothing) {
  clsMonster& monster = Build("1 Only.gif");
  monster.mX = 0;
  monster.mY = -2;
  gRoster[0].Defeats = 1;
  gMonstersLeft = 0;
  monster.Initialize();
  EXPECT_EQ(monster.mFileName, "");
  EXPECT_EQ(monster.Sprites(), nullptr);
  EXPECT_EQ(monster.GetColour2(1, -1), ColourClass::kEmpty);
  monster.SetColour2(1, -1, RGB(255, 255, 255));
  EXPECT_EQ(monster.GetColour2(1, -1), ColourClass::kEmpty);
  monster.Move();
  EXPECT_EQ(monster.mY, -2);
  monster.Draw();  // nothing to draw, and no failure
}

// --- hit map and drawing -------------------------------------------------------------

// One row of cells: white, grey 165, grey 166, (10, 166, 10), black, red.
std::uint32_t Swatches(std::int32_t x, std::int32_t) {
  // Brightest channels 255, 165, 166, 166, 0 and 255: 165 / 255 is about 0.647, below the 0.65 the
  // tests use, and 166 / 255 about 0.651, above it.
  const std::int32_t colours[] = {
      RGB(255, 255, 255), RGB(165, 165, 165), RGB(166, 166, 166), RGB(10, 166, 10), 0,
      RGB(255, 0, 0)};
  return static_cast<std::uint32_t>(colours[x]);
}

class MonsterHitMapTest : public MonsterTest {
 protected:
  MonsterHitMapTest() {
    Picture("1 Swatch.gif", 6, 1, Swatches);
    Roster({"1 Swatch.gif"});
    Rebuild();
    // Int floors, so x 10.9 covers world columns 10 to 15 and y -20.5 gives row -21.
    Monster().mX = 10.9;
    Monster().mY = -20.5;  // the picture's row is world row -21
  }
};

// Points count by their whole cell: 10.99, -20.01 still lies in cell 10, -21; 9.99 and 16.0 fall
// off the sides, -21.01 and -20.0 off the row. The window's GetColour gives the same answers as
// the monster's own.
TEST_F(MonsterHitMapTest, OnlyOpaqueCellsWhoseBrightestChannelIsAtLeast166AreSolid) {
  const struct {
    double x, y;
    std::int32_t expected;
  } cases[] = {
      {10.0, -21, 16777215},
      {10.99, -20.01, 16777215},
      {11.5, -21, ColourClass::kEmpty},
      {12.5, -21, RGB(166, 166, 166)},
      {13.5, -21, RGB(10, 166, 10)},
      {14.5, -21, ColourClass::kEmpty},
      {15.5, -21, RGB(255, 0, 0)},
      {9.99, -21, ColourClass::kEmpty},
      {16.0, -21, ColourClass::kEmpty},
      {10.0, -21.01, ColourClass::kEmpty},
      {10.0, -20.0, ColourClass::kEmpty},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Monster().GetColour2(c.x, c.y), c.expected) << c.x << ", " << c.y;
    EXPECT_EQ(frmMain->GetColour(c.x, c.y), c.expected) << c.x << ", " << c.y;
  }
}

// 10.2 paints cell 0, 14.7 cell 4 and 15.0 cell 5, all at row -21 because Int(-20.3) is -21; the
// answer then follows the new colour's brightness, so the cut grey reads empty.
TEST_F(MonsterHitMapTest, PaintingACellColoursExactlyItsBlockAndDecidesItsSolidity) {
  const struct {
    double x;  // a point inside the cell
    std::int32_t colour, answer;
  } cases[] = {
      {10.2, gMarkColour, gMarkColour},                // a mark on flesh stays solid
      {14.7, RGB(255, 255, 255), RGB(255, 255, 255)},  // a transparent cell painted becomes opaque
      {15.0, ColourClass::kCutGrey, ColourClass::kEmpty},  // a cut cell is no longer solid
  };
  for (const auto& c : cases) {
    Monster().SetColour2(c.x, -20.3, c.colour);
    EXPECT_EQ(Monster().GetColour2(c.x, -21), c.answer) << c.x;
  }
  // Each block is exactly 3 x 6 strip pixels: its neighbours kept their colour.
  const zumSprites3& strip = *Monster().Sprites();
  // Strip x 2 is the last column of cell 0, 3 the first of cell 1, 11 the last of cell 3, 12 the
  // first of cell 4 and 15 the first of cell 5.
  for (std::int32_t y = 0; y < 6; ++y) {
    EXPECT_EQ(strip.GetPixel(2, y), gMarkColour);
    EXPECT_EQ(strip.GetPixel(3, y), RGB(165, 165, 165));
    EXPECT_EQ(strip.GetPixel(11, y), RGB(10, 166, 10));
    EXPECT_EQ(strip.GetPixel(12, y), RGB(255, 255, 255));
    EXPECT_EQ(strip.GetPixel(15, y), ColourClass::kCutGrey);
  }
  // Cell 3 lies between two painted cells and keeps its answer.
  EXPECT_EQ(Monster().GetColour2(13.5, -21), RGB(10, 166, 10));
}

// The answer straight from the strip, with the full colour conversion.
std::int32_t FromStrip(const clsMonster& monster, double x, double y) {
  // Reads the top-left strip pixel of the point's cell, then judges it by the rule the hit-map
  // tests above expect: transparent is empty, otherwise solid only if the HSV value reaches
  // gSolidValue.
  const std::int32_t colour = monster.Sprites()->GetPixel(
      (Int(x) - Int(monster.mX)) * gBlockWidth, (Int(y) - Int(monster.mY)) * gBlockHeight);
  if (colour == zumSprite3::kTransparent) return ColourClass::kEmpty;
  double r, g, b, h, s, v;
  ColorToRGB(colour, r, g, b);
  RGBToHSV(r, g, b, h, s, v);
  return v >= gSolidValue ? colour : ColourClass::kEmpty;
}

// Each step moves the monster, sets gSolidValue and paints one cell, then compares every
// quarter-cell point around the picture with the strip; at 0.7 a grey 166 cell reads empty though
// 0.65 made it solid.
TEST_F(MonsterHitMapTest, AnswersStayThoseOfTheStripThroughPaintsMovesAndNewSettings) {
  clsMonster& monster = Monster();
  const auto expectAllFromStrip = [&](const char* when) {
    // The scan runs two cells beyond each side, so points outside the picture are compared as
    // well.
    for (double x = monster.mX - 2; x < monster.mX + 8; x += 0.25) {
      for (double y = monster.mY - 2; y < monster.mY + 2; y += 0.25) {
        ASSERT_EQ(monster.GetColour2(x, y), FromStrip(monster, x, y))
            << when << " at " << x << ", " << y;
      }
    }
  };
  const struct {
    double x, y, paintX;
    std::int32_t paint;
    double solidValue;
  } steps[] = {
      {10.9, -20.5, 11.5, RGB(200, 10, 10), 0.65},
      {-3.2, -0.1, -2.5, RGB(100, 100, 100), 0.65},
      {-3.2, -0.1, 1.9, RGB(166, 0, 0), 0.7},  // 166 and 190 are no longer solid
      {5, -40, 6.1, RGB(0, 0, 180), 0.65},     // painted while the other value held
  };
  for (const auto& step : steps) {
    monster.mX = step.x;
    monster.mY = step.y;
    gSolidValue = step.solidValue;
    monster.SetColour2(step.paintX, step.y, step.paint);
    expectAllFromStrip("after a paint");
  }
  // Restores the value shared with later tests.
  gSolidValue = 0.65;
}

// Only whole cells place the picture: in the first case Int(2.7) = 2 and Int(1.2) = 1 put its
// top-left pixel at 6, 6 with no scroll. left + 2, top + 5 is the last pixel of cell 0's block,
// and the black cell at left + 12 is not drawn, leaving the back colour.
TEST_F(MonsterHitMapTest, TheWholeCellsOfThePositionPlaceThePictureInTheView) {
  const struct {
    double x, y, scrollX, scrollY;
    std::int32_t left, top;
  } cases[] = {{2.7, 1.2, 0, 0, 6, 6}, {-1.5, 3, 10, -4, 4, 14}, {1, 1, 0.5, 2.5, 4, 8}};
  const gdi::HDC view = frmMain->picMainHDC();
  constexpr gdi::COLORREF kBack = 0x102030;
  for (const auto& c : cases) {
    world_.Host().SetViewBackColor(kBack);
    Monster().mX = c.x;
    Monster().mY = c.y;
    gScrollX = c.scrollX;
    gScrollY = c.scrollY;
    Monster().Draw();
    EXPECT_EQ(gdi::GetPixel(view, c.left, c.top), kWhite) << c.x;
    EXPECT_EQ(gdi::GetPixel(view, c.left + 2, c.top + 5), kWhite) << c.x;
    EXPECT_EQ(gdi::GetPixel(view, c.left - 1, c.top), kBack) << c.x;
    EXPECT_EQ(gdi::GetPixel(view, c.left, c.top - 1), kBack) << c.x;
    EXPECT_EQ(gdi::GetPixel(view, c.left + 12, c.top), kBack) << c.x << " (black cell)";
  }
}

// --- motion -----------------------------------------------------------------------

TEST_F(MonsterTest, FromRestInTheAirEachMotionCodeGivesItsFirstAcceleration) {
  // Motions 40 and 41 turn an angle of 1/125 per frame, so their first speed carries the cosine
  // and sine of 1/125.
  const double c = std::cos(1 / 125.0);
  const double s = std::sin(1 / 125.0);
  const struct {
    std::int32_t code;
    double sx, sy;
  } cases[] = {
      {0, 0, 0.02},
      {5, 0.1, 0.02},
      {10, 0, 0.02},  // hoppers count only while standing
      {25, 0, 0.02},
      {30, c / 100, -0.024 + 0.02},
      {31, c / 75, -0.028 + 0.02},
      {40, c / 400, s / 400},  // floating: no gravity
      {41, c / 300, s / 200},
      {42, c / 400, -0.033 + 0.02},  // high above the ground, gravity of its own
      {50, 0, 0.02},
  };
  // Each row builds a picture named for its code, 500 rows above the ground, so the first frame
  // starts from rest in the air. Codes that do not float gain 0.02 of gravity in sy, and mY moves
  // by the new sy in the same frame.
  for (const auto& k : cases) {
    clsMonster& monster = Build("1 M " + std::to_string(k.code) + ".gif");
    Stand(monster, 500);
    monster.mY = -500;
    monster.mDirX = 1;
    monster.Move();
    EXPECT_DOUBLE_EQ(monster.mSX, k.sx) << k.code;
    EXPECT_DOUBLE_EQ(monster.mSY, k.sy) << k.code;
    EXPECT_DOUBLE_EQ(monster.mY, -500 + k.sy) << k.code;
  }
}

// On the ground a walker moves 0.1 each frame and its sx is 0 again at the end of it, so no speed
// builds up, and it stays on the ground row.
TEST_F(MonsterTest, AWalkerOnTheGroundMovesExactlyItsStepAndStopsEveryFrame) {
  clsMonster& monster = Build("1 Walker 5.gif");
  for (const double dir : {1.0, -1.0}) {
    Stand(monster, 200);
    monster.mDirX = dir;
    for (int frame = 1; frame <= 20; ++frame) {
      const double before = monster.mX;
      monster.Move();
      ASSERT_NEAR(monster.mX - before, 0.1 * dir, 1e-12) << frame;
      ASSERT_EQ(monster.mSX, 0) << frame;
      ASSERT_EQ(monster.mY, 1 - monster.mHeight) << frame;
    }
  }
}

// With width 4 the right bound is reached at x 996 and the left at -1000: the direction flips, but
// that frame's step of 0.1 still goes the old way.
TEST_F(MonsterTest, AWalkerAtTheEdgeTurnsButFinishesThatFramesStep) {
  const struct { double x, dir, step; } cases[] = {{1000 - 4, 1, 0.1}, {-1000, -1, -0.1}};
  clsMonster& monster = Build("1 Walker 5.gif");
  for (const auto& c : cases) {
    Stand(monster, c.x);
    monster.mDirX = c.dir;
    monster.Move();
    EXPECT_EQ(monster.mDirX, -c.dir) << c.x;
    EXPECT_DOUBLE_EQ(monster.mX, c.x + c.step) << c.x;
  }
}

// Standing counts frames before a hop: codes 10 and 20 hop in frame 251 at sy -0.38, sx 0.4; 19 in
// frame 71 at -0.98, 1.0; 29 in frame 161 at -0.98, 0.7. Codes 10 and 19 flip the direction at the
// hop, so the next hop's sx is the negative; 20 and 29 are not checked for it.
TEST_F(MonsterTest, HoppersLeaveTheGroundInTheirFrameAndTheNextHopGoesBack) {
  const struct {
    std::int32_t code;
    int frame;  // of standing on the ground
    double sy, sx;
    bool turns;  // the next hop certainly goes the other way
  } cases[] = {
      {10, 251, -0.38, 0.4, true},
      {19, 71, -0.98, 1.0, true},
      {20, 251, -0.38, 0.4, false},
      {29, 161, -0.98, 0.7, false},
  };
  for (const auto& c : cases) {
    clsMonster& monster = Build("1 Hop " + std::to_string(c.code) + ".gif");
    Stand(monster, 100);
    monster.mDirX = 1;
    for (int frame = 1; frame < c.frame; ++frame) {
      monster.Move();
      ASSERT_EQ(monster.mSY, 0) << c.code << " hopped in frame " << frame;
    }
    monster.Move();
    EXPECT_DOUBLE_EQ(monster.mSY, c.sy) << c.code;
    EXPECT_DOUBLE_EQ(monster.mSX, c.sx) << c.code;
    if (!c.turns) continue;
    EXPECT_EQ(monster.mDirX, -1) << c.code;
    // Runs until a frame that starts with sy 0 ends with sy below 0, the start of the next hop.
    bool hopped = false;
    for (int frame = 0; frame < 1000 && !hopped; ++frame) {
      const bool wasStanding = monster.mSY == 0;
      monster.Move();
      hopped = wasStanding && monster.mSY < 0;
    }
    ASSERT_TRUE(hopped) << c.code;
    EXPECT_DOUBLE_EQ(monster.mSX, -c.sx) << c.code;
  }
}

// Code 30 adds 1 to mMoveCounter each frame and wraps it by 392.699..., which is 125 π, half a
// turn of an angle of counter / 125. Across the wraps mMoveCounter2 stays 0 in about four of five
// while the man holds on, and never when he does not.
TEST_F(MonsterTest, AHoverThatWrapsItsSwayKeepsClimbingFourTimesInFiveWhileTheManHoldsOn) {
  const struct {
    std::int32_t attached;
    double climbingLow, climbingHigh;
  } cases[] = {{1, 0.77, 0.83}, {0, 0, 0}};
  clsMonster& monster = Build("1 Hover 30.gif");
  constexpr int kWraps = 4000;
  for (const auto& c : cases) {
    Man().mAttachMonster = c.attached;
    monster.mState = clsMonster::kActive;
    monster.mY = -1000;
    int climbing = 0;
    for (int wrap = 0; wrap < kWraps; ++wrap) {
      // From 392 one frame gives 393, past the wrap point, so every pass of the loop wraps once.
      monster.mMoveCounter = 392;  // the next frame passes half a turn
      monster.mMoveCounter2 = 0;
      monster.MonsterMotion();
      ASSERT_DOUBLE_EQ(monster.mMoveCounter, 393 - 392.6990816987238);
      if (monster.mMoveCounter2 == 0) ++climbing;
    }
    EXPECT_GE(climbing, c.climbingLow * kWraps) << c.attached;
    EXPECT_LE(climbing, c.climbingHigh * kWraps) << c.attached;
  }
}

// A floating first motion keeps the monster floating in every phase: in a walking phase it is
// neither pulled down nor stopped at the ground, sy only damped by 0.99; the walker instead lands
// with its bottom row on row 0.
TEST_F(MonsterTest, AFloaterNeverLandsNorFallsEvenInAPhaseThatDoesNotFloat) {
  const struct {
    const char* file;
    bool lands;
  } cases[] = {{"1 F 40-5.gif", false}, {"1 W 5-5.gif", true}};
  for (const auto& c : cases) {
    clsMonster& monster = Build(c.file);
    monster.mState = clsMonster::kActive;
    monster.mMonsterMoveIndex = 2;  // a walking phase
    monster.mY = 0.5;               // sunk into the ground
    monster.mSY = 0.3;
    monster.Move();
    if (c.lands) {
      EXPECT_EQ(monster.mSY, 0) << c.file;
      EXPECT_EQ(Int(monster.mY) + monster.mHeight - 1, 0) << c.file;
    } else {
      EXPECT_DOUBLE_EQ(monster.mSY, 0.3 * 0.99) << c.file;
      EXPECT_DOUBLE_EQ(monster.mY, 0.5 + 0.3 * 0.99) << c.file;
    }
  }
}

// A ground monster turns active only once its bottom row has left the ground; a floater turns
// active while rows are still below, as at -1.
TEST_F(MonsterTest, ARisingMonsterTurnsActiveOnceOutOfTheGround) {
  const struct {
    const char* file;  // all 10 rows high
    double y;
    std::int32_t state;
  } cases[] = {
      {"1 R.gif", -8.9, clsMonster::kRising},  // bottom row still in the ground
      {"1 R.gif", -9.0, clsMonster::kActive},  // cleared the surface
      {"1 F 40.gif", 0, clsMonster::kRising},  // a floater: once about its top 15 % show
      {"1 F 40.gif", -1.0, clsMonster::kActive},
  };
  for (const auto& c : cases) {
    clsMonster& monster = Build(c.file, 4, 10);
    monster.mY = c.y;
    monster.Move();
    EXPECT_EQ(monster.mState, c.state) << c.file << " at " << c.y;
  }
}

// A 601-row picture starts above the screen; it is active at once, falls each frame until its
// bottom row sits on row 0 with sy 0, then stays there without drifting sideways.
TEST_F(MonsterTest, ACodeZeroMonsterBuiltAboveTheScreenFallsAndLands) {
  clsMonster& monster = Build("1 Tall.gif", 2, 601);
  const double x = monster.mX;
  monster.Move();
  EXPECT_EQ(monster.mState, clsMonster::kActive) << "active in its first frame";
  int frames = 0;
  while (!(monster.mSY == 0 && Int(monster.mY) + monster.mHeight - 1 == 0) && frames < 1000) {
    const double before = monster.mY;
    monster.Move();
    ASSERT_GT(monster.mY, before);
    ++frames;
  }
  EXPECT_LT(frames, 1000);
  const double landedY = monster.mY;
  for (int frame = 0; frame < 10; ++frame) monster.Move();
  EXPECT_EQ(monster.mY, landedY);
  EXPECT_EQ(monster.mX, x);
}

// State 7 matches no case: every Move shows the same message box and the monster keeps its place.
TEST_F(MonsterTest, AnImpossibleStateIsReportedEveryFrameAndTheMonsterStays) {
  clsMonster& monster = Build("1 Odd.gif");
  monster.mState = 7;  // no state of the game
  monster.mY = -30;
  monster.Move();
  monster.Move();
  ASSERT_EQ(world_.Host().MessageBoxes().size(), 2u);
  EXPECT_EQ(world_.Host().MessageBoxes()[0], "Error:clsMonster:mState not taken into account!");
  EXPECT_EQ(monster.mY, -30);
}

// Sinking moves mY down exactly one row a frame whatever mSY, while mSY only grows; once the top
// row passes row 100 the picture is replaced. With the man alive the defeat is counted and the
// next roster picture rises; with him dead nothing is counted and the same picture rises again.
TEST_F(MonsterTest, ADefeatedMonsterSinksOneRowAFrameThenTheNextPictureRises) {
  const struct {
    std::int32_t manState;
    std::int32_t defeats;
    const char* next;
  } cases[] = {{clsMan::kAlive, 1, "2 Second.gif"}, {clsMan::kDead, 0, "1 First.gif"}};
  for (const auto& c : cases) {
    Picture("1 First.gif", 6, 4);
    Picture("2 Second.gif", 3, 5);
    Roster({"1 First.gif", "2 Second.gif"});
    clsMonster& monster = Rebuild();
    Man().mState = c.manState;
    frmMain->mParticles->Initialize();
    monster.mState = clsMonster::kSinking;
    monster.mX = 50;
    monster.mY = 50.3;
    monster.mSY = -0.7;
    int frame = 0;
    // The frame cap keeps a monster that never stops sinking from hanging the test.
    while (monster.mState == clsMonster::kSinking && frame < 200) {
      const double before = monster.mY;
      const double sy = monster.mSY;
      monster.Move();
      ++frame;
      if (monster.mState != clsMonster::kSinking) break;
      ASSERT_EQ(monster.mY, before + 1) << frame;
      // Int(mY) + mSY stays at most 100 while sinking.
      ASSERT_LE(Int(monster.mY) + monster.mSY, 100) << frame;
      ASSERT_GE(monster.mSY, sy) << frame;
    }
    // From 50.3 the top row passes 100 in the 50th frame, the speed long at 1.
    EXPECT_EQ(frame, 50);
    EXPECT_EQ(gRoster[0].Defeats, c.defeats);
    EXPECT_EQ(monster.mFileName, c.next);
    EXPECT_EQ(monster.mState, clsMonster::kRising);
    EXPECT_EQ(monster.mHitTotal, clsMonster::kTotalHitPoints);
    // Two puffs of black dust a frame, along the middle two thirds.
    const Particle& dust = frmMain->mParticles->Slot(1);
    EXPECT_TRUE(dust.Alive);
    EXPECT_EQ(dust.Color, 0);
    // Slot 1 holds a dust puff; for width 6 the middle two thirds run from 50 + 1 to 50 + 5.
    EXPECT_GE(dust.X, 50 + 1);
    EXPECT_LT(dust.X, 50 + 5);
  }
}

// --- carrying the man --------------------------------------------------------------------

TEST_F(MonsterTest, TheMonsterCarriesOrShovesTheManIntoTheFirstFreeCell) {
  // A 5 x 5 white block.
  constexpr auto kRising = clsMonster::kRising, kActive = clsMonster::kActive;
  // Block cells are world columns Int(mX) to Int(mX) + 4 and rows Int(mY) to Int(mY) + 4; each
  // case moves the monster by whole cells and checks where the man ends up.
  constexpr auto kAlive = clsMan::kAlive, kDead = clsMan::kDead;
  const struct {
    const char* what;
    std::int32_t state;
    double x, y, sx;
    double manX, manY;
    std::int32_t attached, manState;
    double toX, toY;
  } cases[] = {
      {"rising into him lifts him a row", kRising, 0, 1.0, 0, 2.5, 0.5, 0, kAlive, 2.5, -0.5},
      {"walking into him shoves him a column", kActive, 0.95, -4, 0.1, 5.5, 0.5, 0, kAlive, 6.5,
       0.5},
      {"walking away leaves him", kActive, 0.95, -4, 0.1, -0.5, 0.5, 0, kAlive, -0.5, 0.5},
      {"holding on he goes along", kRising, 0.95, -10, 0.1, -0.5, -7.5, 1, kAlive, 0.5, -8.5},
      {"no free cell: he stays inside", kRising, 0, -10, 0, 2.5, -7.5, 0, kAlive, 2.5, -7.5},
      {"a dead man is not carried", kActive, 0.95, -4, 0.1, 5.5, 0.5, 0, kDead, 5.5, 0.5},
  };
  clsMonster& monster = Build("1 Block.gif", 5, 5);
  for (const auto& c : cases) {
    monster.mState = c.state;
    monster.mX = c.x;
    monster.mY = c.y;
    // Move multiplies sx by 0.99, so dividing here leaves exactly c.sx: from 0.95 the monster
    // reaches 1.05, one column right.
    monster.mSX = c.sx / 0.99;  // what is left after the damping
    monster.mSY = 0;
    Man().mX = c.manX;
    Man().mY = c.manY;
    Man().mAttachMonster = c.attached;
    Man().mState = c.manState;
    monster.Move();
    EXPECT_EQ(Man().mX, c.toX) << c.what;
    EXPECT_EQ(Man().mY, c.toY) << c.what;
  }

  // Moving right and up with the man held fast in the block: the diagonal is
  // solid, and of the two single steps the horizontal one is tried first.
  monster.mState = clsMonster::kRising;
  monster.mX = 0;
  monster.mY = -10;
  // With mY -10, world row -7 is picture row 3 and -8 is row 2; painting 0 makes these cells
  // non-solid.
  monster.SetColour2(2, -7, 0);  // picture cell (2, 3), below his
  monster.SetColour2(1, -8, 0);  // picture cell (1, 2), left of his
  monster.mX = 0.95;
  monster.mSX = 0.1 / 0.99;
  monster.mSY = 0;
  Man().mX = 2.5;
  // The monster moves one column right and one row up; his diagonal target cell is solid, so he
  // goes one column right only.
  Man().mY = -7.5;  // in picture cell (2, 2)
  Man().mAttachMonster = 1;
  Man().mState = clsMan::kAlive;
  monster.Move();
  EXPECT_EQ(Man().mX, 3.5);
  EXPECT_EQ(Man().mY, -7.5);
}

// --- a whole game ----------------------------------------------------------------------------

TEST(MonsterGameTest, TheMonsterRisesAndTheHistoryListsEveryPictureInListingOrder) {
  // A whole game from StartUp: the roster comes from the three pictures in the Monsters folder, in
  // listing order.
  TestWorld world;
  world.WriteNotices();
  WriteScenery(world);
  const char* const pictures[] = {"1 Blob.gif", "2 b_second 5.gif", "3 Third 10-20.gif"};
  for (const char* name : pictures) {
    world.WritePicture(std::string("Monsters/") + name, 20, 10, AllWhite);
  }
  StartUp();
  // Reseeds after StartUp so the frames draw the same numbers each run.
  Randomize(7);
  RunFramePass();
  clsMonster& monster = frmMain->Monster(1);
  EXPECT_EQ(monster.mFileName, "1 Blob.gif");
  // Built with its top at row 1, it has risen a little within one frame.
  EXPECT_LT(monster.mY, 1) << "built under the ground, one frame risen";
  EXPECT_GT(monster.mY, 0.99);
  int frames = 0;
  // Rises each frame until it turns active, with a cap against a monster that never does.
  while (monster.mState == clsMonster::kRising && frames < 500) {
    const double before = monster.mY;
    RunFramePass();
    ++frames;
    ASSERT_LT(monster.mY, before) << "rising, frame " << frames;
  }
  EXPECT_EQ(monster.mState, clsMonster::kActive);
  EXPECT_LE(Int(monster.mY) + monster.mHeight, 0) << "its bottom row out of the ground";
  EXPECT_EQ(frmMain->mMan->mState, clsMan::kAlive);

  // Escape on the next frame ends the game, after which RunFramePass answers false; the cap bounds
  // the loop if it never does.
  world.Host().ScheduleKeyPress(world.Host().Frame() + 1, platform::vk::kEscape);
  while (RunFramePass() && frames < 1000) ++frames;
  ShutDown();
  gNotice.reset();

  // The history holds every roster picture with its defeat count, none defeated here, one per CRLF
  // line.
  EXPECT_EQ(ReadBytes(world.Folder() / "History.ini"),
            "1 Blob.gif,0\r\n2 b_second 5.gif,0\r\n3 Third 10-20.gif,0\r\n");
  // The roster is global and this test has no fixture to clear it.
  gRoster.clear();
}

}  // namespace
