#pragma once
// The game keeps every path and message as UTF-8; Windows takes and gives
// UTF-16. Each call of the system converts at its edge with these.

#include <string>
#include <string_view>

namespace platform::windows {

// The UTF-16 form of text, false when it is not UTF-8 or holds a NUL (no file
// name can hold one, and the system would read only the part before it).
bool ToWide(std::string_view text, std::wstring* wide);
// The UTF-8 form of wide text; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::wstring_view wide);
// A path the system gave, as the game writes paths: UTF-8 with forward slashes
// (which every call of the system takes too), without a final one.
std::string ToGamePath(std::wstring_view wide);
// The system's own text for an error code, without the final full stop, as
// people read it in the game's messages ("Access is denied").
std::string SystemMessage(unsigned long code);

// The reason given when a path is not UTF-8.
inline constexpr const char* kNotUtf8 = "the name is not valid UTF-8";

}  // namespace platform::windows
