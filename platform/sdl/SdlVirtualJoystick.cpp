/*
 * Plugs a joystick or gamepad that exists only inside SDL into the joystick list, and pulls it out
 * again on destruction. Both factories go through Attach, which starts the game controller
 * subsystem, attaches the device, keeps its instance id and opens it. Any failed step returns
 * null, and the destructor of the half-made object undoes only what was done. The setters write
 * through the open handle, and the device's current number is looked up from its instance id each
 * time.
 */
#include "platform/sdl/SdlVirtualJoystick.h"

#include <SDL.h>

namespace platform {

// SDL lays out a virtual gamepad's axes and buttons in the order of its own
// gamepad enumerations.
static_assert(int{SdlVirtualJoystick::kTriggerRight} == int{SDL_CONTROLLER_AXIS_TRIGGERRIGHT});
static_assert(int{SdlVirtualJoystick::kPadAxisCount} == int{SDL_CONTROLLER_AXIS_MAX});
static_assert(int{SdlVirtualJoystick::kStart} == int{SDL_CONTROLLER_BUTTON_START});
static_assert(int{SdlVirtualJoystick::kDpadRight} == int{SDL_CONTROLLER_BUTTON_DPAD_RIGHT});
static_assert(SdlVirtualJoystick::kHatLeft == SDL_HAT_LEFT &&
              SdlVirtualJoystick::kHatUp == SDL_HAT_UP);

std::unique_ptr<SdlVirtualJoystick> SdlVirtualJoystick::Joystick(int axes, int buttons, int hats) {
  return Attach(false, axes, buttons, hats);
}

std::unique_ptr<SdlVirtualJoystick> SdlVirtualJoystick::Gamepad() {
  return Attach(true, kPadAxisCount, kPadButtonCount, 0);
}

std::unique_ptr<SdlVirtualJoystick> SdlVirtualJoystick::Attach(bool gamepad, int axes, int buttons,
                                                               int hats) {
  std::unique_ptr<SdlVirtualJoystick> made(new SdlVirtualJoystick);
  // On failure `made` is destroyed with started_ still false, so the subsystem is not quit without
  // having been started.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
  // Set before attaching, so that a later failure's destructor balances this init.
  made->started_ = true;
  const int index = SDL_JoystickAttachVirtual(
      gamepad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN, axes, buttons, hats);
  if (index < 0) return nullptr;
  // The device index can change as devices come and go, but the instance id stays fixed, so Number
  // finds the device by it.
  made->instance_ = SDL_JoystickGetDeviceInstanceID(index);
  made->joystick_.reset(SDL_JoystickOpen(index));
  if (!made->joystick_) return nullptr;
  return made;
}

SdlVirtualJoystick::~SdlVirtualJoystick() {
  joystick_.reset();  // closed before the device is pulled out
  // -1 when the instance id was never set or the device is gone, and then nothing is detached.
  const std::int32_t number = Number();
  if (number >= 0) SDL_JoystickDetachVirtual(number);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::int32_t SdlVirtualJoystick::Number() const {
  if (instance_ < 0) return -1;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == instance_) return i;
  }
  return -1;
}

void SdlVirtualJoystick::SetAxis(int axis, std::int16_t value) {
  SDL_JoystickSetVirtualAxis(joystick_.get(), axis, value);
}

void SdlVirtualJoystick::SetButton(int button, bool down) {
  SDL_JoystickSetVirtualButton(joystick_.get(), button, down ? SDL_PRESSED : SDL_RELEASED);
}

void SdlVirtualJoystick::SetHat(int hat, std::uint8_t directions) {
  SDL_JoystickSetVirtualHat(joystick_.get(), hat, directions);
}

}  // namespace platform
