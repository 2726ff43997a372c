#include "platform/files/PicturesFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: a quoted path that
// is absolute or starts with $HOME. Empty when the file has none.
std::string PicturesEntry(const std::filesystem::path& file, const std::string& home) {
  std::ifstream in(file);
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

std::string ScreenshotPath(const std::string& folder, int year, int month, int day, int hour,
                           int minute, int second) {
  char stem[64];
  std::snprintf(stem, sizeof stem, "Morrowgate %04d-%02d-%02d %02d.%02d.%02d", year, month, day,
                hour, minute, second);
  const std::string base = folder + "/" + stem;
  std::string path = base + ".png";
  std::error_code error;
  for (int n = 2; std::filesystem::exists(path, error) && n < 1000; ++n) {
    path = base + " " + std::to_string(n) + ".png";
  }
  return path;
}

}  // namespace platform
