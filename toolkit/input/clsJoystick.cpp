#include "toolkit/input/clsJoystick.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/Numbers.h"
#include "platform/input/MouseControl.h"

namespace {

constexpr double kDeadZone = 0.25;
constexpr double kDiagonal = 0.7071067811865476;
// Z beyond its middle either way stands for two more buttons (a pad's triggers).
constexpr std::uint32_t kZMiddle = 32767;
constexpr double kMousePixelsPerFrame = 5;

// Which bit of the button word each button index reads (indices 6 and 7 come
// from Z).
constexpr std::uint32_t kButtonBits[] = {8, 1, 2, 4, 64, 128};

struct PadDirection {
  std::uint32_t pov;
  double x;
  double y;
};
constexpr PadDirection kPadDirections[] = {
    {0, 0, -1},    {4500, kDiagonal, -kDiagonal},  {9000, 1, 0},   {13500, kDiagonal, kDiagonal},
    {18000, 0, 1}, {22500, -kDiagonal, kDiagonal}, {27000, -1, 0}, {31500, -kDiagonal, -kDiagonal},
};

// An axis read 0 to its maximum, as -1 to 1. A device that claims a maximum
// of 0 reads as centred. Why: docs/BEHAVIOUR.md#input-joystick-edges
double Scaled(std::uint32_t position, std::uint32_t maximum) {
  if (maximum == 0) return 0;
  return static_cast<double>(position) / maximum * 2 - 1;
}

void ApplyDeadZone(double& x, double& y, double deadZone) {
  if (std::sqrt(x * x + y * y) < deadZone) {
    x = 0;
    y = 0;
  }
}

// A coordinate moved by a step, kept in range whatever a broken device reports.
std::int32_t Moved(std::int32_t coordinate, std::int32_t step) {
  const std::int64_t moved = static_cast<std::int64_t>(coordinate) + step;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      moved, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// An object whose opening failed stays dead: False to everything for good.
// Why: docs/BEHAVIOUR.md#input-joystick-edges
bool clsJoystick::Initialize(std::int32_t pNumber) {
  if (mDead) return false;
  mDead = true;
  mNumber = pNumber;
  if (!platform::CurrentJoysticks().Capabilities(mNumber, mCaps)) return false;

  mDead = false;
  Check();
  mJ1Enabled = true;
  J1DeadZone = kDeadZone;
  mJ1X = mJ1Y = 0;
  mJ2Enabled = mCaps.hasR && mCaps.hasU;
  J2DeadZone = kDeadZone;
  mJ2X = mJ2Y = 0;
  mPadEnabled = mCaps.hasPov;
  mPadX = mPadY = 0;
  Check();
  return true;
}

void clsJoystick::Check() {
  if (mDead) return;
  std::memcpy(mLastButtons, mButtons, sizeof mButtons);
  // A failed poll leaves the last good values in place.
  platform::CurrentJoysticks().Poll(mNumber, mInfo);

  for (std::size_t i = 0; i < std::size(kButtonBits); ++i) {
    mButtons[i] = (mInfo.buttons & kButtonBits[i]) != 0;
  }
  mButtons[6] = mInfo.z > kZMiddle;
  mButtons[7] = mInfo.z < kZMiddle;

  if (mJ1Enabled) {
    mJ1X = Scaled(mInfo.x, mCaps.xMax);
    mJ1Y = Scaled(mInfo.y, mCaps.yMax);
    ApplyDeadZone(mJ1X, mJ1Y, J1DeadZone);
  }
  if (mJ2Enabled) {
    mJ2X = Scaled(mInfo.u, mCaps.uMax);
    mJ2Y = Scaled(mInfo.r, mCaps.rMax);
    ApplyDeadZone(mJ2X, mJ2Y, J2DeadZone);
  }
  if (mPadEnabled) {
    mPadX = mPadY = 0;
    for (const PadDirection& direction : kPadDirections) {
      if (direction.pov == mInfo.pov) {
        mPadX = direction.x;
        mPadY = direction.y;
        break;
      }
    }
  }
}

bool clsJoystick::AnyKey() const {
  return !mDead && static_cast<std::int32_t>(mInfo.buttons) > 0;
}

bool clsJoystick::Button(const bool (&table)[kButtonCount], std::int32_t pButton) const {
  return pButton >= 0 && pButton < kButtonCount && table[pButton];
}

bool clsJoystick::ButtonHold(std::int32_t pButton) const {
  return !mDead && Button(mButtons, pButton);
}

bool clsJoystick::ButtonDown(std::int32_t pButton) const {
  return !mDead && !Button(mLastButtons, pButton) && Button(mButtons, pButton);
}

bool clsJoystick::ButtonUp(std::int32_t pButton) const {
  return !mDead && !Button(mButtons, pButton) && Button(mLastButtons, pButton);
}

void clsJoystick::JoystickMouse() {
  if (mDead) return;
  const std::int32_t dx = RoundToEven((mJ2X + mJ1X + mPadX) * kMousePixelsPerFrame);
  const std::int32_t dy = RoundToEven((mJ2Y + mJ1Y + mPadY) * kMousePixelsPerFrame);
  platform::MouseControl& mouse = platform::CurrentMouseControl();
  if (dx != 0 || dy != 0) {
    const platform::ScreenPoint at = mouse.CursorPos();
    mouse.SetCursorPos(Moved(at.x, dx), Moved(at.y, dy));
  }
  // Releasing the eighth or the first button clicks where the pointer is.
  if (ButtonUp(5) || ButtonUp(1)) {
    mouse.PressLeftButton();
    mouse.ReleaseLeftButton();
  }
}
