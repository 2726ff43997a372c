/*
 * Decides where History.ini is read and written, which Monsters folders the roster uses, and where
 * settings go, from a Where built out of the program's, the data and the player's folders. Find
 * starts from AllIn on the data folder. It then keeps History.ini beside the program, keeps none,
 * or moves it to the player's data folder, collecting problems to tell the player. Use stores the
 * result in a process-wide optional that Current returns. Until Use is called, or after StopUsing,
 * Current falls back to everything in the current host's program folder.
 */
#include "base/GameFolders.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/files/DataFolder.h"
#include "platform/files/PlayerFolders.h"
#include "platform/files/Utf8Path.h"
#include "platform/host/Host.h"

namespace {

namespace fs = std::filesystem;

constexpr char kHistoryFile[] = "/History.ini";
constexpr char kMonstersFolder[] = "/Monsters";

std::optional<GameFolders> gInUse;

// The error_code overload reports a failure such as a denied permission as false instead of
// throwing.
bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(platform::PathFromUtf8(path), error);
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code error;
  // String equality is tried first; equivalent with an error_code yields false when either path
  // cannot be examined.
  return a == b || fs::equivalent(platform::PathFromUtf8(a), platform::PathFromUtf8(b), error);
}

}  // namespace

GameFolders::Where GameFolders::FromEnvironment(const std::string& programFolder,
                                                const std::string& dataFolder) {
  const platform::PlayerFolders player = platform::FindPlayerFolders();
  return Where{programFolder, dataFolder, player.data, player.settings,
               player.historyBesideWritableProgram};
}

GameFolders GameFolders::AllIn(const std::string& folder) {
  GameFolders folders;
  folders.dataFolder = folder;
  // Reading and writing the same file; Find replaces both where the rules say otherwise.
  folders.historyToRead = folder + kHistoryFile;
  folders.historyToWrite = folders.historyToRead;
  folders.monsterFolders = {folder + kMonstersFolder};
  return folders;
}

GameFolders GameFolders::Find(const Where& where) {
  const std::string& playerFolder = where.playerData;
  const std::string beside = where.programFolder + kHistoryFile;
  const bool filesBeside = SameFolder(where.dataFolder, where.programFolder);

  GameFolders folders = AllIn(where.dataFolder);
  folders.configFolder = where.playerSettings;
  // History.ini stays beside the program in three cases. The first is a writable one already
  // there. The second is game files beside a program whose folder may be written, where the
  // platform allows it. The third is game files beside the program and no player folder at all;
  // that case needs no write check.
  const bool keepBeside = (Exists(beside) && platform::MayWrite(beside)) ||
                          (filesBeside && where.historyBesideWritableProgram &&
                           platform::MayWrite(where.programFolder)) ||
                          (filesBeside && playerFolder.empty());
  if (keepBeside) {
    folders.historyToRead = beside;
    folders.historyToWrite = beside;
    // Returns before the player's Monsters folder is added, so the default one is the only one.
    return folders;
  }
  if (playerFolder.empty()) {
    // An installed game never makes files under its prefix: with nowhere of
    // the player's to keep them, this run's defeats are not kept.
    // Why: docs/BEHAVIOUR.md#folders-no-home
    folders.historyToRead = Exists(beside) ? beside : "";
    folders.historyToWrite.clear();
    folders.problems.push_back("there is no " + platform::PlayerFoldersBase() + " (" +
                               platform::NoPlayerFoldersReason() +
                               "), so the defeats of this run will not be kept");
    return folders;
  }
  folders.historyToWrite = playerFolder + kHistoryFile;
  // A History.ini the player may write is written over even where no new file
  // can be made beside it.
  const std::string why = platform::MayWrite(folders.historyToWrite)
                              ? std::string()
                              : platform::WhyCannotWriteIn(playerFolder);
  if (!why.empty()) {
    folders.problems.push_back("the defeats of this run cannot be kept in '" + playerFolder +
                               "': " + why);
  }
  // Example: no History.ini in the player's folder yet, but one beside the program. Then the one
  // beside is read and the player's path is written, so old defeats carry over on the first save.
  folders.historyToRead =
      Exists(folders.historyToWrite) || !Exists(beside) ? folders.historyToWrite : beside;
  // The player's pictures come after the default ones.
  folders.monsterFolders.push_back(playerFolder + kMonstersFolder);
  return folders;
}

GameFolders GameFolders::Current() {
  if (gInUse) return *gInUse;
  // Needs a current host, since nothing was given to Use.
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
    // Only the first folder is labelled as the default monsters; each later one is the player's
    // own.
    text += (i == 0 ? "monsters: " : "your own monsters: ") + monsterFolders[i] +
            (Exists(monsterFolders[i]) ? "" : " (not there)") + "\n";
  }
  text +=
      "History.ini read from: " +
      (historyToRead.empty() ? std::string("(none)")
                             : historyToRead + (Exists(historyToRead) ? "" : " (not there yet)")) +
      "\n";
  text += "History.ini written to: " +
          (historyToWrite.empty() ? "(nowhere: no " + platform::PlayerFoldersBase() + ")"
                                  : historyToWrite) +
          "\n";
  text += "settings: " +
          (configFolder.empty() ? "(no " + platform::PlayerFoldersBase() + ")" : configFolder) +
          "\n";
  return text;
}
