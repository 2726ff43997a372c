#pragma once
// Where a swordsman can get to on a monster standing on the ground, without
// jumping: from the ground beside it, walking on anything solid, holding on
// wherever a grip cell is next to him, climbing from hold to hold, stepping or
// dropping off either, and never into a cell beside the deadly red. From any
// cell he stands or holds on in, his blade looks three cells along each of
// the eight directions; a flesh place is in reach when it can be struck so.

#include <cstdint>
#include <vector>

#include "game/MonsterBody.h"

class MonsterReach {
 public:
  // How far beside the picture (and above it) he may go.
  static constexpr std::int32_t kMargin = 3;

  explicit MonsterReach(const MonsterBody& pBody);

  // He can get to the cell (the area around the picture included).
  bool Reached(std::int32_t pX, std::int32_t pY) const;
  // A strike from a reached cell with footing or a hold reaches this picture cell.
  bool Struck(std::int32_t pX, std::int32_t pY) const;
  // Some cell of the place can be struck.
  bool Strikes(const MonsterBody::Place& pPlace) const;

 private:
  bool Inside(std::int32_t pX, std::int32_t pY) const {
    return pX >= -kMargin && pX < mBody.Width() + kMargin && pY >= -kMargin && pY < mBody.Height();
  }
  std::size_t Index(std::int32_t pX, std::int32_t pY) const {
    return static_cast<std::size_t>(pY + kMargin) * static_cast<std::size_t>(mAreaWidth) +
           static_cast<std::size_t>(pX + kMargin);
  }
  bool Safe(std::int32_t pX, std::int32_t pY) const;
  bool Supported(std::int32_t pX, std::int32_t pY) const;

  const MonsterBody& mBody;
  std::int32_t mAreaWidth = 0;
  std::vector<bool> mReached;  // over the area, row by row from y = -kMargin
  std::vector<bool> mStruck;   // over the picture, row by row
};
