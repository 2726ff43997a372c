#pragma once
// The mouse pointer on SDL2: the pointer is moved on the whole desktop, and a
// button press or release goes into the program's own event queue, where the
// window that has the pointer receives it like one from the mouse. Without an
// SDL display nothing moves and no press arrives.

#include "platform/input/MouseControl.h"

namespace platform {

class SdlMouseControl final : public MouseControl {
 public:
  ScreenPoint CursorPos() override;
  void SetCursorPos(std::int32_t x, std::int32_t y) override;
  void PressLeftButton() override { PostLeftButton(true); }
  void ReleaseLeftButton() override { PostLeftButton(false); }

 private:
  static void PostLeftButton(bool down);
};

}  // namespace platform
