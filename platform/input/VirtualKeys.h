#pragma once
// The game's key codes: what the key table is indexed by, whichever device
// (keyboard or game controller) holds the key.

#include <cstdint>

namespace platform::vk {

inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kReturn = 13;
inline constexpr std::uint8_t kPause = 19;
inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kSpace = 32;
inline constexpr std::uint8_t kLeft = 37;
inline constexpr std::uint8_t kUp = 38;
inline constexpr std::uint8_t kRight = 39;
inline constexpr std::uint8_t kDown = 40;
inline constexpr std::uint8_t kDigit0 = 48;   // to 57
inline constexpr std::uint8_t kLetterA = 65;  // to 90
inline constexpr std::uint8_t kC = 67;
inline constexpr std::uint8_t kF = 70;
inline constexpr std::uint8_t kM = 77;
inline constexpr std::uint8_t kX = 88;
inline constexpr std::uint8_t kZ = 90;
inline constexpr std::uint8_t kF1 = 112;  // to F24, 135

}  // namespace platform::vk
