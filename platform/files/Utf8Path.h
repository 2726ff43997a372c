#pragma once
// The game keeps every path as UTF-8 text. std::filesystem takes a narrow
// string in the system's code page on Windows (MinGW's library widens it byte
// by byte), so paths go to and from std::filesystem through these, by way of
// char8_t, which every system reads as UTF-8. On Linux they copy the bytes as
// they are, UTF-8 or not, as the file system keeps them.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The path that UTF-8 text names. Text the system cannot take as a name (not
// UTF-8, on Windows) gives an empty path, which names no file: every call on
// it fails with an error.
std::filesystem::path PathFromUtf8(std::string_view text);

// A path as UTF-8 text; "" for a name that has no UTF-8 spelling (a Windows
// name holding half of a UTF-16 pair).
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace platform
