#include "platform/files/PlayerFolders.h"

#include <cstdlib>

#include "platform/files/HomeFolder.h"

// The system's part of PlayerFolders.h: the XDG base folders.
namespace platform {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A base folder from $XDG_..., or else from the home folder. The XDG rules
// ignore a relative path in those variables.
std::string GameFolderIn(const std::string& xdg, const std::string& home, const char* underHome) {
  if (!xdg.empty() && xdg.front() == '/') return xdg + "/morrowgate";
  if (!home.empty()) return home + underHome + "/morrowgate";
  return {};
}

}  // namespace

PlayerFolders FindPlayerFolders() {
  std::string home = Environment("HOME");
  // A session without HOME (a service, `env -i`) still belongs to a user
  // whose home folder the system knows.
  if (home.empty()) home = HomeFromPasswordDatabase();
  return {GameFolderIn(Environment("XDG_DATA_HOME"), home, "/.local/share"),
          GameFolderIn(Environment("XDG_CONFIG_HOME"), home, "/.config")};
}

std::string PlayerFoldersBase() {
  return "home folder";
}

std::string NoPlayerFoldersReason() {
  return "HOME is not set, and the system names none for this user";
}

}  // namespace platform
