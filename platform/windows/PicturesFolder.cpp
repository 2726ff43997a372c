#include "platform/files/PicturesFolder.h"

#include "platform/windows/KnownFolder.h"

// The system's part of PicturesFolder.h: the user's Pictures folder as
// Windows names it (it may have been moved, or be redirected to a server),
// else the profile folder.
namespace platform {

std::string PicturesFolder() {
  std::string folder = windows::KnownFolder(windows::Known::kPictures);
  if (folder.empty()) folder = windows::KnownFolder(windows::Known::kProfile);
  return folder;
}

}  // namespace platform
