#pragma once
// One game controller: two analogue sticks, a direction pad and eight buttons
// with edges per poll, and a mode in which the controller moves and clicks the
// mouse pointer. Initialize once, then Check once per frame before reading.
// An object whose opening failed is dead for good: it answers False to every
// question and does nothing.

#include <cstdint>

#include "platform/input/Joysticks.h"

class clsJoystick {
 public:
  static constexpr std::int32_t kButtonCount = 101;  // indices 0 to 100; only 0 to 7 are ever set

  clsJoystick() = default;
  clsJoystick(const clsJoystick&) = delete;
  clsJoystick& operator=(const clsJoystick&) = delete;

  bool Initialize(std::int32_t pNumber);
  void Check();

  bool AnyKey() const;
  // Buttons outside 0 to 100 are never down.
  bool ButtonHold(std::int32_t pButton) const;
  bool ButtonDown(std::int32_t pButton) const;
  bool ButtonUp(std::int32_t pButton) const;
  void JoystickMouse();

  bool Dead() const { return mDead; }
  std::int32_t Number() const { return mNumber; }
  void Number(std::int32_t pNumber) { mNumber = pNumber; }
  bool J1Enabled() const { return mJ1Enabled; }
  double J1X() const { return mJ1X; }
  double J1Y() const { return mJ1Y; }
  bool J2Enabled() const { return mJ2Enabled; }
  double J2X() const { return mJ2X; }
  double J2Y() const { return mJ2Y; }
  bool PadEnabled() const { return mPadEnabled; }
  double PadX() const { return mPadX; }
  double PadY() const { return mPadY; }

 private:
  bool Button(const bool (&table)[kButtonCount], std::int32_t pButton) const;

  bool mDead = false;
  std::int32_t mNumber = 0;
  bool mJ1Enabled = false;
  double mJ1X = 0;
  double mJ1Y = 0;
  bool mJ2Enabled = false;
  double mJ2X = 0;
  double mJ2Y = 0;
  bool mPadEnabled = false;
  double mPadX = 0;
  double mPadY = 0;

  platform::JoystickCaps mCaps;
  platform::JoystickPosition mInfo;
  bool mButtons[kButtonCount] = {};
  bool mLastButtons[kButtonCount] = {};
  double J1DeadZone = 0;
  double J2DeadZone = 0;
};
