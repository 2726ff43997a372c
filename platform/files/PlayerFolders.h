#pragma once
// Where the player's own files go. On Linux the XDG base folders: data
// (History.ini, the player's Monsters/) in $XDG_DATA_HOME/morrowgate, else
// ~/.local/share/morrowgate; settings in $XDG_CONFIG_HOME/morrowgate, else
// ~/.config/morrowgate. On Windows both in %APPDATA%/Morrowgate, the user's
// roaming application data, which follows the player from machine to machine.

#include <string>

namespace platform {

struct PlayerFolders {
  std::string data;      // History.ini and the player's Monsters/
  std::string settings;  // settings.ini, keys.ini
  // Whether a program whose game files sit beside it (a build folder, an
  // unpacked copy) keeps History.ini there too while it may write there, as
  // Linux builds always have. A Windows program keeps the player's files in
  // the player's folder wherever it was unpacked, as Windows programs do.
  bool historyBesideWritableProgram = true;
};

// The player's folders for this process's user; each "" when the system names
// no folder of the user's to put it under.
PlayerFolders FindPlayerFolders();

// What the player's folders are found under, for people: "home folder".
std::string PlayerFoldersBase();
// Why there is none when FindPlayerFolders names no folder, in the system's
// own terms: "HOME is not set, and the system names none for this user".
std::string NoPlayerFoldersReason();

}  // namespace platform
