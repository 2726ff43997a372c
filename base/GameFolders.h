#pragma once
// Where the game finds its files and keeps the player's.
//
// The game files (images/, fonts/, the default Monsters/) are in the data
// folder: beside the program, or the installed <prefix>/share/morrowgate
// (platform/files/DataFolder.h). The player's own files go in the player's
// folders (platform/files/PlayerFolders.h). On Linux they follow the XDG base
// folders: History.ini and the player's own Monsters/ in
// $XDG_DATA_HOME/morrowgate (~/.local/share/morrowgate), settings in
// $XDG_CONFIG_HOME/morrowgate (~/.config/morrowgate). On Windows all of them
// are in %APPDATA%/Morrowgate.
//
// A program whose game files sit beside it (a build folder, an unpacked copy)
// keeps History.ini beside it too, as it always has, as long as it may write
// there (on Linux; a Windows program keeps it in the player's folder); and a History.ini that
// already sits beside the program is read and written there wherever the game files are, so no
// stored history is lost. When History.ini moves to the player's folder and one that cannot be
// written sits beside the program, that one is read until the first save.
// Why: docs/BEHAVIOUR.md#history-beside-the-program
//
// On Linux, without HOME the home folder is the one the system's password
// database names. An installed game with no player's folder at all (no home
// folder; on Windows no application data folder) keeps no History.ini (it
// never makes files under its prefix), and says so at start-up, as it does
// when the player's folder cannot be written.
//
// The roster lists the default monsters first, then the player's own, each
// folder in its own listing order: a new player meets the default monsters
// in the order they were made in, and pictures the player adds come after
// them. Where History.ini is kept beside the program, the default Monsters
// folder is the only one, as it always was.
// Why: docs/BEHAVIOUR.md#roster-listing-order

#include <string>
#include <vector>

class GameFolders {
 public:
  // What the folders are found from.
  struct Where {
    std::string programFolder;  // the folder of the program itself
    std::string dataFolder;     // the folder of the game files
    // The player's folders (platform::PlayerFolders), "" when there are none.
    std::string playerData;
    std::string playerSettings;
    // platform::PlayerFolders::historyBesideWritableProgram.
    bool historyBesideWritableProgram = true;
  };

  // The player's folders of this process's user, for a program in
  // programFolder whose game files are in dataFolder.
  static Where FromEnvironment(const std::string& programFolder, const std::string& dataFolder);

  // The folders for that program and environment, by the rules above.
  static GameFolders Find(const Where& where);

  // Everything in one folder: the layout of a game that runs from its build
  // folder, and of the tests' scratch folders.
  static GameFolders AllIn(const std::string& folder);

  // The folders in use: those given to Use, or else everything in the current
  // host's program folder.
  static GameFolders Current();
  static void Use(const GameFolders& folders);
  static void StopUsing();

  std::string dataFolder;
  // History.ini: the file read at start-up, and the file written at the end;
  // "" for none (an installed game without a home folder).
  std::string historyToRead;
  std::string historyToWrite;
  // The default monsters' folder first, then the player's own, if any.
  std::vector<std::string> monsterFolders;
  // Where the player's settings files go; "" when the system names no
  // player's folder.
  std::string configFolder;
  // What stands in the way of keeping the player's files, for people, told at
  // start-up: "there is no home folder ...", "... '/x' may not be written
  // (Permission denied)".
  std::vector<std::string> problems;

  // One line per folder and file, for --verbose.
  std::string Describe() const;
};
