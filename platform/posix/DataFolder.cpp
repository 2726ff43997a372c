#include "platform/files/DataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

// The system's part of DataFolder.h: where the running program is, and
// whether a folder may be written.
namespace platform {

namespace fs = std::filesystem;

std::string ExecutableFolder() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  std::string folder = error ? fs::current_path(error).string() : exe.parent_path().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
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
