#pragma once
// The joysticks on SDL2. A controller that SDL knows as a gamepad reads in the
// layout the toolkit expects of a pad: left stick X and Y, both triggers on Z
// (the left one raising it, the right one lowering it), right stick vertical
// on R and horizontal on U, the direction pad as the hat, and the buttons A,
// B, X, Y, LB, RB, Back, Start, the stick clicks and Guide as buttons 1 to 11.
// Any other controller reads its first five axes as X, Y, Z, R and U, its
// first hat and its first 32 buttons. Every axis reads 0 to 65534, at rest
// 32767. SDL's joystick subsystem starts with the first question and stops
// when the object goes.

#include <cstdint>
#include <vector>

#include "platform/input/Joysticks.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {

class SdlJoysticks final : public Joysticks {
 public:
  static constexpr std::uint32_t kAxisMax = 65534;
  static constexpr std::uint32_t kAxisCentre = 32767;

  SdlJoysticks() = default;
  ~SdlJoysticks() override;
  SdlJoysticks(const SdlJoysticks&) = delete;
  SdlJoysticks& operator=(const SdlJoysticks&) = delete;

  bool Capabilities(std::int32_t number, JoystickCaps& caps) override;
  bool Poll(std::int32_t number, JoystickPosition& position) override;

 private:
  struct Slot {
    sdl::GameControllerPtr controller;  // set when SDL knows it as a gamepad
    sdl::JoystickPtr plain;             // otherwise the joystick opened as such
    _SDL_Joystick* joystick = nullptr;  // the one read: the controller's own, or plain
  };

  bool Start();
  // The open controller with that number, opened again after it was
  // unplugged; null when there is none.
  Slot* Open(std::int32_t number);

  bool started_ = false;
  std::vector<Slot> slots_;  // by number
};

}  // namespace platform
