#include "base/GameFolders.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/DataFolder.h"
#include "platform/Host.h"

namespace {

namespace fs = std::filesystem;

constexpr char kHistoryFile[] = "/History.ini";
constexpr char kMonstersFolder[] = "/Monsters";
constexpr char kGameFolderName[] = "/morrowgate";

std::optional<GameFolders> gInUse;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A base folder from $XDG_..., or else from $HOME. The XDG rules ignore a
// relative path in those variables.
std::string BaseFolder(const std::string& xdg, const std::string& home, const char* underHome) {
  if (!xdg.empty() && xdg.front() == '/') return xdg;
  if (!home.empty()) return home + underHome;
  return {};
}

bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(path, error);
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code error;
  return a == b || fs::equivalent(a, b, error);
}

}  // namespace

GameFolders::Where GameFolders::FromEnvironment(const std::string& programFolder,
                                                const std::string& dataFolder) {
  return Where{programFolder, dataFolder, Environment("XDG_DATA_HOME"),
               Environment("XDG_CONFIG_HOME"), Environment("HOME")};
}

GameFolders GameFolders::AllIn(const std::string& folder) {
  GameFolders folders;
  folders.dataFolder = folder;
  folders.historyToRead = folder + kHistoryFile;
  folders.historyToWrite = folders.historyToRead;
  folders.monsterFolders = {folder + kMonstersFolder};
  return folders;
}

GameFolders GameFolders::Find(const Where& where) {
  const std::string dataHome = BaseFolder(where.xdgDataHome, where.home, "/.local/share");
  const std::string configHome = BaseFolder(where.xdgConfigHome, where.home, "/.config");
  const std::string playerFolder = dataHome.empty() ? "" : dataHome + kGameFolderName;
  const std::string beside = where.programFolder + kHistoryFile;
  const bool filesBeside = SameFolder(where.dataFolder, where.programFolder);

  GameFolders folders = AllIn(where.dataFolder);
  folders.configFolder = configHome.empty() ? "" : configHome + kGameFolderName;
  const bool keepBeside = (Exists(beside) && platform::MayWrite(beside)) ||
                          (filesBeside && platform::MayWrite(where.programFolder)) ||
                          playerFolder.empty();
  if (keepBeside) {
    folders.historyToRead = beside;
    folders.historyToWrite = beside;
    return folders;
  }
  folders.historyToWrite = playerFolder + kHistoryFile;
  folders.historyToRead =
      Exists(folders.historyToWrite) || !Exists(beside) ? folders.historyToWrite : beside;
  folders.monsterFolders.push_back(playerFolder + kMonstersFolder);
  return folders;
}

GameFolders GameFolders::Current() {
  if (gInUse) return *gInUse;
  return AllIn(platform::CurrentHost().ProgramFolder());
}

void GameFolders::Use(const GameFolders& folders) {
  gInUse = folders;
}

void GameFolders::StopUsing() {
  gInUse.reset();
}

std::string GameFolders::Describe() const {
  std::string text = "game files (images, fonts): " + dataFolder + "\n";
  for (std::size_t i = 0; i < monsterFolders.size(); ++i) {
    text += (i == 0 ? "monsters: " : "your own monsters: ") + monsterFolders[i] +
            (Exists(monsterFolders[i]) ? "" : " (not there)") + "\n";
  }
  text += "History.ini read from: " + historyToRead +
          (Exists(historyToRead) ? "" : " (not there yet)") + "\n";
  text += "History.ini written to: " + historyToWrite + "\n";
  text +=
      "settings: " + (configFolder.empty() ? std::string("(no home folder)") : configFolder) + "\n";
  return text;
}
