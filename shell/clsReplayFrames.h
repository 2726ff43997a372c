#pragma once
// The key tables of a replay, one per frame, kept as the changes from one
// frame to the next: most frames change no key, so an evening's million
// frames take a few megabytes, not the 256 MB of their whole tables. Frames
// are added at the end and read back in order, which is all that recording
// and playing need.
//
// The changes are one byte stream: for every frame that changes a key, the
// number of frames since the last such frame and the number of changes (both
// as 7-bit variable-length numbers), then a code and a value per change, in
// code order. A frame that changes nothing takes no byte at all.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class clsReplayFrames {
 public:
  using KeyTable = std::array<std::uint8_t, 256>;

  // Where a reader stands: the next frame to hand out and its place in the
  // stream. A fresh one starts at the first frame.
  struct Position {
    std::size_t Frame = 0;
    std::size_t Byte = 0;
    std::size_t LastChanged = 0;  // the last frame that changed keys, plus one
  };

  // The names of a standard container, so that recording code reads as it
  // did when the frames were a vector of tables.
  void push_back(const KeyTable& pTable);
  std::size_t size() const { return mCount; }
  bool empty() const { return mCount == 0; }
  // The last frame's table (all keys up when there is none).
  const KeyTable& back() const { return mLast; }
  void clear();

  // Turns pTable, which must hold the table of the frame before pAt (all
  // keys up before the first), into the table of pAt's frame, and moves pAt
  // on. False, leaving both alone, when every frame has been handed out.
  bool Next(Position& pAt, KeyTable& pTable) const;

  // Calls pChange(code, value) for each key that frame pAt changes, in code
  // order, and moves pAt on; false after the last frame.
  template <typename Changes>
  bool NextChanges(Position& pAt, Changes&& pChange) const {
    if (pAt.Frame >= mCount) return false;
    std::size_t at = pAt.Byte;
    if (at < mStream.size()) {
      const std::size_t changed = pAt.LastChanged + ReadNumber(at) - 1;
      if (changed == pAt.Frame) {
        const std::size_t count = ReadNumber(at);
        for (std::size_t i = 0; i < count; ++i, at += 2) pChange(mStream[at], mStream[at + 1]);
        pAt.Byte = at;
        pAt.LastChanged = changed + 1;
      }
    }
    ++pAt.Frame;
    return true;
  }

  // Bytes held for the changes, for the memory goal's test.
  std::size_t StreamBytes() const { return mStream.size(); }

  bool operator==(const clsReplayFrames& pOther) const {
    return mCount == pOther.mCount && mStream == pOther.mStream;
  }

 private:
  void WriteNumber(std::size_t pNumber);
  std::size_t ReadNumber(std::size_t& pAt) const;

  std::vector<std::uint8_t> mStream;
  std::size_t mCount = 0;
  std::size_t mLastChanged = 0;  // as in Position
  KeyTable mLast{};
};
