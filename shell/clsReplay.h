#pragma once
// A recorded game: everything a run depends on besides the pictures, namely
// the random seed, the screen size, the roster as it stood at start-up and
// the key table of every frame. Playing it back gives the same game.
//
// The file is text: a version line, the header, then one line per key-table
// read listing only the keys whose byte changed ("code=byte" in hex). The
// header may list the monster pictures with their sizes and hashes, so that
// playing against other pictures of the same names can be told; replays
// written before that record load as well.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/RosterEntry.h"

class clsReplay {
 public:
  using KeyTable = std::array<std::uint8_t, 256>;

  static constexpr int kVersion = 1;

  // What tells one picture file from another of the same name.
  struct Picture {
    std::string FileName;    // as in the roster
    std::int64_t Size = -1;  // bytes; -1 when the file could not be read
    std::uint64_t Hash = 0;  // 64-bit FNV-1a of its bytes
    bool operator==(const Picture&) const = default;
  };
  // The file at pPath, recorded under pFileName.
  static Picture ReadPicture(const std::string& pFileName, const std::string& pPath);

  std::uint64_t mSeed = 0;
  std::int32_t mScreenWidth = 0;
  std::int32_t mScreenHeight = 0;
  std::vector<RosterEntry> mRoster;
  bool mReadmeShown = false;
  // The roster's pictures as they were; empty in older replays.
  std::vector<Picture> mPictures;
  std::vector<KeyTable> mFrames;

  // The recorded pictures that differ from the files the game would load
  // now (pPathOf gives the path of a roster name), by name.
  std::vector<std::string> ChangedPictures(
      const std::function<std::string(const std::string&)>& pPathOf) const;

  // Throws GameError with a clear text when the file cannot be written.
  void Save(const std::string& pPath) const;
  // Throws GameError with a clear text when the file cannot be read or is not
  // a replay of this version.
  void Load(const std::string& pPath);
};
