/*
 * Converts between UTF-8 text and std::filesystem paths by way of char8_t strings, and turns any
 * exception from the conversion into an empty path or empty text.
 */
#include "platform/files/Utf8Path.h"

#include <exception>

namespace platform {

std::filesystem::path PathFromUtf8(std::string_view text) {
  try {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
  } catch (const std::exception&) {
    return {};
  }
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  try {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace platform
