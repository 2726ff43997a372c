/*
 * Converts between the game's UTF-8 and Windows' UTF-16 with a sizing call and then a filling
 * call, and on that builds the forward-slash path form and the readable text for an error code.
 */
#include "platform/windows/WideText.h"

#include <windows.h>

#include <climits>

namespace platform::windows {

bool ToWide(std::string_view text, std::wstring* wide) {
  wide->clear();
  if (text.empty()) return true;
  // The system calls take an int length, so longer text is refused. An explicit length means no
  // terminator is written or counted.
  if (text.find('\0') != std::string_view::npos || text.size() > INT_MAX) return false;
  const int size = static_cast<int>(text.size());
  const int count =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (count <= 0) return false;
  wide->resize(static_cast<std::size_t>(count));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide->data(),
                             count) == count;
}

std::string ToUtf8(std::wstring_view wide) {
  if (wide.empty() || wide.size() > INT_MAX) return {};
  const int size = static_cast<int>(wide.size());
  const int count =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (count <= 0) return {};
  std::string text(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), count, nullptr, nullptr);
  return text;
}

std::string ToGamePath(std::wstring_view wide) {
  std::string path = ToUtf8(wide);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  // "C:/" keeps its slash: "C:" alone is the drive's current folder.
  while (path.size() > 1 && path.back() == '/' && !(path.size() == 3 && path[1] == ':')) {
    path.pop_back();
  }
  return path;
}

std::string SystemMessage(unsigned long code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = length > 0 && buffer ? ToUtf8(std::wstring_view(buffer, length)) : "";
  if (buffer) LocalFree(buffer);
  // Example: "Access is denied.\r\n" loses its line end and full stop.
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  // An unknown code still reads as its number.
  if (text.empty()) text = "system error " + std::to_string(code);
  return text;
}

}  // namespace platform::windows
