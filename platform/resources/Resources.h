#pragma once
// Bytes built into the program, found by type and number, the way a program
// file carries its resources. A file name such as "WAVE::7" names resource 7
// of type WAVE.
//
// Built in: WAVE 1, a short bright beep (a 0.2 s tone at 880 Hz, made by our
// own code the first time it is asked for).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The resource's bytes; empty when there is none. The type is found without
// regard to case. The bytes stay valid until the resource is replaced.
std::span<const std::uint8_t> FindResource(std::string_view type, std::int32_t number);

// Builds bytes into the program at run time, replacing a resource of the same
// type and number.
void AddResource(std::string_view type, std::int32_t number, std::vector<std::uint8_t> bytes);

// True when the name contains "::": the type is the text before it and the
// number the text after it, both without surrounding spaces. A number that is
// not a whole decimal number reads as 0, which names no resource.
bool SplitResourceName(std::string_view name, std::string& type, std::int32_t& number);

}  // namespace platform
