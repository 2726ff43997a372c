#pragma once
// Where the player's screenshots go: the desktop's pictures folder as
// `xdg-user-dir PICTURES` names it (XDG_PICTURES_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs), else ~/Pictures when it exists, else the
// home folder.

#include <string>

namespace platform {

// Empty when not even a home folder is known.
std::string PicturesFolder();

// A file name in folder for a screenshot taken at that local time,
// "Morrowgate 2026-12-15 13.45.10.png", with " 2", " 3"... before the
// extension when the name is taken.
std::string ScreenshotPath(const std::string& folder, int year, int month, int day, int hour,
                           int minute, int second);

}  // namespace platform
