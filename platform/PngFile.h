#pragma once
// Writing 32-bit pixels as a PNG file.

#include <cstdint>
#include <string>

namespace platform {

// Writes width x height pixels of the form 0x00BBGGRR (the game's colour
// value), rows strideBytes apart, as a PNG file: opaque, or with black
// see-through when blackIsSeeThrough (the painted pictures' transparent
// colour, for icons). False with a message when the file cannot be written.
bool SavePixelsAsPng(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                     std::int32_t strideBytes, const std::string& path,
                     std::string* message = nullptr, bool blackIsSeeThrough = false);

}  // namespace platform
