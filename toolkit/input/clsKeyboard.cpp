/*
 * Keeps the keyboard's current and previous 256-byte host states; Check shifts current into
 * previous before reading anew, so the edge tests compare two consecutive polls.
 */
#include "toolkit/input/clsKeyboard.h"

#include <cstring>

#include "platform/host/Host.h"

namespace {
constexpr std::uint8_t kDownBit = 0x80;
// Why: docs/BEHAVIOUR.md#input-any-key-to-192
constexpr int kLastKeyForAnyKey = 192;
}  // namespace

clsKeyboard::~clsKeyboard() {
  if (!platform::HasCurrentHost()) return;
  const std::uint8_t allUp[256] = {};
  platform::CurrentHost().SetKeyboardState(allUp);
}

void clsKeyboard::Initialize() {
  // With the state cleared, the first Check leaves the previous state all zero, so a key already
  // held reads as a down edge.
  std::memset(mKeyState, 0, sizeof mKeyState);
  Check();
}

void clsKeyboard::Check() {
  std::memcpy(mLastKeyState, mKeyState, sizeof mKeyState);
  platform::CurrentHost().GetKeyboardState(mKeyState);
}

bool clsKeyboard::KeyHold(std::uint8_t pKeyCode) const {
  return (mKeyState[pKeyCode] & kDownBit) != 0;
}

bool clsKeyboard::KeyDown(std::uint8_t pKeyCode) const {
  // The whole byte is compared, so a change in another bit while held also counts.
  return mKeyState[pKeyCode] != mLastKeyState[pKeyCode] && (mKeyState[pKeyCode] & kDownBit) != 0;
}

bool clsKeyboard::KeyUp(std::uint8_t pKeyCode) const {
  return mKeyState[pKeyCode] != mLastKeyState[pKeyCode] && (mKeyState[pKeyCode] & kDownBit) == 0;
}

bool clsKeyboard::AnyKey() const {
  for (int code = 0; code <= kLastKeyForAnyKey; ++code) {
    if (KeyDown(static_cast<std::uint8_t>(code))) return true;
  }
  return false;
}
