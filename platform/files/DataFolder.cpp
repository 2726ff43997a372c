/*
 * Picks the folder of the game files by testing each candidate in turn for an images/ folder.
 */
#include "platform/files/DataFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/files/Utf8Path.h"

#ifndef MORROWGATE_INSTALLED_DATA_DIR
#define MORROWGATE_INSTALLED_DATA_DIR "/usr/local/share/morrowgate"
#endif

namespace platform {

namespace {

namespace fs = std::filesystem;

bool HoldsGameFiles(const fs::path& folder) {
  std::error_code error;
  // A folder that cannot be examined counts as no match.
  return fs::is_directory(folder / "images", error);
}

// Final slashes are dropped, but the root "/" stays as it is.
std::string WithoutFinalSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::string FindDataFolder(const std::string& programFolder) {
  if (HoldsGameFiles(PathFromUtf8(programFolder))) return WithoutFinalSlash(programFolder);
  std::error_code error;
  // weakly_canonical folds the ".." away, so the returned path is plain even when share/morrowgate
  // does not exist.
  const fs::path installed =
      fs::weakly_canonical(PathFromUtf8(programFolder) / ".." / "share" / "morrowgate", error);
  if (!error && HoldsGameFiles(installed)) return WithoutFinalSlash(Utf8FromPath(installed));
  if (HoldsGameFiles(MORROWGATE_INSTALLED_DATA_DIR)) return MORROWGATE_INSTALLED_DATA_DIR;
  return WithoutFinalSlash(programFolder);
}

}  // namespace platform
