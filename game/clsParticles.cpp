/*
 * Keeps a fixed pool of 400 particles, numbered from 1, with mLastSlot holding the slot used last
 * (0 before any). Add writes each new particle into the next slot in turn, wrapping from 400 back
 * to 1. Move makes every live particle fall and clears it once it drops below the world. Draw
 * paints each live particle as a filled rectangle in view pixels, using the block size and the
 * current scroll.
 */
#include "game/clsParticles.h"

#include "base/Numbers.h"
#include "base/Random.h"
#include "game/modGlobals.h"
#include "platform/host/Host.h"
#include "toolkit/graphics/modGraphic.h"

namespace {
constexpr double kPassOverChance = 0.25;
constexpr double kVanishBelowY = 300;
}  // namespace

void clsParticles::Initialize() {
  mPool.fill(Particle{});
  mLastSlot = 0;
}

void clsParticles::Add(double pX, double pY, double pSX, double pSY, double pSize,
                       std::int32_t pColor) {
  // Takes the slot after the last one used, e.g. a mLastSlot of 400 gives 401, which wraps to 1.
  std::int32_t slot = mLastSlot + 1;
  if (slot > kPoolSize) slot = 1;
  // A live slot is passed over now and then, so old particles are not always
  // the first to go; a free slot is always taken.
  // Why: docs/BEHAVIOUR.md#world-particle-slots
  while (Rnd() < kPassOverChance && mPool[slot - 1].Alive) {
    slot += 1;
    if (slot > kPoolSize) slot = 1;
  }
  mLastSlot = slot;
  // The new particle overwrites the slot whether or not the loop ended on a live one.
  mPool[slot - 1] = Particle{true, pX, pY, pSX, pSY, pSize, pColor};
}

void clsParticles::Move() {
  for (Particle& p : mPool) {
    if (!p.Alive) continue;
    p.SY += gGravity;
    p.X += p.SX;
    p.Y += p.SY;
    if (p.Y > kVanishBelowY) p.Alive = false;
  }
}

void clsParticles::Draw() {
  const gdi::HDC dc = platform::CurrentHost().ViewDC();
  for (const Particle& p : mPool) {
    if (!p.Alive) continue;
    // A particle is centred on its position: Size 5 at X 10 gives h 2, so with a block width of 3
    // the left edge is at 24 and the right at 39, before scroll.
    const double h = Int(p.Size / 2);
    const double x = RoundToEven((p.X - h) * gBlockWidth + gScrollX);
    const double y = RoundToEven((p.Y - h) * gBlockHeight + gScrollY);
    FillRectangleDC(dc, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                    RoundToEven(gBlockWidth * p.Size + x), RoundToEven(gBlockHeight * p.Size + y),
                    p.Color);
  }
}
