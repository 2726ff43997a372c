#include "game/clsMan.h"

#include <cmath>

#include "game/clsMonster.h"
#include "game/frmMain.h"
#include "platform/Host.h"
#include "shell/Numbers.h"
#include "shell/modMain.h"
#include "toolkit/graphics/modGraphic.h"
#include "toolkit/input/clsKeyboard.h"

namespace {

constexpr std::uint8_t kKeyLeft = 37;
constexpr std::uint8_t kKeyUp = 38;
constexpr std::uint8_t kKeyRight = 39;
constexpr std::uint8_t kKeyDown = 40;
constexpr std::uint8_t kKeyZ = 90;

constexpr std::int32_t kEmpty = -2;
constexpr std::int32_t kFooting = 15;
constexpr double kHardLandingRecover = 12;
constexpr double kRunAcceleration = 0.1;
constexpr double kFlightAcceleration = 3;
constexpr double kFlightSpeedLimit = 8;
constexpr std::int32_t kBladeFrames = 10;

constexpr std::int32_t Rgb(int r, int g, int b) {
  return r + 256 * g + 65536 * b;
}

std::int32_t Query(double x, double y) {
  return frmMain->GetColour(x, y);
}

// Strong red kills on touch; the ground (black) never does.
bool IsDeadly(std::int32_t colour) {
  double r, g, b, h, s, v;
  ColorToRGB(colour, r, g, b);
  RGBToHSV(r, g, b, h, s, v);
  return v >= 0.6 && s > 0.9 && s < 1.1 && h > -0.015 && h < 0.015;
}

bool IsGripColour(std::int32_t colour) {
  if (colour == gFleshColour) return true;
  double r, g, b, h, s, v;
  ColorToRGB(colour, r, g, b);
  RGBToHSV(r, g, b, h, s, v);
  if (v < gSolidValue) return false;
  const bool markFamily = h > 0.219 - 0.015 && h < 0.219 + 0.015 && s > 0.7 - 0.1 && s < 0.7 + 0.1;
  const bool yellowFamily =
      h > 0.167 - 0.015 && h < 0.167 + 0.015 && s > 0.68 - 0.1 && s < 0.68 + 0.1;
  return markFamily || yellowFamily;
}

// A fifth (or a tenth) of the way towards the middle of the man's own column.
double ToColumnMiddle(double x) {
  return Int(x) + 0.5 - x;
}

bool KeyHold(std::uint8_t key) {
  return gKeyboard->KeyHold(key);
}

}  // namespace

void clsMan::Initialize() {
  *this = clsMan{};
  mStrength = 100;
  mState = 1;
}

bool clsMan::Attached(double pX, double pY) const {
  const double cx = Int(pX);
  const double cy = Int(pY);
  for (double x = cx - 1; x <= cx + 1; ++x) {
    for (double y = cy - 1; y <= cy + 1; ++y) {
      if (x == cx && y == cy) continue;
      const std::int32_t c = Query(x, y);
      if (c == kEmpty) continue;
      if (IsGripColour(c)) return true;
    }
  }
  return false;
}

void clsMan::Die(std::int32_t /*pType*/) {
  mState = 2;
}

void clsMan::Move() {
  if (mState == 1 && gMonstersLeft != 0) {
    PlayingStep();
  } else {
    FreeFlightStep();
  }
}

void clsMan::PlayingStep() {
  // 1. Crushed: the monster moved into his cell and could not shove him aside.
  if (Query(mX, mY) != kEmpty) {
    Die(1);
    if (mState != 1) return;
  }
  // 2. A vertical speed handed in from outside.
  if (mStoremY != 0) {
    mSY = mStoremY;
    mStoremY = 0;
  }
  // 3. Damping.
  mSX *= 0.75;
  mSY *= 0.99;

  // 4. to 8.: the pointer, the sword, the F key, holding on and jumping belong
  // to the fight and run here.

  // 9. Running.
  if ((!KeyHold(kKeyZ) || mLanded < kFooting) && mRecover == 0) {
    if (KeyHold(kKeyLeft)) {
      mSX -= kRunAcceleration;
    } else if (KeyHold(kKeyRight)) {
      mSX += kRunAcceleration;
    }
    if (mAttachMonster != 0) {
      if (!Attached(mX + mSX, mY + mSY)) mSX = 0;
    } else {
      const std::int32_t wall = Query(mX + mSX, mY);
      if (wall != kEmpty) {
        if (IsDeadly(wall)) {
          Die(2);
        } else {
          // Pressing against a wall lifts a man who has recently stood: he walks up steps.
          mSX = 0;
          if (mLanded > 0) {
            mSY -= 0.05;
            if (mSY <= -0.2) mSY = -0.2;
          }
        }
      }
    }
  }

  // 10. Vertical drive: climbing while holding on (part of the fight), gravity otherwise.
  if (mAttachMonster == 0) mSY += gGravity;

  // 11. World limit: reaching it exactly is allowed.
  if (mX + mSX < -gWorldLimit || mX + mSX > gWorldLimit) mSX = 0;

  // 12. Speed limit.
  if (mSX > 1) mSX = 1;
  if (mSX < -1) mSX = -1;
  if (mSY > 1) mSY = 1;
  if (mSY < -1) mSY = -1;

  // 13. Corner probe.
  if (Query(mX + mSX, mY + mSY) != kEmpty) {
    const std::int32_t side = Query(mX + mSX, mY);
    const std::int32_t vertical = Query(mX, mY + mSY);
    const bool sideSolid = side != kEmpty;
    const bool verticalSolid = vertical != kEmpty;
    if (sideSolid && IsDeadly(side)) Die(2);
    if (verticalSolid && IsDeadly(vertical)) Die(2);
    if (sideSolid == verticalSolid) {
      mSX = ToColumnMiddle(mX) / 5;
      mSY = 0;
    } else if (sideSolid) {
      mSX = ToColumnMiddle(mX) / 5;
    } else {
      mSY = 0;
    }
  }

  // 14. Landing probe and position update.
  const std::int32_t below = Query(mX + mSX, Int(mY + mSY) + 1);
  if (mSY >= 0 && below != kEmpty && !IsDeadly(below)) {
    if (mSY > gGravity * 10) mRecover = kHardLandingRecover;
    if (mAttachMonster == 0) {
      mStrength += 0.3;
      if (mStrength > 100) mStrength = 100;
    }
    mLanded = kFooting;
    if (std::fabs(mSX) > 0.005) {
      mX += mSX;
    } else {
      mX += ToColumnMiddle(mX) / 10;
    }
    mY = Int(mY + mSY);
    mSY = 0;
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

void clsMan::FreeFlightStep() {
  const double a = mSX * 0.25;
  const double b = mSY * 0.25;
  mSX = a;
  mSY = b;
  if (KeyHold(kKeyLeft)) {
    mSX = a - kFlightAcceleration;
  } else if (KeyHold(kKeyRight)) {
    mSX = a + kFlightAcceleration;
  }
  if (KeyHold(kKeyUp)) {
    mSY = b - kFlightAcceleration;
  } else if (KeyHold(kKeyDown)) {
    mSY = b + kFlightAcceleration;
  }
  if (mSX > kFlightSpeedLimit) mSX = kFlightSpeedLimit;
  if (mSX < -kFlightSpeedLimit) mSX = -kFlightSpeedLimit;
  if (mSY > kFlightSpeedLimit) mSY = kFlightSpeedLimit;
  if (mSY < -kFlightSpeedLimit) mSY = -kFlightSpeedLimit;
  if (mY + mSY > 0) {
    mY = 0;
    mSY = 0;
  }
  mX += mSX;
  mY += mSY;
}

void clsMan::Draw() {
  if (mState != 1 || gMonstersLeft == 0) return;
  const gdi::HDC dc = platform::CurrentHost().ViewDC();

  const auto cellLeft = [](double cx) { return RoundToEven(cx * gBlockWidth + gScrollX); };
  const auto cellTop = [](double cy) { return RoundToEven(cy * gBlockHeight + gScrollY); };
  const auto fillCell = [&](double cx, double cy, std::int32_t colour) {
    const std::int32_t x = cellLeft(cx);
    const std::int32_t y = cellTop(cy);
    FillRectangleDC(dc, x, y, RoundToEven(x + gBlockWidth), RoundToEven(y + gBlockHeight), colour);
  };

  const std::int32_t px = cellLeft(Int(mX));
  const std::int32_t py = cellTop(Int(mY));
  fillCell(Int(mX), Int(mY), mRecover > 0 ? Rgb(255, 128, 255) : Rgb(255, 0, 0));

  if (mSwordLength != 0) {
    const std::int32_t v = (mSwordShowFrames + 15) * 10;
    for (std::int32_t i = 1; i <= mSwordLength; ++i) {
      fillCell(Int(mX) + i * mSwordX, Int(mY) + i * mSwordY, Rgb(v, v, 0));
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
    const std::int32_t white = Rgb(255, 255, 255);
    DrawLineDC(dc, px, py - 1, tx, RoundToEven(centreY), white, 2);
    DrawLineDC(dc, px, py - 1, tx, RoundToEven(centreY - 5), white, 2);
  }
}
