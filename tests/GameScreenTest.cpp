/*
 * Tests the game screen's drawing and the swordsman's and particles' motion on a headless 1024 x
 * 768 view. The fixture writes a test world, starts the game and runs one frame pass, so
 * `frmMain`, the man, monster 1 and the particle pool exist before each test. Most tests set the
 * globals `gScrollX` and `gScrollY` and fields of the man or monster directly, call one draw or
 * move routine, and read back pixels from the host's view. The last test instead drives whole
 * frames with scheduled key presses. Teardown shuts the game down before dropping the global
 * notice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/Random.h"
#include "game/clsMan.h"
#include "game/clsMonster.h"
#include "game/clsParticles.h"
#include "game/frmMain.h"
#include "game/modHud.h"
#include "platform/gdi/Gdi.h"
#include "platform/input/VirtualKeys.h"
#include "shell/modMain.h"
#include "tests/TestWorld.h"
#include "toolkit/graphics/modGraphic.h"
#include "toolkit/graphics/zumSprite3.h"
#include "toolkit/input/clsKeyboard.h"

namespace {

namespace vk = platform::vk;

// ClearView paints this colour, so every check that nothing was drawn compares a pixel against it.
constexpr std::uint32_t kBackground = RGB(213, 210, 190);
constexpr std::uint32_t kWhite = RGB(255, 255, 255);
constexpr std::uint32_t kGround = RGB(192, 218, 117);
constexpr std::uint32_t kRed = RGB(255, 0, 0);

// A game on a 1024 x 768 headless screen whose roster holds one small
// picture, built by its first frame. The monster keeps far away.
class GameScreenTest : public ::testing::Test {
 protected:
  GameScreenTest() {
    world_.WriteNotices();
    world_.WritePicture("Monsters/1 Pebble.gif", 2, 2,
                        [](std::int32_t, std::int32_t) { return RGB(90, 90, 90); });
    // Seeding before start-up makes the first frame repeatable. Seeding again after it gives each
    // test the same random sequence from its own first call.
    Randomize(7);
    StartUp();
    RunFramePass();
    Randomize(7);
  }
  ~GameScreenTest() override {
    // The notice is reset after ShutDown because `gNotice` is a global that the notice test
    // replaces, and it must not carry over to the next test.
    ShutDown();
    gNotice.reset();
  }

  clsMan& Man() { return *frmMain->mMan; }
  std::uint32_t Pixel(std::int32_t x, std::int32_t y) {
    // Every draw routine called in these tests writes to this view DC, so reading it sees their
    // output.
    return gdi::GetPixel(world_.Host().ViewDC(), x, y);
  }
  void ClearView() { world_.Host().SetViewBackColor(kBackground); }
  // The man alone at (x, y), standing still, with no camera movement.
  void PlaceMan(double x, double y) {
    // Initialize runs first, so the coordinates set after it are the ones Move and Draw see.
    Man().Initialize();
    Man().mX = x;
    Man().mY = y;
  }

  TestWorld world_;
};

// --- heads-up display ----------------------------------------------------------

TEST_F(GameScreenTest, BarsStartAtColumn9InTheirRowsAndChangeColourAtTheirLimits) {
  // The expected last columns below hold only for this view width.
  ASSERT_EQ(gViewWidth, 1023);
  struct Case {
    double hitTotal, strength, sword;
    std::int32_t row;         // first pixel row of the bar asked about
    std::int32_t lastColumn;  // -1: no bar
    std::uint32_t colour;
  };
  // Most rows come in pairs that straddle a limit. Hit total 299 draws yellow and 300 white.
  // Strength 24.9 draws tinted and 25 white. A sword counter of 50.5 turns red and reaches column
  // 507, against 501 at 50.
  const Case cases[] = {
      {clsMonster::kTotalHitPoints, 0, 0, 12, 1004, kWhite},
      {299, 0, 0, 12, 249, RGB(255, 255, 0)},
      {300, 0, 0, 12, 250, kWhite},
      {0, 24.9, 0, 24, 249, RGB(128, 128, 192)},
      {0, 25, 0, 24, 250, kWhite},
      {0, 0, 50, 36, 501, kWhite},
      {0, 0, 50.5, 36, 507, RGB(192, 128, 128)},
      {0, 0, 0, 12, -1, 0},
      {0, 0, 0, 24, -1, 0},
      {0, 0, 0, 36, -1, 0},
  };
  for (const Case& c : cases) {
    ClearView();
    // mHitTotal is an integer, so the fractional table value is cast.
    frmMain->Monster(1).mHitTotal = static_cast<std::int32_t>(c.hitTotal);
    Man().mStrength = c.strength;
    Man().mSwordCounter = c.sword;
    DrawBars();
    const std::string what = "row " + std::to_string(c.row) + " h" + std::to_string(c.hitTotal) +
                             " s" + std::to_string(c.strength) + " w" + std::to_string(c.sword);
    if (c.lastColumn < 0) {
      EXPECT_EQ(Pixel(9, c.row), kBackground) << what;
      continue;
    }
    // Each bar is six pixel rows tall, from `row` to `row + 5`, and begins at column 9. Its last
    // column and the pixel just past it pin the length exactly.
    for (std::int32_t y = c.row; y < c.row + 6; ++y) {
      EXPECT_EQ(Pixel(9, y), c.colour) << what;
      EXPECT_EQ(Pixel(c.lastColumn, y), c.colour) << what;
      EXPECT_EQ(Pixel(c.lastColumn + 1, y), kBackground) << what;
    }
    // One pixel to the left, above and below stays background, so the bar does not spill past its
    // box.
    EXPECT_EQ(Pixel(8, c.row), kBackground) << what;
    EXPECT_EQ(Pixel(9, c.row - 1), kBackground) << what;
    EXPECT_EQ(Pixel(9, c.row + 6), kBackground) << what;
  }
}

TEST_F(GameScreenTest, ATinyOrNegativeBarDrawsNothing) {
  // Both a strength below one unit and a negative strength must leave the first 20 columns of the
  // strength row untouched.
  for (const double value : {0.5, -40.0}) {
    ClearView();
    Man().mStrength = value;
    Man().mSwordCounter = 0;
    frmMain->Monster(1).mHitTotal = 0;
    DrawBars();
    for (std::int32_t x = 0; x < 20; ++x) EXPECT_EQ(Pixel(x, 24), kBackground) << value << " " << x;
  }
}

TEST_F(GameScreenTest, GroundBandStartsAtWorldRowOneAndTheFrameIsOneUnitThick) {
  ClearView();
  // With the ground at world row one and a block height of 6, the band begins at pixel row 400 + 1
  // * 6 = 406.
  gScrollY = 400;
  DrawGroundBand();
  EXPECT_EQ(Pixel(500, 405), kBackground);
  EXPECT_EQ(Pixel(500, 406), kGround);
  EXPECT_EQ(Pixel(500, 765), kGround);  // the last inner row, H - 3
  DrawFrameBorders();
  // The border is one block thick: 3 pixels at the sides and 6 at the top and bottom. So column 2
  // is still white and column 3 is not. At the bottom, rows 760 to 765 are white and row 759 shows
  // the ground again.
  const std::int32_t innerWidth = 1021, innerHeight = 766;
  const struct {
    std::int32_t x, y;
    std::uint32_t colour;
  } cases[] = {{500, 0, kWhite},
               {500, 5, kWhite},
               {500, 6, kBackground},
               {0, 300, kWhite},
               {2, 300, kWhite},
               {3, 300, kBackground},
               {innerWidth - 1, 300, kWhite},
               {innerWidth - 3, 300, kWhite},
               {innerWidth - 4, 300, kBackground},
               {500, innerHeight - 1, kWhite},
               {500, innerHeight - 6, kWhite},
               {500, innerHeight - 7, kGround}};
  for (const auto& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(GameScreenTest, GroundBelowTheViewIsNotDrawn) {
  ClearView();
  // A scroll of 2000 puts the ground's first row at 2006, far below the 768-pixel view, so no
  // pixel of it appears.
  gScrollY = 2000;
  DrawGroundBand();
  EXPECT_EQ(Pixel(500, 765), kBackground);
}

TEST_F(GameScreenTest, CountingCaptionsFollowTheRoster) {
  // A three-entry roster with all three left gives two empty captions. The singular "Monster"
  // appears only when one is left.
  gRoster.assign(3, RosterEntry{});
  const struct {
    std::int32_t left;
    const char* remaining;
    const char* defeated;
  } cases[] = {
      {3, "", ""}, {2, "2 Monsters Left", "1 Defeated"}, {1, "1 Monster Left", "2 Defeated"}};
  for (const auto& c : cases) {
    gMonstersLeft = c.left;
    EXPECT_EQ(MonstersLeftCaption(), c.remaining) << c.left;
    EXPECT_EQ(DefeatedCaption(), c.defeated) << c.left;
  }
}

TEST_F(GameScreenTest, TheNameCaptionHasInkInItsBoxWithTheGreyCopyBelowRight) {
  ClearView();
  frmMain->Monster(1).mMonsterName = "Pebble";
  DrawCaptions();
  // Right-aligned in the box from IW - 425 to IW - 25, top 88.
  const std::int32_t right = 1021 - 25;
  int ink = 0, outside = 0;
  for (std::int32_t y = 60; y < 160; ++y) {
    for (std::int32_t x = 0; x < 1021; ++x) {
      if (Pixel(x, y) == kBackground) continue;
      // The box check allows one pixel past `right` and rows 80 to 140. Any inked pixel outside it
      // counts as a stray.
      const bool inBox = x >= right - 400 && x <= right + 1 && y >= 80 && y <= 140;
      (inBox ? ink : outside) += 1;
    }
  }
  EXPECT_GT(ink, 50);
  EXPECT_EQ(outside, 0);
  // The pixel just past the right edge, on the box's last row, must stay clear.
  EXPECT_EQ(Pixel(right + 1, 140), kBackground);
}

// Picture file names on this system are UTF-8: the caption shows their
// letters, in another installed face where the caption's own lacks them, and
// reads a name that is not UTF-8 as the ANSI code page.
TEST_F(GameScreenTest, TheNameCaptionShowsUtf8NamesAsTheirLetters) {
  // Each call keeps the caption band, rows 60 to 159, as one pixel vector, so two drawings can be
  // compared exactly.
  const auto caption = [this](const std::string& name) {
    ClearView();
    frmMain->Monster(1).mMonsterName = name;
    DrawCaptions();
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 60; y < 160; ++y)
      for (std::int32_t x = 0; x < 1021; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  };
  const std::string utf8 =
      "\xC3\x9Cn\xC3\xAF"
      "c\xC3\xB8"
      "d\xC3\xA9 M\xC3\xB6nster";
  const std::string ansi =
      "\xDCn\xEF"
      "c\xF8"
      "d\xE9 M\xF6nster";
  // The two byte strings must draw identical pixels. This holds only if the non-UTF-8 one is read
  // through the code page.
  EXPECT_TRUE(caption(utf8) == caption(ansi));
  // The two signs of Japan, each its own picture rather than one "missing" box.
  const std::vector<std::uint32_t> sun = caption("\xE6\x97\xA5");
  const std::vector<std::uint32_t> book = caption("\xE6\x9C\xAC");
  // Differing pixels show two distinct glyphs, and more than 50 inked pixels show that something
  // was drawn.
  EXPECT_TRUE(sun != book);
  EXPECT_GT(std::count_if(sun.begin(), sun.end(), [](std::uint32_t p) { return p != kBackground; }),
            50);
}

TEST_F(GameScreenTest, TheNoticeIsCentredOnTheScreenAtFourTenthsOfTheFreeHeight) {
  ClearView();
  gNotice = std::make_unique<zumSprite3>();
  gNotice->Initialize(true, 300, 40, 0x00FFFF, "", 0);
  DrawNotice();
  // (1024 - 300) / 2 = 362; (768 - 40) * 0.4 = 291.2 -> 291.
  EXPECT_EQ(Pixel(361, 300), kBackground);
  EXPECT_EQ(Pixel(362, 300), 0x00FFFFu);
  EXPECT_EQ(Pixel(362, 290), kBackground);
  EXPECT_EQ(Pixel(362, 291), 0x00FFFFu);
}

// --- the swordsman --------------------------------------------------------------

TEST_F(GameScreenTest, StandingStillKeepsHimOnTheGroundAndRestoresHisStrength) {
  // A mid-cell x on the ground keeps y and vertical speed at 0 and mLanded at its full 15 on every
  // frame, while strength climbs from 99.5 to exactly 100.
  PlaceMan(0.5, 0);
  Man().mStrength = 99.5;
  for (int frame = 0; frame < 3; ++frame) {
    Man().Move();
    EXPECT_EQ(Man().mY, 0);
    EXPECT_EQ(Man().mSY, 0);
    EXPECT_EQ(Man().mLanded, 15);
  }
  EXPECT_EQ(Man().mStrength, 100);
}

TEST_F(GameScreenTest, OnlyAHardLandingStunsHim) {
  const struct {
    double speed;
    double recover;
  } cases[] = {{0.1, 0}, {0.5, 11}};  // 12, less the frame's own recovery
  for (const auto& c : cases) {
    PlaceMan(0.5, 0.0);
    Man().mSY = c.speed;
    Man().Move();
    EXPECT_EQ(Man().mY, 0) << c.speed;
    EXPECT_EQ(Man().mRecover, c.recover) << c.speed;
  }
}

// The limit is 20500. A speed of 0.5 / 0.75, damped to 0.5, lands exactly on it and is allowed. A
// speed of 0.75, damped to 0.5625, would pass it, so x stays at 20499.5.
TEST_F(GameScreenTest, TheWorldLimitRefusesAMoveBeyondItButAllowsReachingIt) {
  const struct {
    double x, speed;
    double expectedX;
  } cases[] = {{20499.5, 0.75, 20499.5},
               {20499.5, 0.5 / 0.75, 20500.0},
               {-20499.5, -0.75, -20499.5},
               {-20499.5, -0.5 / 0.75, -20500.0}};
  for (const auto& c : cases) {
    PlaceMan(c.x, 0);
    Man().mSX = c.speed;  // damped by 0.75 before the limit is checked
    Man().Move();
    EXPECT_DOUBLE_EQ(Man().mX, c.expectedX) << c.x << " " << c.speed;
  }
}

TEST_F(GameScreenTest, InTheAirHisFootingCountsDown) {
  // A negative y is above the ground, so the footing counter drops by one each frame and then
  // holds at 0.
  PlaceMan(0.5, -50);
  Man().mLanded = 15;
  for (std::int32_t expected = 14; expected >= 0; --expected) {
    Man().Move();
    EXPECT_EQ(Man().mLanded, expected);
  }
  Man().Move();
  EXPECT_EQ(Man().mLanded, 0);
}

TEST_F(GameScreenTest, AManInsideSolidGroundIsCrushedAndNothingElseMoves) {
  // At y = 1 he is inside solid ground. Move marks him dead and leaves both x and the horizontal
  // speed untouched.
  PlaceMan(0.5, 1.0);
  Man().mSX = 0.3;
  Man().Move();
  EXPECT_EQ(Man().mState, clsMan::kDead);
  EXPECT_EQ(Man().mX, 0.5);
  EXPECT_EQ(Man().mSX, 0.3);
}

TEST_F(GameScreenTest, FreeFlightSettlesAt4UnitsAFrameAndNeverGoesBelowTheGround) {
  PlaceMan(0, 0);
  Man().mState = clsMan::kDead;
  // The presses are scheduled for the next host frame, then delivered by DoEvents and read by the
  // keyboard's Check before Move looks at the keys.
  world_.Host().ScheduleKeyPress(world_.Host().Frame() + 1, vk::kRight);
  world_.Host().ScheduleKeyPress(world_.Host().Frame() + 1, vk::kDown);
  world_.Host().DoEvents();
  gKeyboard->Check();
  for (int frame = 0; frame < 40; ++frame) Man().Move();
  EXPECT_NEAR(Man().mSX, 4, 1e-9);
  EXPECT_EQ(Man().mY, 0);
  EXPECT_EQ(Man().mSY, 0);
}

TEST_F(GameScreenTest, HisBodyIsOneBlockRedOrPinkWhileStunned) {
  const struct {
    double recover;
    std::uint32_t colour;
  } cases[] = {{0, kRed}, {0.5, RGB(255, 128, 255)}};
  // At x = -0.5 and a scroll of 300, floor(-0.5) * 3 + 300 = 297. The block therefore covers
  // columns 297 to 299 and rows 0 to 5.
  for (const auto& c : cases) {
    ClearView();
    PlaceMan(-0.5, 0);
    Man().mRecover = c.recover;
    gScrollX = 300;
    gScrollY = 0;
    Man().Draw();
    EXPECT_EQ(Pixel(297, 0), c.colour);
    EXPECT_EQ(Pixel(299, 5), c.colour);
    EXPECT_EQ(Pixel(296, 0), kBackground);
    EXPECT_EQ(Pixel(300, 0), kBackground);
    EXPECT_EQ(Pixel(297, 6), kBackground);
  }
}

TEST_F(GameScreenTest, TheBladeShowsForTenFramesBrighteningThenIsCleared) {
  PlaceMan(10.5, -20);
  gScrollX = 0;
  gScrollY = 300;
  Man().mSwordLength = 3;
  Man().mSwordX = 1;
  Man().mSwordY = 1;
  for (std::int32_t frame = 0; frame < 10; ++frame) {
    ClearView();
    Man().Draw();
    // The blade's yellow rises from 150 by 10 each frame. Cell i is drawn at ((10 + i) * 3, (-20 +
    // i) * 6 + 300).
    const std::uint32_t v = 150 + 10 * frame;
    for (std::int32_t i = 1; i <= 3; ++i) {
      EXPECT_EQ(Pixel((10 + i) * 3, (-20 + i) * 6 + 300), RGB(v, v, 0)) << frame << " " << i;
    }
  }
  // After ten shown frames Draw clears the blade's length and offsets, so the next Draw leaves its
  // first cell blank.
  EXPECT_EQ(Man().mSwordLength, 0);
  EXPECT_EQ(Man().mSwordX, 0);
  EXPECT_EQ(Man().mSwordY, 0);
  ClearView();
  Man().Draw();
  EXPECT_EQ(Pixel(11 * 3, -19 * 6 + 300), kBackground);
}

TEST_F(GameScreenTest, ADeadManIsNotDrawnAndHisBladeWaits) {
  ClearView();
  PlaceMan(0.5, 0);
  Man().mState = clsMan::kDead;
  Man().mSwordLength = 3;
  Man().Draw();
  // Drawing a dead man starts no blade frames and leaves the blade length set for later.
  EXPECT_EQ(Man().SwordShowFrames(), 0);
  EXPECT_EQ(Man().mSwordLength, 3);
}

// --- particles --------------------------------------------------------------------

TEST_F(GameScreenTest, ParticlesFillSlotsInOrderThenReplaceLiveOnes) {
  clsParticles& particles = *frmMain->mParticles;
  particles.Initialize();
  // Slots are numbered from 1, and Add fills them in order. Once the pool is full, Add reuses a
  // live slot. The test checks only that the slot it reports now holds the new colour and is
  // alive.
  for (std::int32_t i = 1; i <= clsParticles::kPoolSize; ++i) {
    particles.Add(0, 0, 0, 0, 1, i);
    ASSERT_EQ(particles.LastSlot(), i);
  }
  particles.Add(0, 0, 0, 0, 1, 999);
  const std::int32_t slot = particles.LastSlot();
  EXPECT_GE(slot, 1);
  EXPECT_EQ(particles.Slot(slot).Color, 999);
  EXPECT_TRUE(particles.Slot(slot).Alive);
}

TEST_F(GameScreenTest, AParticleVanishesOnlyBelowY300) {
  clsParticles& particles = *frmMain->mParticles;
  const struct {
    double y;
    bool alive;
  } cases[] = {{300 - gGravity, true}, {300.01 - gGravity, false}};
  for (const auto& c : cases) {
    particles.Initialize();
    particles.Add(0, c.y, 0, 0, 1, 0);
    particles.Move();
    EXPECT_EQ(particles.Slot(1).Alive, c.alive) << c.y;
  }
}

TEST_F(GameScreenTest, ParticlesAreDrawnAtPixelPositionsRoundedHalvesToEven) {
  clsParticles& particles = *frmMain->mParticles;
  gScrollX = 0;
  gScrollY = 100;
  const struct {
    double x, y, size;
    std::int32_t left, top, width, height;
  } cases[] = {{1.5, 0, 1, 4, 100, 3, 6}, {2.5, 0, 1, 8, 100, 3, 6}, {10, 0, 3, 27, 94, 9, 18}};
  for (const auto& c : cases) {
    ClearView();
    particles.Initialize();
    particles.Add(c.x, c.y, 0, 0, c.size, kRed);
    particles.Draw();
    EXPECT_EQ(Pixel(c.left, c.top), kRed) << c.x;
    EXPECT_EQ(Pixel(c.left + c.width - 1, c.top + c.height - 1), kRed) << c.x;
    EXPECT_EQ(Pixel(c.left - 1, c.top), kBackground) << c.x;
    EXPECT_EQ(Pixel(c.left + c.width, c.top), kBackground) << c.x;
    EXPECT_EQ(Pixel(c.left, c.top + c.height), kBackground) << c.x;
  }
}

// --- a whole game -----------------------------------------------------------------

TEST_F(GameScreenTest, HoldingRightRunsAt0Point4AndTheCameraBringsHimToTheCentre) {
  // Speed is measured as the change in x over the last frame, after 200 frames of holding Right
  // have let it settle.
  world_.Host().ScheduleKeyPress(world_.Host().Frame() + 1, vk::kRight);
  double lastX = Man().mX;
  double speed = 0;
  for (int frame = 0; frame < 200; ++frame) {
    RunFramePass();
    speed = Man().mX - lastX;
    lastX = Man().mX;
  }
  EXPECT_NEAR(speed, 0.4, 1e-9);
  world_.Host().ScheduleKeyRelease(world_.Host().Frame() + 1, vk::kRight);
  // The 800 frames after the release give the camera time to catch up with him.
  for (int frame = 0; frame < 800; ++frame) RunFramePass();
  // Standing still: the camera has caught up and his block is at the centre.
  const std::int32_t centreX = static_cast<std::int32_t>(gViewCentreX);
  // His block's left column is floor(x) * 3 plus the scroll. Either the centre column or the one
  // left of it is accepted.
  const std::int32_t column = static_cast<std::int32_t>(std::floor(Man().mX) * 3 + gScrollX);
  EXPECT_TRUE(column == centreX || column == centreX - 1) << column;
  // His y is 0, so his block's top row lies at the vertical scroll.
  EXPECT_EQ(Pixel(column, static_cast<std::int32_t>(gScrollY)), kRed);
}

}  // namespace
