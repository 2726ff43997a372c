/*
 * Stores each frame's key table as its difference from the last table stored. Push_back appends a
 * gap, a change count and the changed pairs to the stream, and NextChanges walks the stream back
 * in the same order.
 */
#include "shell/clsReplayFrames.h"

#include <cstring>

void clsReplayFrames::push_back(const KeyTable& pTable) {
  ++mCount;
  // A frame equal to the last only raises the count and adds no bytes.
  if (std::memcmp(pTable.data(), mLast.data(), pTable.size()) == 0) return;
  std::uint8_t changes[2 * 256];
  std::size_t count = 0;
  for (std::size_t code = 0; code < pTable.size(); ++code) {
    if (pTable[code] == mLast[code]) continue;
    changes[2 * count] = static_cast<std::uint8_t>(code);
    changes[2 * count + 1] = pTable[code];
    ++count;
  }
  // The gap counts from the last changing frame. If frames 1 and 4 (counting from 1) change, the
  // gaps are 1 and 3. NextChanges gets each frame's index back as LastChanged + gap - 1.
  WriteNumber(mCount - mLastChanged);
  WriteNumber(count);
  mStream.insert(mStream.end(), changes, changes + 2 * count);
  mLastChanged = mCount;
  mLast = pTable;
}

void clsReplayFrames::clear() {
  mStream.clear();
  // Releases the stream's memory, not just its contents.
  mStream.shrink_to_fit();
  mCount = 0;
  mLastChanged = 0;
  mLast = KeyTable{};
}

bool clsReplayFrames::Next(Position& pAt, KeyTable& pTable) const {
  return NextChanges(pAt,
                     [&pTable](std::uint8_t code, std::uint8_t value) { pTable[code] = value; });
}

void clsReplayFrames::WriteNumber(std::size_t pNumber) {
  // Seven bits per byte, low bits first, with 0x80 marking that more bytes follow: 300 becomes
  // 0xAC 0x02.
  while (pNumber >= 0x80) {
    mStream.push_back(static_cast<std::uint8_t>(pNumber | 0x80));
    pNumber >>= 7;
  }
  mStream.push_back(static_cast<std::uint8_t>(pNumber));
}

std::size_t clsReplayFrames::ReadNumber(std::size_t& pAt) const {
  std::size_t number = 0;
  // Stops at the end of the stream even when the last byte still has 0x80 set.
  for (int shift = 0; pAt < mStream.size(); shift += 7) {
    const std::uint8_t byte = mStream[pAt++];
    number |= static_cast<std::size_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) break;
  }
  return number;
}
