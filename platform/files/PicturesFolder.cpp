/*
 * Builds a dated screenshot name and numbers it until no file of that name exists.
 */
#include "platform/files/PicturesFolder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/files/Utf8Path.h"

namespace platform {

std::string ScreenshotPath(const std::string& folder, int year, int month, int day, int hour,
                           int minute, int second) {
  char stem[64];
  std::snprintf(stem, sizeof stem, "Morrowgate %04d-%02d-%02d %02d.%02d.%02d", year, month, day,
                hour, minute, second);
  const std::string base = folder + "/" + stem;
  std::string path = base + ".png";
  std::error_code error;
  // A name whose check fails counts as free; the search stops at " 999", which is returned as it
  // is.
  for (int n = 2; std::filesystem::exists(PathFromUtf8(path), error) && n < 1000; ++n) {
    path = base + " " + std::to_string(n) + ".png";
  }
  return path;
}

}  // namespace platform
