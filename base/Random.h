#pragma once
// The game's one random generator: uniform doubles in [0, 1). The same seed
// gives the same sequence on every machine, so a recorded game replays exactly.

#include <cstdint>

void Randomize(std::uint64_t seed);
double Rnd();
