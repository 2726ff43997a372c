/*
 * Runs the man, a fighter one cell in size, one frame at a time. Move either takes a playing step,
 * which reads the keyboard, probes the world's colours around his cell and then moves him, or,
 * once he is dead or no monsters are left, flies him freely above row 0. The playing step's
 * sub-steps share his speed, footing, charge and hold fields, and each one reads what the step
 * before it left behind. Strikes and deaths act on monster 1 and on the particles through frmMain.
 * Draw paints his cell, the fading blade and the pointer lines.
 */
#include "game/clsMan.h"

#include <cmath>

#include "base/Numbers.h"
#include "base/Random.h"
#include "game/ColourClass.h"
#include "game/clsMonster.h"
#include "game/clsParticles.h"
#include "game/frmMain.h"
#include "game/modGlobals.h"
#include "game/modSound.h"
#include "platform/host/Host.h"
#include "platform/input/VirtualKeys.h"
#include "toolkit/graphics/modGraphic.h"
#include "toolkit/graphics/zumSprite3.h"
#include "toolkit/input/clsKeyboard.h"

namespace vk = platform::vk;

namespace {

// mLanded is set to kFooting on a floor and drops by one each frame off it, so jumping, walking up
// steps and charging stay allowed for up to 15 frames after he leaves the ground.
constexpr std::int32_t kFooting = 15;
// Recovery values are frames, counted down one per frame at the end of PlayingStep.
constexpr double kHardLandingRecover = 12;
constexpr double kRunAcceleration = 0.1;
constexpr double kFlightAcceleration = 3;
constexpr double kFlightSpeedLimit = 8;
constexpr std::int32_t kBladeFrames = 10;
constexpr double kStrikeRecover = 20;
constexpr double kJumpSpeed = -0.9;
constexpr std::int32_t kMarkRadius = 12;

// The world's colour at a cell; kEmpty means nothing is there.
std::int32_t Query(double x, double y) {
  return frmMain->GetColour(x, y);
}

clsMonster& TheMonster() {
  return frmMain->Monster(1);
}
clsParticles& Particles() {
  return *frmMain->mParticles;
}

// A fifth (or a tenth) of the way towards the middle of the man's own column.
double ToColumnMiddle(double x) {
  return Int(x) + 0.5 - x;
}

bool KeyHold(std::uint8_t key) {
  return gKeyboard->KeyHold(key);
}
bool KeyDown(std::uint8_t key) {
  return gKeyboard->KeyDown(key);
}
bool KeyUp(std::uint8_t key) {
  return gKeyboard->KeyUp(key);
}

}  // namespace

void clsMan::Initialize() {
  *this = clsMan{};
  mStrength = 100;
  mState = kAlive;
}

bool clsMan::Attached(double pX, double pY) const {
  // Checks the eight cells around his cell, never his own, and stops at the first one with a
  // grippable colour.
  const double cx = Int(pX);
  const double cy = Int(pY);
  for (double x = cx - 1; x <= cx + 1; ++x) {
    for (double y = cy - 1; y <= cy + 1; ++y) {
      if (x == cx && y == cy) continue;
      const std::int32_t c = Query(x, y);
      if (c == ColourClass::kEmpty) continue;
      if (ColourClass::Grip(c)) return true;
    }
  }
  return false;
}

void clsMan::SwordHit() {
  const double cellX = Int(mX);
  const double cellY = Int(mY);
  const auto bladeX = [&](std::int32_t i) { return cellX + i * mSwordX; };
  const auto bladeY = [&](std::int32_t i) { return cellY + i * mSwordY; };

  // The cut: strong yellow within the charged reach turns dark grey and stops
  // being solid; empty cells and flesh let the blade through.
  const auto reach = static_cast<std::int32_t>(Int(mSwordCounter / 100 * 3));
  mSwordLength = reach;
  // A solid cell that cannot be cut ends the cut. Each cell that is cut plays one sound and sends
  // one particle, and every particle starts from the first blade cell.
  for (std::int32_t i = 1; i <= reach; ++i) {
    const std::int32_t c = Query(bladeX(i), bladeY(i));
    if (c == ColourClass::kEmpty || ColourClass::Flesh(c)) continue;
    if (!ColourClass::Cuttable(c)) break;
    TheMonster().SetColour2(bladeX(i), bladeY(i), ColourClass::kCutGrey);
    CueSound(GameSound::Cut, bladeX(i), bladeY(i));
    const double r1 = Rnd();
    const double r2 = Rnd();
    Particles().Add(bladeX(1), bladeY(1), r1 * 0.5 - 0.25 + 0.25 * mSwordX,
                    r2 * 0.5 - 0.75 + 0.25 * mSwordY, 1, c);
  }

  // The wound: the first white flesh within three cells, whatever lies between.
  // Why: docs/BEHAVIOUR.md#man-mark-green-stops-a-cut
  mSwordLength = 3;
  std::int32_t wounded = 0;
  for (std::int32_t i = 1; i <= 3 && wounded == 0; ++i) {
    if (ColourClass::Flesh(Query(bladeX(i), bladeY(i)))) wounded = i;
  }
  if (wounded == 0) return;

  clsMonster& monster = TheMonster();
  // The damage is the charge, cut down to the hit points left; that clamped charge is also what
  // the total loses below. E.g. 30 hit points against a charge of 80 deal 30, which leaves 0 and
  // ends the phase.
  if (monster.mHitPoint < mSwordCounter) mSwordCounter = monster.mHitPoint;
  monster.mHitPoint = RoundToEven(monster.mHitPoint - mSwordCounter);
  CueSound(GameSound::Wound, bladeX(wounded), bladeY(wounded), mSwordCounter);

  const bool phaseOver = monster.mHitPoint <= 0;
  const std::int32_t d = phaseOver ? 2 : 1;
  const std::int32_t colour = phaseOver ? 0 : RGB(128, 128, 128);
  // Sends (2d+1)² particles: 9 grey ones for a wound, or 25 with colour 0 when the phase ends.
  for (std::int32_t n = 0; n < (2 * d + 1) * (2 * d + 1); ++n) {
    const double r1 = Rnd();
    const double r2 = Rnd();
    Particles().Add(bladeX(wounded), bladeY(wounded), 2 * r1 - 1, 2 * r2 - 1, 1, colour);
  }

  if (phaseOver) {
    CueSound(GameSound::PhaseEmptied, bladeX(wounded), bladeY(wounded));
    // The flesh around him turns mark green: still grippable, no longer wounded.
    // Why: docs/BEHAVIOUR.md#man-emptied-phase-marks-flesh
    for (std::int32_t dx = -kMarkRadius; dx <= kMarkRadius; ++dx) {
      for (std::int32_t dy = -kMarkRadius; dy <= kMarkRadius; ++dy) {
        if (ColourClass::Flesh(monster.GetColour2(cellX + dx, cellY + dy))) {
          monster.SetColour2(cellX + dx, cellY + dy, gMarkColour);
        }
      }
    }
    // The next phase starts with full hit points and the monster goes on to its next move.
    monster.mHitPoint = clsMonster::kPhaseHitPoints;
    monster.mMonsterMoveIndex += 1;
  }

  monster.mHitTotal = RoundToEven(monster.mHitTotal - mSwordCounter);
  // Once the total reaches 0 it is held at 0 and the monster starts sinking.
  if (monster.mHitTotal <= 0) {
    monster.mHitTotal = 0;
    monster.mState = clsMonster::kSinking;
  }
}

// pType 1 means he was crushed; any other value means the deadly colour. The value is also handed
// to the death sound.
void clsMan::Die(std::int32_t pType) {
  mState = kDead;
  CueSound(GameSound::Death, mX, mY, pType);

  if (pType == 1) {
    // Crushed: a red burst, half of it flying sideways up to ten times as fast.
    for (int n = 0; n < 200; ++n) {
      const double r1 = Rnd();
      const double r2 = Rnd();
      const double r3 = Rnd();
      // Why: docs/BEHAVIOUR.md#monster-pi-digits
      const double angle = r1 * kFullTurn;
      double sx = std::cos(angle) * (2 * r2 - 1);
      const double sy = std::sin(angle) / 4;
      if (r3 < 0.5) sx *= 10;
      Particles().Add(mX, mY, sx, sy, 1, RGB(255, 0, 0));
    }
  } else {
    // Touched the deadly red: dark red flying upward, half of it steeply.
    for (int n = 0; n < 100; ++n) {
      const double r1 = Rnd();
      const double r2 = Rnd();
      const double r3 = Rnd();
      double sx = r1 * 0.5 - 0.25;
      double sy = -0.25 - 2 * r2;
      if (r3 < 0.5) {
        sx /= 2;
        sy *= 4;
      }
      Particles().Add(mX, mY, sx, sy, 1, RGB(128, 0, 0));
    }
  }

  // The death notice replaces the one shown before.
  auto notice = std::make_unique<zumSprite3>();
  notice->Initialize(true, -1, -1, -1,
                     platform::CurrentHost().ProgramFolder() + "/images/Text_Death.gif", 0);
  gNotice = std::move(notice);

  // His death sends monster 1 rising from a standstill, back at its first move.
  clsMonster& monster = TheMonster();
  monster.mSY = 0;
  monster.mState = clsMonster::kRising;
  monster.mMonsterMoveIndex = 1;
}

void clsMan::Move() {
  if (mState == kAlive && gMonstersLeft != 0) {
    PlayingStep();
  } else {
    FreeFlightStep();
  }
}

void clsMan::PlayingStep() {
  // 1. Crushed: the monster moved into his cell and could not shove him aside.
  // Why: docs/BEHAVIOUR.md#man-crushed-next-frame
  if (Query(mX, mY) != ColourClass::kEmpty) {
    Die(1);
    // Die always sets kDead, so this return always ends the frame.
    if (mState != kAlive) return;
  }
  // 2. A vertical speed handed in from outside. Why: docs/BEHAVIOUR.md#man-speed-handed-in
  if (mStoremY != 0) {
    mSY = mStoremY;
    mStoremY = 0;
  }
  // 3. Damping.
  mSX *= 0.75;
  mSY *= 0.99;

  // The order matters. PointerStep sets mLight before SwordStep reads it, and HoldStep sets
  // mAttachMonster before jumping, running and climbing read it.
  PointerStep();
  SwordStep();
  FKeyStep();
  HoldStep();
  JumpStep();

  // 9. Running.
  if ((!KeyHold(vk::kZ) || mLanded < kFooting) && mRecover == 0) {
    if (KeyHold(vk::kLeft)) {
      mSX -= kRunAcceleration;
    } else if (KeyHold(vk::kRight)) {
      mSX += kRunAcceleration;
    }
    // While holding on he may only move sideways to a spot that still has grip next to it.
    if (mAttachMonster != 0) {
      if (!Attached(mX + mSX, mY + mSY)) mSX = 0;
    } else {
      const std::int32_t wall = Query(mX + mSX, mY);
      if (wall != ColourClass::kEmpty) {
        if (ColourClass::Deadly(wall)) {
          // Die does not end the frame here, so the steps below still run.
          Die(2);
        } else {
          // Pressing against a wall lifts a man who has recently stood: he walks up steps.
          // Why: docs/BEHAVIOUR.md#man-walks-up-steps
          mSX = 0;
          // Each frame against the wall pushes him 0.05 upward, to at most -0.2.
          if (mLanded > 0) {
            mSY -= 0.05;
            if (mSY <= -0.2) mSY = -0.2;
          }
        }
      }
    }
  }

  // 10. Vertical drive: climbing while holding on, gravity otherwise.
  if (mAttachMonster != 0) {
    ClimbStep();
  } else {
    mSY += gGravity;
  }

  // 11. World limit: reaching it exactly is allowed.
  if (mX + mSX < -gWorldLimit || mX + mSX > gWorldLimit) mSX = 0;

  // 12. Speed limit.
  if (mSX > 1) mSX = 1;
  if (mSX < -1) mSX = -1;
  if (mSY > 1) mSY = 1;
  if (mSY < -1) mSY = -1;

  // 13. Corner probe. Red at a corner dies here twice more after step 9 (300 particles).
  // Why: docs/BEHAVIOUR.md#man-red-is-never-a-floor
  if (Query(mX + mSX, mY + mSY) != ColourClass::kEmpty) {
    const std::int32_t side = Query(mX + mSX, mY);
    const std::int32_t vertical = Query(mX, mY + mSY);
    const bool sideSolid = side != ColourClass::kEmpty;
    const bool verticalSolid = vertical != ColourClass::kEmpty;
    if (sideSolid && ColourClass::Deadly(side)) Die(2);
    if (verticalSolid && ColourClass::Deadly(vertical)) Die(2);
    if (sideSolid == verticalSolid) {
      // Both neighbours solid, or neither (a lone corner): for mX = 3.8 this gives (3.5 - 3.8) / 5
      // = -0.06 and stops his fall.
      mSX = ToColumnMiddle(mX) / 5;
      mSY = 0;
    } else if (sideSolid) {
      mSX = ToColumnMiddle(mX) / 5;
    } else {
      mSY = 0;
    }
  }

  // 14. Landing probe and position update. Red is never a floor: he falls into it.
  // Why: docs/BEHAVIOUR.md#man-red-is-never-a-floor
  const std::int32_t below = Query(mX + mSX, Int(mY + mSY) + 1);
  if (mSY >= 0 && below != ColourClass::kEmpty && !ColourClass::Deadly(below)) {
    const double fall = mSY;
    const bool wasStanding = mLanded == kFooting;
    const double cellBefore = Int(mX);
    // A fall faster than ten times gravity is hard: it costs 12 frames of recovery and plays the
    // hard landing sound.
    if (mSY > gGravity * 10) mRecover = kHardLandingRecover;
    if (mAttachMonster == 0) {
      // Standing without holding on restores 0.3 strength a frame, up to 100. Holding on in the
      // air drains 0.075 a frame in the else branch.
      mStrength += 0.3;
      if (mStrength > 100) mStrength = 100;
    }
    mLanded = kFooting;
    // When he is almost still (under 0.005) he is drawn a tenth of the way towards his column's
    // middle instead.
    if (std::fabs(mSX) > 0.005) {
      mX += mSX;
    } else {
      mX += ToColumnMiddle(mX) / 10;
    }
    // He is snapped to a whole row, resting on the cell above the floor.
    mY = Int(mY + mSY);
    mSY = 0;
    // A landing sound plays when he was not already on full footing, and a step sound plays on
    // entering a new column. Neither plays while he holds on.
    if (mAttachMonster == 0 && !wasStanding) {
      CueSound(fall > gGravity * 10 ? GameSound::LandHard : GameSound::LandSoft, mX, mY, fall);
    } else if (mAttachMonster == 0 && Int(mX) != cellBefore) {
      CueSound(GameSound::Step, mX, mY);
    }
  } else {
    if (mAttachMonster != 0) {
      mStrength -= 0.075;
      if (mStrength < 0) mStrength = 0;
    }
    mLanded -= 1;
    if (mLanded <= 0) mLanded = 0;
    mX += mSX;
    mY += mSY;
  }

  // 15. Recovery.
  if (mRecover > 0) {
    mRecover -= 1;
    if (mRecover < 0) mRecover = 0;
  }
}

void clsMan::PointerStep() {
  const clsMonster& monster = TheMonster();
  // Far from the monster, holding Z shows the way to it instead of charging.
  // Why: docs/BEHAVIOUR.md#man-z-far-away-points
  const bool nearMonster = monster.mX - 10 < mX && mX < monster.mX + monster.mWidth + 10 &&
                           monster.mY - 10 < mY && mY < monster.mY + monster.mHeight + 10;
  // This needs full footing, no recovery and mY of 0 or more. Because the pointer wipes the charge
  // every frame, holding Z far from the monster never builds a strike.
  if (KeyHold(vk::kZ) && mRecover == 0 && mLanded == kFooting && mY >= 0 && !nearMonster) {
    mLight = true;
    mSwordCounter = 0;
  } else {
    mLight = false;
  }
}

void clsMan::SwordStep() {
  if (mLight) return;
  // Charging needs footing left; in the air the charge drains by one a frame.
  if (mLanded >= 1) {
    // Releasing Z always starts 20 frames of recovery, even when the charge was too short to
    // strike.
    if (KeyUp(vk::kZ)) {
      // Only a charge above a second strikes. Why: docs/BEHAVIOUR.md#man-strike-needs-a-second
      if (mSwordCounter > 50) {
        mSwordX = 0;
        mSwordY = 0;
        // Left and up win over right and down. One key of each kind gives a diagonal blade, e.g.
        // Right with Up gives (1, -1).
        if (KeyHold(vk::kLeft)) {
          mSwordX = -1;
        } else if (KeyHold(vk::kRight)) {
          mSwordX = 1;
        }
        if (KeyHold(vk::kUp)) {
          mSwordY = -1;
        } else if (KeyHold(vk::kDown)) {
          mSwordY = 1;
        }
        if (mSwordX == 0 && mSwordY == 0) mSwordY = 1;  // no arrow key: straight down
        CueSound(GameSound::Strike, mX, mY, mSwordCounter);
        SwordHit();
      }
      mRecover = kStrikeRecover;
      mSwordCounter = 0;
    } else if (KeyHold(vk::kZ)) {
      // The charge grows by one per frame of holding Z, so a strike needs 51 frames.
      mSwordCounter += 1;
      if (mSwordCounter > 100) mSwordCounter = 100;
    } else {
      mSwordCounter = 0;
    }
  } else {
    mSwordCounter -= 1;
    if (mSwordCounter < 0) mSwordCounter = 0;
  }
}

// Also below 0: the next wound decides. Why: docs/BEHAVIOUR.md#man-f-key-below-zero
void clsMan::FKeyStep() {
  // F takes a phase's worth of hit points off the total.
  if (KeyDown(vk::kF)) TheMonster().mHitTotal -= clsMonster::kPhaseHitPoints;
}

void clsMan::HoldStep() {
  // Each frame this holds he stops dead, keeps full footing and counts as holding on. Rising
  // faster than 0.5 or running out of strength breaks the hold.
  if (KeyHold(vk::kX) && mStrength > 0 && mSY > -0.5 && Attached(mX, mY)) {
    mSX = 0;
    mSY = 0;
    mLanded = kFooting;
    mAttachMonster = 1;
  } else {
    // Letting go takes his footing at once. Why: docs/BEHAVIOUR.md#man-letting-go-drops-footing
    if (mAttachMonster == 1) mLanded = 0;
    mAttachMonster = 0;
  }
}

void clsMan::JumpStep() {
  // The key that started the last jump has to be released before he can jump again, so holding it
  // does not jump again on landing.
  if (mJumpKeyHeld != 0 && !KeyHold(static_cast<std::uint8_t>(mJumpKeyHeld))) mJumpKeyHeld = 0;
  if (!(KeyHold(vk::kSpace) || KeyHold(vk::kC)) || !(mRecover < 5) || !(mLanded > 0) ||
      mJumpKeyHeld != 0) {
    return;
  }
  // With both keys held, C is the one remembered.
  if (KeyHold(vk::kSpace)) mJumpKeyHeld = vk::kSpace;
  if (KeyHold(vk::kC)) mJumpKeyHeld = vk::kC;
  mSY = kJumpSpeed;
  mSwordCounter = 0;
  mLanded = 0;
  clsMonster& monster = TheMonster();
  if (mAttachMonster != 0) {
    // A leap off the monster carries its rising speed and may go sideways.
    if (monster.mSY < 0) mSY = monster.mSY + kJumpSpeed;
    if (KeyHold(vk::kLeft)) {
      mSX = -1;
      // A sideways leap is 0.25 less steep, -0.65 when the monster is not rising.
      mSY += 0.25;
    } else if (KeyHold(vk::kRight)) {
      mSX = 1;
      mSY += 0.25;
    }
  } else if (monster.GetColour2(mX, Int(mY) + 1) != ColourClass::kEmpty && monster.mSY < 0) {
    mSY = monster.mSY + kJumpSpeed;
  }
  mAttachMonster = 0;
  CueSound(GameSound::Jump, mX, mY);
}

void clsMan::ClimbStep() {
  // While he charges or recovers, his vertical speed stays at the 0 that HoldStep set.
  if (KeyHold(vk::kZ) || mRecover != 0) return;
  if (KeyHold(vk::kUp)) {
    mSY = -3 * gGravity;
  } else if (KeyHold(vk::kDown)) {
    mSY = 3 * gGravity;
  }
  // A climb that would leave no grip next to him is cancelled.
  if (!Attached(mX + mSX, mY + mSY)) mSY = 0;
}

void clsMan::FreeFlightStep() {
  // Quartering the old speed and adding 3 means holding a key settles near 4 a frame: 3, then
  // 3.75, then 3.94.
  const double a = mSX * 0.25;
  const double b = mSY * 0.25;
  mSX = a;
  mSY = b;
  if (KeyHold(vk::kLeft)) {
    mSX = a - kFlightAcceleration;
  } else if (KeyHold(vk::kRight)) {
    mSX = a + kFlightAcceleration;
  }
  if (KeyHold(vk::kUp)) {
    mSY = b - kFlightAcceleration;
  } else if (KeyHold(vk::kDown)) {
    mSY = b + kFlightAcceleration;
  }
  if (mSX > kFlightSpeedLimit) mSX = kFlightSpeedLimit;
  if (mSX < -kFlightSpeedLimit) mSX = -kFlightSpeedLimit;
  if (mSY > kFlightSpeedLimit) mSY = kFlightSpeedLimit;
  if (mSY < -kFlightSpeedLimit) mSY = -kFlightSpeedLimit;
  // He cannot fly below row 0; crossing it pins him there with no vertical speed.
  if (mY + mSY > 0) {
    mY = 0;
    mSY = 0;
  }
  mX += mSX;
  mY += mSY;
}

void clsMan::Draw() {
  if (mState != kAlive || gMonstersLeft == 0) return;
  const gdi::HDC dc = platform::CurrentHost().ViewDC();

  // A cell is turned into screen pixels by multiplying by the block size, adding the scroll and
  // rounding.
  const auto cellLeft = [](double cx) { return RoundToEven(cx * gBlockWidth + gScrollX); };
  const auto cellTop = [](double cy) { return RoundToEven(cy * gBlockHeight + gScrollY); };
  const auto fillCell = [&](double cx, double cy, std::int32_t colour) {
    const std::int32_t x = cellLeft(cx);
    const std::int32_t y = cellTop(cy);
    FillRectangleDC(dc, x, y, RoundToEven(x + gBlockWidth), RoundToEven(y + gBlockHeight), colour);
  };

  const std::int32_t px = cellLeft(Int(mX));
  const std::int32_t py = cellTop(Int(mY));
  // His cell is pink while he recovers and red otherwise.
  fillCell(Int(mX), Int(mY), mRecover > 0 ? RGB(255, 128, 255) : RGB(255, 0, 0));

  if (mSwordLength != 0) {
    // The blade brightens from 150 to 240 over its 10 frames and is then cleared, so Draw also
    // decides when the blade ends.
    const std::int32_t v = (mSwordShowFrames + 15) * 10;
    for (std::int32_t i = 1; i <= mSwordLength; ++i) {
      fillCell(Int(mX) + i * mSwordX, Int(mY) + i * mSwordY, RGB(v, v, 0));
    }
    mSwordShowFrames += 1;
    if (mSwordShowFrames == kBladeFrames) {
      mSwordLength = 0;
      mSwordX = 0;
      mSwordY = 0;
      mSwordShowFrames = 0;
    }
  } else {
    mSwordShowFrames = 0;
  }

  if (mLight) {
    const clsMonster& monster = frmMain->Monster(1);
    const std::int32_t tx =
        RoundToEven(gBlockWidth * monster.mX + gScrollX + gBlockWidth * monster.mWidth / 2);
    const double centreY =
        gBlockHeight * monster.mY + gScrollY + gBlockHeight * monster.mHeight / 2;
    const std::int32_t white = RGB(255, 255, 255);
    // Draws two white lines, 2 pixels wide, from just above his cell's top-left corner to the
    // monster's centre and to a point 5 pixels above it.
    DrawLineDC(dc, px, py - 1, tx, RoundToEven(centreY), white, 2);
    DrawLineDC(dc, px, py - 1, tx, RoundToEven(centreY - 5), white, 2);
  }
}
