#include "platform/windows/KnownFolder.h"

#include <windows.h>
// These need the types that windows.h declares.
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/windows/WideText.h"

namespace platform::windows {

std::string KnownFolder(Known which) {
  const KNOWNFOLDERID& id = which == Known::kPictures         ? FOLDERID_Pictures
                            : which == Known::kProfile        ? FOLDERID_Profile
                            : which == Known::kRoamingAppData ? FOLDERID_RoamingAppData
                                                              : FOLDERID_LocalAppData;
  wchar_t* path = nullptr;
  std::string folder;
  // KF_FLAG_DONT_VERIFY: a folder that is not there yet is still named, as
  // on other systems; whoever writes there makes it.
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path) {
    folder = ToGamePath(path);
  }
  CoTaskMemFree(path);  // even on failure; null is allowed
  return folder;
}

}  // namespace platform::windows
