#pragma once
// A once-per-frame snapshot of the keyboard with edge detection: every reader
// of a frame sees the same key press as a down edge in exactly one frame.

#include <cstdint>

class clsKeyboard {
 public:
  clsKeyboard() = default;
  // Leaves every key up with no toggle bits, as the program found it.
  ~clsKeyboard();
  clsKeyboard(const clsKeyboard&) = delete;
  clsKeyboard& operator=(const clsKeyboard&) = delete;

  void Initialize();
  void Check();

  bool KeyHold(std::uint8_t pKeyCode) const;
  bool KeyDown(std::uint8_t pKeyCode) const;
  bool KeyUp(std::uint8_t pKeyCode) const;
  bool AnyKey() const;

 private:
  std::uint8_t mKeyState[256] = {};
  std::uint8_t mLastKeyState[256] = {};
};
