#include "platform/files/HomeFolder.h"

#include "platform/windows/KnownFolder.h"

namespace platform {

// Windows has no password database to ask; the user's home is the profile
// folder (C:/Users/<name>).
std::string HomeFromPasswordDatabase() {
  return windows::KnownFolder(windows::Known::kProfile);
}

}  // namespace platform
