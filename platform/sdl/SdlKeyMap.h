#pragma once
// SDL key events in the game's virtual-key codes (Escape 27, Space 32, arrows
// 37 to 40, letters 65 to 90, ...). Plain ints, so that callers need no SDL.

#include <cstdint>

namespace platform {

// The virtual-key code of an SDL keycode, 0 when the game has none for it.
// Letter and digit keys follow the keyboard layout like the keycode does;
// when the layout gives them no Latin letter or digit (a Cyrillic layout,
// the digit row of a French one), the key's position (scancode) decides.
std::uint8_t VirtualKeyFromSdl(std::int32_t keycode, std::int32_t scancode);

}  // namespace platform
