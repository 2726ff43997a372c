#include "platform/input/Joysticks.h"

#include <memory>

#include "platform/sdl/SdlJoysticks.h"

namespace platform {

namespace {
Joysticks* gInstalled = nullptr;
}  // namespace

Joysticks& CurrentJoysticks() {
  if (gInstalled) return *gInstalled;
  // Made on first use: a program that never reads a joystick never starts
  // SDL's joystick subsystem.
  static const std::unique_ptr<Joysticks> sdl = std::make_unique<SdlJoysticks>();
  return *sdl;
}

void SetJoysticks(Joysticks* joysticks) {
  gInstalled = joysticks;
}

}  // namespace platform
