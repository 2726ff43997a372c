#pragma once
// A controller that exists only inside SDL, for tests of the SDL joystick
// binding: plugged in when made, pulled out when destroyed. Values set on it
// are read at the next poll.

#include <cstdint>
#include <memory>

#include "platform/sdl/SdlHandles.h"

namespace platform {

class SdlVirtualJoystick {
 public:
  enum Hat : std::uint8_t { kHatUp = 1, kHatRight = 2, kHatDown = 4, kHatLeft = 8 };
  // Axes and buttons of a gamepad, by their index on the virtual device.
  enum PadAxis { kLeftX, kLeftY, kRightX, kRightY, kTriggerLeft, kTriggerRight, kPadAxisCount };
  enum PadButton {
    kA,
    kB,
    kX,
    kY,
    kBack,
    kGuide,
    kStart,
    kLeftStick,
    kRightStick,
    kLeftShoulder,
    kRightShoulder,
    kDpadUp,
    kDpadDown,
    kDpadLeft,
    kDpadRight,
    kPadButtonCount
  };

  // Null when SDL can't make one.
  static std::unique_ptr<SdlVirtualJoystick> Joystick(int axes, int buttons, int hats);
  static std::unique_ptr<SdlVirtualJoystick> Gamepad();
  ~SdlVirtualJoystick();
  SdlVirtualJoystick(const SdlVirtualJoystick&) = delete;
  SdlVirtualJoystick& operator=(const SdlVirtualJoystick&) = delete;

  // The joystick number it has now.
  std::int32_t Number() const;
  void SetAxis(int axis, std::int16_t value);
  void SetButton(int button, bool down);
  void SetHat(int hat, std::uint8_t directions);

 private:
  SdlVirtualJoystick() = default;
  static std::unique_ptr<SdlVirtualJoystick> Attach(bool gamepad, int axes, int buttons, int hats);

  bool started_ = false;
  sdl::JoystickPtr joystick_;
  std::int32_t instance_ = -1;
};

}  // namespace platform
