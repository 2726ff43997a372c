/*
 * Uses the control a test installed, otherwise one SDL binding made on first use; installing null
 * goes back to it.
 */
#include "platform/input/MouseControl.h"

#include <memory>

#include "platform/sdl/SdlMouseControl.h"

namespace platform {

namespace {
MouseControl* gInstalled = nullptr;
}  // namespace

MouseControl& CurrentMouseControl() {
  if (gInstalled) return *gInstalled;
  static const std::unique_ptr<MouseControl> sdl = std::make_unique<SdlMouseControl>();
  return *sdl;
}

void SetMouseControl(MouseControl* control) {
  gInstalled = control;
}

}  // namespace platform
