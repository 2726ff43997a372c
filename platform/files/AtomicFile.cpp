#include "platform/files/AtomicFile.h"

// The class itself is the system's (platform/posix, platform/windows); this is
// what both share.
namespace platform {

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, std::string* problem,
                           WhenNoNewFile whenNoNewFile) {
  AtomicFile file;
  if (!file.Open(path, problem, whenNoNewFile)) return false;
  file.Write(bytes);
  return file.Commit(problem);
}

}  // namespace platform
