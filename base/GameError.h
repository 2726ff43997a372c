#pragma once
// The one error type of the game: an error number and its text. Nothing in the
// game catches it; the program shows the text and ends.

#include <cstdint>
#include <stdexcept>
#include <string>

// The first number of the range for errors of the program's own objects.
constexpr std::int32_t kObjectErrorBase = static_cast<std::int32_t>(0x80040000u);

struct GameError : std::runtime_error {
  GameError(std::int32_t errorNumber, const std::string& errorText)
      : std::runtime_error(errorText), number(errorNumber), text(errorText) {}

  std::int32_t number;
  std::string text;
};
