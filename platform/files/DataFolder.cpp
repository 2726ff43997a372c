#include "platform/files/DataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef MORROWGATE_INSTALLED_DATA_DIR
#define MORROWGATE_INSTALLED_DATA_DIR "/usr/local/share/morrowgate"
#endif

namespace platform {

namespace {

namespace fs = std::filesystem;

bool HoldsGameFiles(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder / "images", error);
}

std::string WithoutFinalSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::string ExecutableFolder() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return WithoutFinalSlash(fs::current_path(error).string());
  return WithoutFinalSlash(exe.parent_path().string());
}

std::string FindDataFolder(const std::string& programFolder) {
  if (HoldsGameFiles(programFolder)) return WithoutFinalSlash(programFolder);
  std::error_code error;
  const fs::path installed =
      fs::weakly_canonical(fs::path(programFolder) / ".." / "share" / "morrowgate", error);
  if (!error && HoldsGameFiles(installed)) return WithoutFinalSlash(installed.string());
  if (HoldsGameFiles(MORROWGATE_INSTALLED_DATA_DIR)) return MORROWGATE_INSTALLED_DATA_DIR;
  return WithoutFinalSlash(programFolder);
}

bool MayWrite(const std::string& path) {
  return ::access(path.c_str(), W_OK) == 0;
}

std::string WhyCannotWriteIn(const std::string& folder) {
  // The nearest folder that is there: the rest is made inside it.
  fs::path there = folder;
  struct stat status {};
  while (::stat(there.c_str(), &status) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      return "'" + there.string() + "' cannot be reached (" + std::strerror(errno) + ")";
    }
    if (!there.has_relative_path()) break;
    there = there.parent_path();
  }
  if (!S_ISDIR(status.st_mode)) return "'" + there.string() + "' is not a folder";
  if (::access(there.c_str(), W_OK | X_OK) != 0) {
    return "'" + there.string() + "' may not be written (" + std::strerror(errno) + ")";
  }
  return {};
}

}  // namespace platform
