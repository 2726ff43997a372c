#include "platform/input/PadKeys.h"

#include <cmath>
#include <numbers>

#include "platform/input/VirtualKeys.h"
#include "platform/time/TickMath.h"

namespace platform {

namespace {

constexpr double kFullThrow = 32767.0;
// Off the stick's axis by less than 67.5 degrees presses that direction, so
// the eight directions each get a slice of 45 degrees.
const double kDiagonalShare = std::sin(std::numbers::pi / 8);

}  // namespace

void PadKeys::Set(std::uint8_t code, bool down, KeyTable& keys) {
  // The table lets go of everything when the window loses the focus or the
  // game pauses: a key the pad still holds then goes down again.
  if (held_[code] == down && (!down || keys.Holds(code, KeyTable::Source::Pad))) return;
  held_[code] = down;
  if (down) {
    keys.Press(code, false, KeyTable::Source::Pad);
  } else {
    keys.Release(code, KeyTable::Source::Pad);
  }
}

bool PadKeys::Update(const PadState& pad, std::int32_t nowMs, KeyTable& keys) {
  bool left = pad.dpadLeft && !pad.dpadRight;
  bool right = pad.dpadRight && !pad.dpadLeft;
  bool up = pad.dpadUp && !pad.dpadDown;
  bool down = pad.dpadDown && !pad.dpadUp;
  const double x = pad.leftX / kFullThrow;
  const double y = pad.leftY / kFullThrow;
  const double throw_ = std::hypot(x, y);
  if (throw_ > kDeadZone) {
    left = left || x < -kDiagonalShare * throw_;
    right = right || x > kDiagonalShare * throw_;
    up = up || y < -kDiagonalShare * throw_;
    down = down || y > kDiagonalShare * throw_;
  }
  Set(vk::kLeft, left, keys);
  Set(vk::kRight, right, keys);
  Set(vk::kUp, up, keys);
  Set(vk::kDown, down, keys);
  Set(vk::kSpace, pad.a, keys);
  Set(vk::kX, pad.x, keys);
  Set(vk::kZ, pad.b || pad.rightTrigger > kFullThrow / 2, keys);

  // The clock wraps: compare by the wrapped difference.
  const auto waited = WrapSub(nowMs, armedAt_);
  // Back ends the game only when pressed again within the wait: a stray touch
  // never ends a fight. Why: docs/BEHAVIOUR.md#input-back-needs-confirming
  if (armed_ && waited > kConfirmMs) armed_ = false;
  if (pad.back && !lastBack_) {
    if (armed_) {
      armed_ = false;
      Set(vk::kEscape, true, keys);
    } else {
      armed_ = true;
      armedAt_ = nowMs;
    }
  }
  if (!pad.back) Set(vk::kEscape, false, keys);
  lastBack_ = pad.back;

  const bool pause = pad.start && !lastStart_;
  lastStart_ = pad.start;
  return pause;
}

void PadKeys::ReleaseAll(KeyTable& keys) {
  for (int code = 0; code < 256; ++code) Set(static_cast<std::uint8_t>(code), false, keys);
  lastBack_ = false;
  lastStart_ = false;
  armed_ = false;
}

}  // namespace platform
