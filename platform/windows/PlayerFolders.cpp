#include "platform/files/PlayerFolders.h"

#include "platform/windows/KnownFolder.h"

// The system's part of PlayerFolders.h: one folder in the user's roaming
// application data, for data and settings alike, as Windows games keep them.
namespace platform {

PlayerFolders FindPlayerFolders() {
  const std::string appData = windows::KnownFolder(windows::Known::kRoamingAppData);
  if (appData.empty()) return {};
  const std::string folder = appData + "/Morrowgate";
  return {folder, folder, false};
}

std::string PlayerFoldersBase() {
  return "application data folder";
}

std::string NoPlayerFoldersReason() {
  return "Windows names none for this user";
}

}  // namespace platform
