#pragma once

#include <cstdint>

// One slot of the particle pool.
struct Particle {
  bool Alive = false;
  double X = 0;
  double Y = 0;
  double SX = 0;
  double SY = 0;
  double Size = 0;
  std::int32_t Color = 0;
};
