#pragma once
// Control of the mouse pointer for input devices that stand in for the mouse:
// read and set the pointer on the screen, press and release the left button at
// it. The SDL binding serves unless a test installs another.

#include <cstdint>

#include "platform/host/Host.h"

namespace platform {

class MouseControl {
 public:
  virtual ~MouseControl() = default;
  // Screen coordinates.
  virtual ScreenPoint CursorPos() = 0;
  virtual void SetCursorPos(std::int32_t x, std::int32_t y) = 0;
  // The program receives them as if the player had used the mouse.
  virtual void PressLeftButton() = 0;
  virtual void ReleaseLeftButton() = 0;
};

MouseControl& CurrentMouseControl();
// For tests: the mouse control to use from now on; null goes back to SDL's.
void SetMouseControl(MouseControl* control);

}  // namespace platform
