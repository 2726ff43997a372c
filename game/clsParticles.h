#pragma once
// Sparks, splinters, blood and dust: small squares that fly, fall and vanish
// below the world, kept in a fixed pool that never grows.

#include <array>
#include <cstdint>

#include "game/Particle.h"

class clsParticles {
 public:
  static constexpr std::int32_t kPoolSize = 400;

  void Initialize();
  void Add(double pX, double pY, double pSX, double pSY, double pSize, std::int32_t pColor);
  void Move();
  void Draw();

  // Slot 1 to kPoolSize, for tests and the state dump.
  const Particle& Slot(std::int32_t pIndex) const { return mPool[pIndex - 1]; }
  std::int32_t LastSlot() const { return mLastSlot; }

 private:
  std::array<Particle, kPoolSize> mPool{};
  std::int32_t mLastSlot = 0;
};
