#include "platform/files/PicturesFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/files/RegularFile.h"

// The system's part of PicturesFolder.h: the desktop's pictures folder, as
// the XDG user folders name it.
namespace platform {

namespace {

// A few lines of folder names; anything larger is no such file.
constexpr std::int64_t kMostUserDirsBytes = 64 * 1024;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: a quoted path that
// is absolute or starts with $HOME. Empty when the file has none.
std::string PicturesEntry(const std::filesystem::path& file, const std::string& home) {
  // Read through RegularFile: a pipe or a device put in its place must not
  // hold up a screenshot.
  std::string text;
  if (!RegularFile::ReadAll(file.string(), kMostUserDirsBytes, text, nullptr)) return {};
  std::istringstream in(text);
  std::string line;
  std::string found;
  constexpr char kKey[] = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, sizeof kKey - 1, kKey) != 0) continue;
    std::string value = line.substr(start + sizeof kKey - 1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
      value.pop_back();
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      if (home.empty()) continue;
      value = home + value.substr(5);
    } else if (value.empty() || value.front() != '/') {
      continue;
    }
    found = value;  // the last entry wins, as when the file is sourced
  }
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  return found;
}

}  // namespace

std::string PicturesFolder() {
  const std::string home = Environment("HOME");
  std::string config = Environment("XDG_CONFIG_HOME");
  if (config.empty() || config.front() != '/') config = home.empty() ? "" : home + "/.config";
  if (!config.empty()) {
    const std::string entry = PicturesEntry(std::filesystem::path(config) / "user-dirs.dirs", home);
    if (!entry.empty()) return entry;
  }
  if (home.empty()) return {};
  std::error_code error;
  if (std::filesystem::is_directory(home + "/Pictures", error)) return home + "/Pictures";
  return home;
}

}  // namespace platform
