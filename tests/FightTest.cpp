/*
 * Exercises the man's fight against one monster. It checks which painted cells he can grip, and
 * how a strike's charge and aim cut yellow cells and wound white flesh. It also covers how the
 * keys drive charging, jumping, gripping and the F key, and how deaths throw particles and reset
 * the monster. The fixture writes a 40 x 40 shaded monster picture, starts the game with a fixed
 * seed, then pins the monster and clears particles, man and keys so every test starts alike. Tests
 * paint cells, set the man's fields and call SwordHit, Move or Die, then read back colours, hit
 * points and the particle pool.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "base/Random.h"
#include "game/ColourClass.h"
#include "game/clsMan.h"
#include "game/clsMonster.h"
#include "game/clsParticles.h"
#include "game/frmMain.h"
#include "platform/input/VirtualKeys.h"
#include "shell/modMain.h"
#include "tests/TestWorld.h"
#include "toolkit/graphics/modGraphic.h"
#include "toolkit/graphics/zumSprite3.h"
#include "toolkit/input/clsKeyboard.h"

namespace {

namespace vk = platform::vk;

// Samples taken from ColourClass, so the tests paint exactly the shades the game classifies as
// flesh, cuttable yellow and deadly red.
constexpr std::int32_t kWhite = ColourClass::kFleshSample;
constexpr std::int32_t kYellow = ColourClass::kCutYellowSample;
constexpr std::int32_t kRed = ColourClass::kDeadlyRedSample;
constexpr std::int32_t kShade = RGB(40, 40, 40);  // see-through to the swordsman

// A game whose monster is a 40 x 40 picture of dark shading, placed with its
// left column at x = 0 and its bottom row resting on the ground (rows -39 to
// 0). Tests paint the cells they need with the monster's own brush and move
// the man directly; the world itself is not moved.
class FightTest : public ::testing::Test {
 protected:
  // The notices and picture are written before StartUp loads them, and Randomize(3) makes start-up
  // repeatable. The monster is pinned only after the first frame pass, so the position, speed and
  // state the tests rely on are the last ones written.
  FightTest() {
    world_.WriteNotices();
    world_.WritePicture("Monsters/1 Target.gif", 40, 40,
                        [](std::int32_t, std::int32_t) { return std::uint32_t(kShade); });
    Randomize(3);
    StartUp();
    RunFramePass();
    clsMonster& monster = Monster();
    monster.mX = 0;
    monster.mY = -39;
    monster.mSX = monster.mSY = 0;
    monster.mState = clsMonster::kActive;
    // The pool and the man are reset after the frame pass, so particle counts seen by the tests
    // come only from the code under test, and an empty key snapshot leaves no key held from
    // start-up.
    frmMain->mParticles->Initialize();
    Man().Initialize();
    SetKeys({});
  }
  ~FightTest() override {
    // gNotice is a global, so it is reset here so that the next test starts without one.
    ShutDown();
    gNotice.reset();
  }

  clsMan& Man() { return *frmMain->mMan; }
  clsMonster& Monster() { return frmMain->Monster(1); }
  // Goes through the monster's own SetColour2, so the grip and sword code read the colour exactly
  // as the game would.
  void Paint(double x, double y, std::int32_t colour) { Monster().SetColour2(x, y, colour); }
  // Only the position changes; speed, mLanded and every other field keep their values.
  void PlaceMan(double x, double y) {
    Man().mX = x;
    Man().mY = y;
  }
  // This frame's keyboard snapshot: exactly these keys are down.
  void SetKeys(std::initializer_list<std::uint8_t> down) {
    std::uint8_t table[256] = {};
    // 0x80 marks a key as down in the table; gKeyboard->Check() must run afterwards so the game's
    // keyboard object takes in this snapshot.
    for (const std::uint8_t key : down) table[key] = 0x80;
    world_.Host().SetKeyboardState(table);
    gKeyboard->Check();
  }
  std::int32_t LiveParticles() {
    std::int32_t live = 0;
    // Pool slots are numbered 1 to kPoolSize, hence the bounds.
    for (std::int32_t i = 1; i <= clsParticles::kPoolSize; ++i) {
      live += frmMain->mParticles->Slot(i).Alive ? 1 : 0;
    }
    return live;
  }
  // A strike from the man's cell in a direction with a given charge.
  void Strike(std::int32_t dx, std::int32_t dy, double charge) {
    // In these tests each direction part is -1, 0 or 1, with y growing downward; SwordHit reads
    // all three fields, so they are set before the call.
    Man().mSwordX = dx;
    Man().mSwordY = dy;
    Man().mSwordCounter = charge;
    Man().SwordHit();
  }

  // Members are constructed before the constructor body runs, so world_ exists when the fixture
  // writes its files and calls StartUp.
  TestWorld world_;
};

// --- holding on --------------------------------------------------------------------

TEST_F(FightTest, GripColoursInTheEightNeighbours) {
  // A man at (10.5, -9.5) stands in cell (10, -10). Each case paints one neighbour of that cell,
  // asks whether he grips, then repaints shading so no case leaks into the next. The own-cell case
  // shows that his cell itself gives no grip.
  const struct {
    const char* name;
    std::int32_t colour;
    int dx, dy;
    bool grip;
  } cases[] = {
      {"white right", kWhite, 1, 0, true},
      {"white diagonal", kWhite, -1, -1, true},
      {"white below", kWhite, 0, 1, true},
      {"mark green", gMarkColour, 0, -1, true},
      {"pure yellow", kYellow, 1, 0, false},
      {"light yellow", ColourClass::kGripYellowSample, 1, 0, true},
      {"mark hue, saturation exactly 0.6", RGB(207, 255, 102), 1, 0, false},
      {"mark hue, saturation exactly 0.8", RGB(191, 255, 51), 1, 0, false},
      {"white in his own cell", kWhite, 0, 0, false},
      {"red", kRed, 1, 0, false},
      {"shading", kShade, 1, 0, false},
  };
  for (const auto& c : cases) {
    Paint(10 + c.dx, -10 + c.dy, c.colour);
    EXPECT_EQ(Man().Attached(10.5, -9.5), c.grip) << c.name;
    Paint(10 + c.dx, -10 + c.dy, kShade);
  }
  // Standing on the ground far from the monster: ground gives no grip.
  EXPECT_FALSE(Man().Attached(200.5, 0));
}

TEST_F(FightTest, TheGripTestLooksAtWholeCells) {
  Paint(11, 5 - 10, kWhite);
  // Both points floor to cell (10, -6), so the answers must agree. The painted cell (11, -5) is
  // its lower-right neighbour, which makes both true.
  EXPECT_EQ(Man().Attached(10.1, -5.1 + 0.0), Man().Attached(10.9, -6.0 + 0.999));
  EXPECT_TRUE(Man().Attached(10.1, -5.1));
  EXPECT_TRUE(Man().Attached(10.9, -5.99));
}

// --- the sword -----------------------------------------------------------------------

TEST_F(FightTest, TheChargeDecidesHowManyYellowCellsAreCut) {
  const struct {
    double charge;
    int cut;
  } cases[] = {{51, 1}, {66, 1}, {67, 2}, {99, 2}, {100, 3}};
  // The yellow cells are repainted on every pass because a cut leaves them empty. The cut count
  // steps up at charges 67 and 100: 51 and 66 cut one cell, 67 and 99 cut two, and 100 cuts three.
  // mSwordLength is 3 in every case.
  for (const auto& c : cases) {
    for (int i = 1; i <= 3; ++i) Paint(10 + i, -10, kYellow);
    PlaceMan(10.5, -10);
    Strike(1, 0, c.charge);
    for (int i = 1; i <= 3; ++i) {
      const std::int32_t expected = i <= c.cut ? ColourClass::kEmpty : kYellow;
      EXPECT_EQ(Monster().GetColour2(10 + i, -10), expected) << c.charge << " cell " << i;
    }
    EXPECT_EQ(Man().mSwordLength, 3);
  }
}

TEST_F(FightTest, YellowWhiteYellowWithAFullCharge) {
  // At full charge the blade reaches three cells, and both yellow cells are cut even with white
  // between them. The white cell takes 100, the charge: 400 to 300 in the phase and 1200 to 1100
  // in total.
  Paint(11, -10, kYellow);
  Paint(12, -10, kWhite);
  Paint(13, -10, kYellow);
  PlaceMan(10.5, -10);
  Strike(1, 0, 100);
  EXPECT_EQ(Monster().GetColour2(11, -10), ColourClass::kEmpty);
  EXPECT_EQ(Monster().GetColour2(13, -10), ColourClass::kEmpty);
  // Both cut particles start at the blade's first cell.
  EXPECT_EQ(frmMain->mParticles->Slot(1).X, 11);
  EXPECT_EQ(frmMain->mParticles->Slot(2).X, 11);
  EXPECT_EQ(frmMain->mParticles->Slot(1).Color, kYellow);
  // ...and the white cell between them is wounded: 9 grey particles follow.
  EXPECT_EQ(Monster().mHitPoint, 300);
  EXPECT_EQ(Monster().mHitTotal, 1100);
  // Two cut particles plus nine from the wound.
  EXPECT_EQ(LiveParticles(), 2 + 9);
}

// The mark-green cell right beside him ends the cut before the yellow one behind it, yet the white
// cell two further on still takes the full 100.
TEST_F(FightTest, AMarkGreenCellStopsACutButNotAWound) {
  Paint(11, -10, gMarkColour);
  Paint(12, -10, kYellow);
  Paint(13, -10, kWhite);
  PlaceMan(10.5, -10);
  Strike(1, 0, 100);
  EXPECT_EQ(Monster().GetColour2(12, -10), kYellow);
  EXPECT_EQ(Monster().mHitPoint, 300);
}

// Direction (0, 1) points down, so the blow lands on (10, -9). A charge of 60 takes 60 from both
// counts: 400 - 60 = 340 and 1200 - 60 = 1140.
TEST_F(FightTest, ADownwardStrikeOnFleshWoundsTheCellBelow) {
  Paint(10, -9, kWhite);
  PlaceMan(10.5, -10);
  Strike(0, 1, 60);
  EXPECT_EQ(Monster().mHitPoint, 340);
  EXPECT_EQ(Monster().mHitTotal, 1140);
}

TEST_F(FightTest, AWoundThatEmptiesAPhaseMarksTheFleshAroundHimAndChangesTheMotion) {
  // With only 30 left in the phase, an 80 wound empties it. The phase count refills to
  // kPhaseHitPoints, the total still drops by the full 80 to 1170, and the monster goes on to
  // motion 2 while staying active.
  for (int x = 0; x < 40; ++x) Paint(x, -20, kWhite);
  Monster().mHitPoint = 30;
  PlaceMan(20.5, -21);
  Strike(0, 1, 80);
  EXPECT_EQ(Monster().mHitPoint, clsMonster::kPhaseHitPoints);
  EXPECT_EQ(Monster().mHitTotal, 1170);
  EXPECT_EQ(Monster().mMonsterMoveIndex, 2);
  EXPECT_EQ(Monster().mState, clsMonster::kActive);
  EXPECT_EQ(LiveParticles(), 25);
  EXPECT_EQ(frmMain->mParticles->Slot(1).Color, 0);
  // 12 cells either side of the man turn mark green, the rest stays white.
  EXPECT_EQ(Monster().GetColour2(8, -20), gMarkColour);
  EXPECT_EQ(Monster().GetColour2(32, -20), gMarkColour);
  EXPECT_EQ(Monster().GetColour2(7, -20), kWhite);
  EXPECT_EQ(Monster().GetColour2(33, -20), kWhite);
}

TEST_F(FightTest, NoFleshInReachChangesNoHitPoints) {
  // The yellow cell is cut, but no white is in reach, so both counts keep their starting values.
  Paint(11, -10, kYellow);
  PlaceMan(10.5, -10);
  Strike(1, 0, 100);
  EXPECT_EQ(Monster().GetColour2(11, -10), ColourClass::kEmpty);
  EXPECT_EQ(Monster().mHitPoint, clsMonster::kPhaseHitPoints);
  EXPECT_EQ(Monster().mHitTotal, clsMonster::kTotalHitPoints);
}

TEST_F(FightTest, AWoundAfterTheFKeyTookTheTotalBelowZeroDefeatsTheMonster) {
  // The total already stands at -100 from F presses. A 60 wound ends it at 0 rather than -160, and
  // the monster begins to sink.
  Paint(11, -10, kWhite);
  Monster().mHitTotal = -100;
  PlaceMan(10.5, -10);
  Strike(1, 0, 60);
  EXPECT_EQ(Monster().mHitTotal, 0);
  EXPECT_EQ(Monster().mState, clsMonster::kSinking);
}

TEST_F(FightTest, AStrikeOutOfThePictureHitsNothing) {
  // From the picture's top-left cell (0, -39), up-left leads outside the picture, so nothing is
  // hit and no particle is thrown.
  PlaceMan(0.5, -39);
  Strike(-1, -1, 100);
  EXPECT_EQ(Monster().mHitPoint, clsMonster::kPhaseHitPoints);
  EXPECT_EQ(LiveParticles(), 0);
}

// --- the controls --------------------------------------------------------------------

TEST_F(FightTest, OnlyAChargeAbove50Strikes) {
  // Holding Z on the ground adds one charge per frame. On release, 50 is not enough to strike but
  // 51 is; both releases set mRecover to 19 and empty the charge.
  const struct {
    int frames;
    bool strikes;
  } cases[] = {{50, false}, {51, true}};
  for (const auto& c : cases) {
    Man().Initialize();
    PlaceMan(45.5, 0);  // on the ground, near the monster: no pointer
    // Setting mLanded to 15 gives him footing, which charging needs (compare the in-air test
    // below).
    Man().mLanded = 15;
    for (int frame = 0; frame < c.frames; ++frame) {
      SetKeys({vk::kZ});
      Man().Move();
    }
    EXPECT_EQ(Man().mSwordCounter, c.frames);
    SetKeys({});
    Man().Move();
    EXPECT_EQ(Man().mSwordLength != 0, c.strikes) << c.frames;
    EXPECT_EQ(Man().mRecover, 19) << "stunned either way";
    EXPECT_EQ(Man().mSwordCounter, 0);
  }
}

// The aim comes from the arrows down in the release frame. No arrow aims down, Left with Up aims
// up-left, and of two opposite arrows Left wins over Right and Up over Down.
TEST_F(FightTest, TheArrowsHeldAtTheReleaseAimTheStrike) {
  const struct {
    std::initializer_list<std::uint8_t> arrows;
    int dx, dy;
  } cases[] = {{{}, 0, 1},
               {{vk::kLeft, vk::kUp}, -1, -1},
               {{vk::kLeft, vk::kRight}, -1, 0},
               {{vk::kUp, vk::kDown}, 0, -1}};
  for (const auto& c : cases) {
    Man().Initialize();
    PlaceMan(45.5, 0);
    // A charge of 60 is already past 50, so the release frame strikes. Z is set down first so that
    // the next snapshot shows it going up.
    Man().mSwordCounter = 60;
    SetKeys({vk::kZ});
    Man().mLanded = 15;
    // Release: Z goes up with the arrows held.
    std::uint8_t table[256] = {};
    for (const std::uint8_t key : c.arrows) table[key] = 0x80;
    world_.Host().SetKeyboardState(table);
    gKeyboard->Check();
    Man().Move();
    EXPECT_EQ(Man().mSwordX, c.dx);
    EXPECT_EQ(Man().mSwordY, c.dy);
  }
}

TEST_F(FightTest, TheChargeDrainsInTheAirAndAReleaseThereDoesNothing) {
  // With mLanded at 0 he has no footing: holding Z takes one charge per frame instead of adding
  // one, and letting go neither strikes nor stuns.
  PlaceMan(45.5, -30);
  Man().mLanded = 0;
  Man().mSwordCounter = 10;
  SetKeys({vk::kZ});
  Man().Move();
  EXPECT_EQ(Man().mSwordCounter, 9);
  SetKeys({});
  Man().Move();
  EXPECT_EQ(Man().mSwordLength, 0);
  EXPECT_EQ(Man().mRecover, 0);
}

TEST_F(FightTest, FarFromTheMonsterZShowsThePointerInstead) {
  // At x = 200 he is too far from the monster, so Z lights the pointer and charges nothing; at
  // 45.5 in the tests above he is close enough.
  PlaceMan(200.5, 0);
  Man().mLanded = 15;
  SetKeys({vk::kZ});
  Man().Move();
  EXPECT_TRUE(Man().mLight);
  EXPECT_EQ(Man().mSwordCounter, 0);
}

TEST_F(FightTest, OneJumpPerKeyPress) {
  // One press of Space kicks mSY below -0.8. For the next 120 frames, with Space and C both down,
  // mSY never reaches -0.9, so no second jump starts, and he lands back at y = 0. mJumpKeyHeld
  // keeps the key that jumped, which lets the still-held C count as a new press once Space is up.
  PlaceMan(200.5, 0);
  Man().mLanded = 15;
  SetKeys({vk::kSpace});
  Man().Move();
  EXPECT_EQ(Man().mJumpKeyHeld, vk::kSpace);
  EXPECT_LT(Man().mSY, -0.8);
  for (int frame = 0; frame < 120; ++frame) {
    SetKeys({vk::kSpace, vk::kC});  // C while Space is still held
    Man().Move();
    ASSERT_GE(Man().mSY, -0.9) << frame;
  }
  EXPECT_EQ(Man().mY, 0) << "landed again";
  EXPECT_EQ(Man().mJumpKeyHeld, vk::kSpace);
  // Once Space is let go, the C still held starts the next jump.
  SetKeys({vk::kC});
  Man().Move();
  EXPECT_EQ(Man().mJumpKeyHeld, vk::kC);
  EXPECT_LT(Man().mSY, -0.8);
}

TEST_F(FightTest, AJumpIsAcceptedOnThe15thFrameAfterTheLastFootingAndNotThe16th) {
  const struct {
    int airFrames;
    bool jumps;
  } cases[] = {{14, true}, {15, false}};
  for (const auto& c : cases) {
    // Each frame in the air uses up one of the 15 from mLanded. After 14 frames Space still jumps,
    // after 15 it does not. A jump shows as mSY dropping by more than 0.5 in one frame, far beyond
    // gravity's 0.02.
    Man().Initialize();
    PlaceMan(200.5, -100);  // high in the air: gravity alone moves him
    Man().mLanded = 15;
    for (int frame = 0; frame < c.airFrames; ++frame) {
      SetKeys({});
      Man().Move();
    }
    SetKeys({vk::kSpace});
    const double before = Man().mSY;
    Man().Move();
    EXPECT_EQ(Man().mSY < before - 0.5, c.jumps) << c.airFrames;
  }
}

TEST_F(FightTest, NoGripWithoutStrengthOrWhileRisingFast) {
  // The man's cell is (38, -1) and the white cell (39, -1) lies to his right. X grips only with
  // strength left and an upward speed no faster than the cases allow: -0.5 / 0.99 is refused and
  // -0.4 is held.
  Paint(39, -1, kWhite);
  const struct {
    double strength, speed;
    bool holds;
  } cases[] = {{100, 0, true}, {0, 0, false}, {100, -0.5 / 0.99, false}, {100, -0.4, true}};
  for (const auto& c : cases) {
    Man().Initialize();
    PlaceMan(38.5, -0.5);
    Man().mStrength = c.strength;
    Man().mSY = c.speed;
    SetKeys({vk::kX});
    Man().Move();
    EXPECT_EQ(Man().mAttachMonster, c.holds ? 1 : 0) << c.strength << " " << c.speed;
  }
}

TEST_F(FightTest, ALeapOffARisingMonsterWithRight) {
  // He grips while the monster rises, then Space with Right in the next frame lets go and makes
  // Space the held jump key.
  Paint(37, -5, kWhite);  // he holds on to his left and leaps off to the right
  PlaceMan(38.5, -5);
  Man().mLanded = 15;
  Monster().mSY = -0.1;  // rising
  SetKeys({vk::kX});
  Man().Move();
  ASSERT_EQ(Man().mAttachMonster, 1);
  SetKeys({vk::kX, vk::kSpace, vk::kRight});
  Man().Move();
  EXPECT_EQ(Man().mAttachMonster, 0);
  EXPECT_EQ(Man().mJumpKeyHeld, vk::kSpace);
  // The leap: sx 1, sy = the monster's -0.1 - 0.9 + 0.25; then running adds 0.1
  // (held to 1) and gravity 0.02 before he moves.
  EXPECT_DOUBLE_EQ(Man().mSX, 1);
  EXPECT_NEAR(Man().mSY, -0.1 - 0.9 + 0.25 + 0.02, 1e-12);
}

TEST_F(FightTest, EachFPressTakes400AlsoBelowZero) {
  // F is let go between presses so that each one is a new press. Every press takes kPhaseHitPoints
  // off the total, and the fourth goes on past zero.
  PlaceMan(200.5, 0);
  for (std::int32_t presses = 1; presses <= 4; ++presses) {
    SetKeys({vk::kF});
    Man().Move();
    SetKeys({});
    Man().Move();
    EXPECT_EQ(Monster().mHitTotal,
              clsMonster::kTotalHitPoints - presses * clsMonster::kPhaseHitPoints);
  }
}

// --- death -----------------------------------------------------------------------------

TEST_F(FightTest, DeathThrowsParticlesPutsUpTheNoticeAndSendsTheMonsterBackToRising) {
  // Type 1 throws 200 particles of one red, types 2 and 7 throw 100 of a darker red. In each case
  // he is kDead, the 100-wide notice is up, and the sinking monster is sent back to rising at
  // motion 1 with mSY 0, its total left at 0.
  const struct {
    std::int32_t type;
    std::int32_t particles;
    std::int32_t colour;
  } cases[] = {{1, 200, RGB(255, 0, 0)}, {2, 100, RGB(128, 0, 0)}, {7, 100, RGB(128, 0, 0)}};
  for (const auto& c : cases) {
    // Particles, notice and man are reset on every pass so counts and the notice do not carry over
    // between cases.
    frmMain->mParticles->Initialize();
    gNotice.reset();
    Man().Initialize();
    Monster().mState = clsMonster::kSinking;
    Monster().mHitTotal = 0;
    Monster().mMonsterMoveIndex = 3;
    Monster().mSY = 1;
    Man().Die(c.type);
    EXPECT_EQ(Man().mState, clsMan::kDead);
    EXPECT_EQ(LiveParticles(), c.particles) << c.type;
    EXPECT_EQ(frmMain->mParticles->Slot(1).Color, c.colour) << c.type;
    ASSERT_NE(gNotice, nullptr);
    EXPECT_EQ(gNotice->Width(), 100) << "the death notice";
    EXPECT_EQ(Monster().mState, clsMonster::kRising);
    EXPECT_EQ(Monster().mMonsterMoveIndex, 1);
    EXPECT_EQ(Monster().mSY, 0);
    EXPECT_EQ(Monster().mHitTotal, 0) << "a sinking monster keeps its total";
  }
}

TEST_F(FightTest, RunningIntoRedAtACornerDiesThreeTimesInOneStep) {
  // The wall cell, the corner's side cell and its vertical cell are all red.
  PlaceMan(20.1, -10.2);
  Man().mLanded = 0;
  Paint(19, -11, kRed);  // left of him: wall and side cell
  Paint(20, -10, kRed);  // below him: the vertical cell
  Paint(19, -10, kRed);  // the target corner
  Man().mSX = -0.2 / 0.75;
  Man().mSY = 0.3;
  SetKeys({vk::kLeft});
  Man().Move();
  EXPECT_EQ(Man().mState, clsMan::kDead);
  // 300 particles: 100 for each of the three deaths in the one step.
  EXPECT_EQ(LiveParticles(), 300);
}

TEST_F(FightTest, ACrushedManDiesAtTheStartOfHisStep) {
  // White in his own cell (20, -5) means he is inside flesh. Move kills him at once, with the same
  // 200 particles as a type-1 death above.
  Paint(20, -5, kWhite);
  PlaceMan(20.5, -5);
  Man().Move();
  EXPECT_EQ(Man().mState, clsMan::kDead);
  EXPECT_EQ(LiveParticles(), 200);
}

}  // namespace
