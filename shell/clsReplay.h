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
//
// A replay is read from a regular file or a pipe of at most kLargestFile
// bytes, and its picture names stay inside the Monsters folders.

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/RosterEntry.h"
#include "shell/clsReplayFrames.h"

class clsReplay {
 public:
  using KeyTable = clsReplayFrames::KeyTable;

  // Stays 1: the pictures' list is optional, so older replays load.
  // Why: docs/BEHAVIOUR.md#replay-format-version
  static constexpr int kVersion = 1;
  // An evening of play is a million frames, a few MB of text; a day of
  // play with a key changed on every frame stays under 100 MB. Anything
  // larger is not a recording, and the frames it would load are bounded
  // by this too (they never take more memory than their text).
  static constexpr std::int64_t kLargestFile = std::int64_t{256} << 20;
  // The largest game screen a replay may ask for, as --window allows.
  static constexpr std::int32_t kLargestScreen = 8192;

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
  clsReplayFrames mFrames;

  // The recorded pictures that differ from the files the game would load
  // now (pPathOf gives the path of the recorded picture at a place of the
  // list, by that place and its name), by name.
  std::vector<std::string> ChangedPictures(
      const std::function<std::string(std::size_t, const std::string&)>& pPathOf) const;

  // Writes the replay atomically (a new file renamed over the old one).
  // Throws GameError with a clear text when the file cannot be written.
  void Save(const std::string& pPath) const;
  // Makes sure a recording can be saved at pPath before any play: creates
  // the file (an empty replay) or replaces it with its own bytes. Throws
  // GameError with a clear text when it cannot.
  static void CheckRecordingPath(const std::string& pPath);
  // Throws GameError with a clear text when the file cannot be read or is not
  // a replay of this version.
  void Load(const std::string& pPath);

 private:
  void Parse(const std::string& pPath, std::istream& pFile);
};
