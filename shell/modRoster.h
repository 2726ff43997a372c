#pragma once
// The monster roster and its defeat history in History.ini (where both are
// kept: shell/GameFolders.h).
//
// History.ini holds one line per picture: its bare file name, a comma, its
// defeat count, then CR LF. The reader accepts a CR or CR LF as the end of a
// line (a lone LF does not end one), skips every line without exactly one
// comma or with an empty name or count, trims spaces (not tabs) from both
// fields, reads the count as the leading decimal number rounded halves to
// even, and lets a later line for the same name (compared without regard to
// ASCII case) override an earlier one.

#include <string>

// Builds gRoster from the Monsters folder and the stored counts, and sets
// gMonstersLeft, gNameShowUntil and, when no picture is left to fight or the
// roster could not be loaded whole, the read-me notice.
void LoadRoster();

// The first picture never defeated, or "" when none is left. Either way the
// monster's name caption is shown for the next 5 seconds.
std::string NextMonsterFile();

// Counts one defeat of the first picture named pFileName; puts up the
// success notice when that was the last one left.
void RecordDefeat(const std::string& pFileName);

// Replaces History.ini with the roster's counts, atomically: a new file is
// written and renamed over the old one, so the stored file is always either
// the old or the new history. Does nothing when the last LoadRoster could not
// load the roster whole (no pictures, or an unreadable History.ini), so a
// stored history is never overwritten with one that lost its lines. Never
// throws, so the top-level error handler may call it too; a failed save shows
// an "Error:" message. True when History.ini now holds the roster.
bool SaveHistory();

// The full path of the monster picture with that bare file name, in
// whichever sub-folder of Monsters it was listed.
std::string MonsterPicturePath(const std::string& pFileName);
