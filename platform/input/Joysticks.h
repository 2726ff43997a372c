#pragma once
// The platform's joystick interface as the toolkit's joystick reader sees it:
// controllers by number (0 is the first), what each one has, and a poll of its
// axes, buttons and hat. The SDL binding serves unless a test installs another.

#include <cstdint>

namespace platform {

struct JoystickCaps {
  // Every axis reads 0 to its maximum, at rest in the middle.
  std::uint32_t xMax = 0;
  std::uint32_t yMax = 0;
  std::uint32_t zMax = 0;
  std::uint32_t rMax = 0;
  std::uint32_t uMax = 0;
  bool hasZ = false;
  bool hasR = false;
  bool hasU = false;
  bool hasPov = false;  // a point-of-view hat
};

// The hat at rest; pressed, it reads hundredths of a degree clockwise from up.
inline constexpr std::uint32_t kPovCentred = 0xFFFF;

struct JoystickPosition {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t z = 0;
  std::uint32_t r = 0;
  std::uint32_t u = 0;
  std::uint32_t buttons = 0;  // bit n set while button n + 1 is down
  std::uint32_t pov = kPovCentred;
};

class Joysticks {
 public:
  virtual ~Joysticks() = default;
  // False when there is no controller with that number.
  virtual bool Capabilities(std::int32_t number, JoystickCaps& caps) = 0;
  // False, leaving the position as it was, when the controller can't be read.
  virtual bool Poll(std::int32_t number, JoystickPosition& position) = 0;
};

Joysticks& CurrentJoysticks();
// For tests: the joysticks to use from now on; null goes back to SDL's.
void SetJoysticks(Joysticks* joysticks);

}  // namespace platform
