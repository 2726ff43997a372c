#pragma once
// A recorded game: everything a run depends on besides the pictures, namely
// the random seed, the screen size, the roster as it stood at start-up and
// the key table of every frame. Playing it back gives the same game.
//
// The file is text: a version line, the header, then one line per key-table
// read listing only the keys whose byte changed ("code=byte" in hex).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/RosterEntry.h"

class clsReplay {
 public:
  using KeyTable = std::array<std::uint8_t, 256>;

  static constexpr int kVersion = 1;

  std::uint64_t mSeed = 0;
  std::int32_t mScreenWidth = 0;
  std::int32_t mScreenHeight = 0;
  std::vector<RosterEntry> mRoster;
  bool mReadmeShown = false;
  std::vector<KeyTable> mFrames;

  // Throws GameError with a clear text when the file cannot be written.
  void Save(const std::string& pPath) const;
  // Throws GameError with a clear text when the file cannot be read or is not
  // a replay of this version.
  void Load(const std::string& pPath);
};
