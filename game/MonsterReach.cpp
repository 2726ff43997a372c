/*
 * Flood-fills the area around a MonsterBody, starting from the bottom row just outside each side,
 * to find every cell the swordsman can be in. It then marks each picture cell a blade reaches from
 * a reached cell with footing or a hold. Moves follow Safe and Supported, and the queue of reached
 * cells is walked again for the strikes. The body is held by reference, so it must outlive the
 * reach.
 */
#include "game/MonsterReach.h"

#include <array>

namespace {

using Step = std::array<std::int32_t, 2>;
// Four neighbours only: moves and the red test never go diagonally.
constexpr std::array<Step, 4> kSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

}  // namespace

MonsterReach::MonsterReach(const MonsterBody& pBody)
    : mBody(pBody), mAreaWidth(pBody.Width() + 2 * kMargin) {
  // No rows below the picture: those are ground and never entered.
  const std::int32_t areaHeight = pBody.Height() + kMargin;
  mReached.assign(static_cast<std::size_t>(mAreaWidth) * static_cast<std::size_t>(areaHeight),
                  false);
  std::vector<MonsterBody::Cell> todo;
  // He comes from the ground on either side.
  for (const std::int32_t x : {-kMargin, pBody.Width() + kMargin - 1}) {
    if (mReached[Index(x, pBody.Height() - 1)]) continue;
    mReached[Index(x, pBody.Height() - 1)] = true;
    todo.push_back({x, pBody.Height() - 1});
  }
  for (std::size_t next = 0; next < todo.size(); ++next) {
    const MonsterBody::Cell c = todo[next];
    const bool supported = Supported(c[0], c[1]);
    for (const Step& d : kSteps) {
      const std::int32_t x = c[0] + d[0];
      const std::int32_t y = c[1] + d[1];
      if (!Inside(x, y) || mReached[Index(x, y)] || !Safe(x, y)) continue;
      // Up only from hold to hold; sideways off a ledge too; down always.
      const bool allowed = d[1] == 1 || (supported && (d[1] == 0 || Supported(x, y)));
      if (!allowed) continue;
      mReached[Index(x, y)] = true;
      todo.push_back({x, y});
    }
  }

  mStruck.assign(static_cast<std::size_t>(pBody.Width()) * static_cast<std::size_t>(pBody.Height()),
                 false);
  for (const MonsterBody::Cell& c : todo) {
    if (!Supported(c[0], c[1])) continue;
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
      for (std::int32_t dx = -1; dx <= 1; ++dx) {
        // With dx = dy = 0 the loop ends at once, so his own cell is not struck; cells in between
        // are not checked, so the blade passes through solid ones.
        for (std::int32_t i = 1; i <= 3 && (dx != 0 || dy != 0); ++i) {
          const std::int32_t x = c[0] + i * dx;
          const std::int32_t y = c[1] + i * dy;
          if (x < 0 || y < 0 || x >= pBody.Width() || y >= pBody.Height()) continue;
          mStruck[static_cast<std::size_t>(y) * static_cast<std::size_t>(pBody.Width()) +
                  static_cast<std::size_t>(x)] = true;
        }
      }
    }
  }
}

bool MonsterReach::Reached(std::int32_t pX, std::int32_t pY) const {
  return Inside(pX, pY) && mReached[Index(pX, pY)];
}

bool MonsterReach::Struck(std::int32_t pX, std::int32_t pY) const {
  if (pX < 0 || pY < 0 || pX >= mBody.Width() || pY >= mBody.Height()) return false;
  return mStruck[static_cast<std::size_t>(pY) * static_cast<std::size_t>(mBody.Width()) +
                 static_cast<std::size_t>(pX)];
}

bool MonsterReach::Strikes(const MonsterBody::Place& pPlace) const {
  for (const MonsterBody::Cell& c : pPlace) {
    if (Struck(c[0], c[1])) return true;
  }
  return false;
}

// Free of the monster and of the ground, and no deadly red across an edge.
bool MonsterReach::Safe(std::int32_t pX, std::int32_t pY) const {
  // ClassAt answers see-through outside the picture, so only picture cells can be deadly red.
  if (mBody.Ground(pY) || mBody.Solid(pX, pY)) return false;
  for (const Step& d : kSteps) {
    if (mBody.ClassAt(pX + d[0], pY + d[1]) == ColourClass::kDeadlyRed) return false;
  }
  return true;
}

// Standing on something solid (the ground too), or a grip cell around him.
bool MonsterReach::Supported(std::int32_t pX, std::int32_t pY) const {
  // Ground(pY + 1) gives footing on the bottom row; grips are sought in the 3 x 3 block including
  // his own cell.
  if (mBody.Ground(pY + 1) || mBody.Solid(pX, pY + 1)) return true;
  for (std::int32_t dy = -1; dy <= 1; ++dy) {
    for (std::int32_t dx = -1; dx <= 1; ++dx) {
      if (mBody.Grip(pX + dx, pY + dy)) return true;
    }
  }
  return false;
}
