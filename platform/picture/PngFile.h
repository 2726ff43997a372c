#pragma once
// Writing 32-bit pixels as a PNG file.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Writes width x height pixels of the form 0x00BBGGRR (the game's colour
// value), rows strideBytes apart, as a PNG file: opaque, or with black
// see-through when blackIsSeeThrough (the painted pictures' transparent
// colour, for icons). The PNG is made in memory and replaces any old file
// whole (ReplaceFileAtomically). False with a message when the file cannot be
// written; the old file is then untouched.
bool SavePixelsAsPng(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                     std::int32_t strideBytes, const std::string& path,
                     std::string* message = nullptr, bool blackIsSeeThrough = false);

// Puts a picture's bytes at path, replacing any old file whole
// (ReplaceFileAtomically). A device, a pipe or a folder at path is refused,
// never replaced. False with a message ("Can't write 'path': why").
bool WritePictureBytes(const std::string& path, std::string_view bytes, std::string* message);

}  // namespace platform
