#pragma once
// The monster roster and its defeat history in History.ini (where both are
// kept: base/GameFolders.h).
//
// History.ini holds one line per picture: its bare file name, a comma, its
// defeat count, then CR LF. Pictures that share their bare name (one in each
// of two sub-folders, or names that differ only in case) are written under
// their place in Monsters instead, "./sub/Ogre.gif" in the default folder and
// "own/sub/Ogre.gif" in the player's own, so that each keeps its own count.
// The reader accepts a CR, a CR LF or a lone LF as the end of a line, skips
// every line without exactly one comma or with an empty name or count, trims
// spaces (not tabs) from both fields, reads the count as the leading decimal
// number rounded halves to even (clamped to the 32-bit range), and lets a
// later line for the same name (a bare name compared without regard to ASCII
// case, a place exactly) override an earlier one. A History.ini larger than
// 16 MB, or anything but a regular file under its name, cannot be read, and is
// then never written over.
// Why each rule stays: docs/BEHAVIOUR.md#history-line-rules

#include <cstddef>
#include <string>
#include <vector>

#include "game/RosterEntry.h"

// Builds gRoster from the Monsters folder and the stored counts, and sets
// gMonstersLeft, gNameShowUntil and, when no picture is left to fight, the
// read-me notice. A file that is no picture (WhyNotAPicture) is left out, so
// that a read-me or a half-copied file beside the pictures stops no game. A History.ini that is
// there but cannot be read is left as it is: an "Error:" message says which file and why, and the
// game goes on with a fresh history.
void LoadRoster();

// Puts back a roster kept from an earlier start-up (a replay's), whatever
// History.ini says today: gMonstersLeft counts it as LoadRoster counts, and
// the read-me notice is up exactly when pReadmeShown says it was then.
// Pictures are still found in the Monsters folders by name.
void RestoreRoster(const std::vector<RosterEntry>& pRoster, bool pReadmeShown);

// The first picture never defeated, or "" when none is left. Either way the
// monster's name caption is shown for the next 5 seconds.
std::string NextMonsterFile();

// Counts one defeat of the picture named pFileName: the one NextMonsterFile
// handed out under that name, else the first whose name matches without
// regard to case and spaces around it. Puts up the success notice when that
// was the last one left; gMonstersLeft never falls below 0.
void RecordDefeat(const std::string& pFileName);

// Replaces History.ini with the roster's counts, atomically: a new file is
// written and renamed over the old one, so the stored file is always either
// the old or the new history. Does nothing when the last LoadRoster could not
// load the roster whole (no pictures, or an unreadable History.ini), so a
// stored history is never overwritten with one that lost its lines; after an
// unreadable History.ini an "Error:" message says that this run's defeats
// were not saved and why. Never throws, so the top-level error handler may
// call it too; a failed save shows an "Error:" message naming the file and
// the reason. In a folder the player may not write, a History.ini they may
// write is written over instead, flushed to the disk. True when History.ini
// now holds the roster.
bool SaveHistory();

// The full path of the monster picture with that bare file name, in
// whichever sub-folder of Monsters it was listed.
std::string MonsterPicturePath(const std::string& pFileName);

// The full path of gRoster's picture at pIndex: each of two pictures that
// share a file name has its own. A roster put back from a replay is looked up
// by name, as MonsterPicturePath does.
std::string RosterPicturePath(std::size_t pIndex);
// The full path of the picture named pFileName that stands at pIndex of the
// roster's listing, when one does: a replay's recorded pictures, in the
// roster's order, are each compared with their own file. Otherwise the first
// of that name, as MonsterPicturePath finds it.
std::string PicturePathAt(std::size_t pIndex, const std::string& pFileName);

// Why the file is no picture the game reads, judged as the picture loader
// judges it, by its signature and header ("the file is empty", "it is not a
// picture (...)", "it is not a regular file", ...); "" when it is one. A
// picture broken after its header is a picture here: building the monster
// tells what is wrong with it.
std::string WhyNotAPicture(const std::string& pPath);

// A file in a Monsters folder that is no picture, and so is no monster.
struct StrayFile {
  std::string path;
  std::string why;  // as WhyNotAPicture says it
};

// The files that the last LoadRoster left out of the roster and that no
// LoadRoster before it had named; each is named on stderr with --verbose,
// and on screen until StrayNoticeUntil.
const std::vector<StrayFile>& NewStrayFiles();
// The date-time until which the screen names NewStrayFiles.
double StrayNoticeUntil();
