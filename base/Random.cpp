/*
 * Keeps one generator state, shared by Randomize and Rnd. Randomize fills its four words from the
 * seed. Each Rnd call reads one output from the current state and then steps it, so the sequence
 * depends only on the seed and on how many calls came before.
 */
#include "base/Random.h"

namespace {

// xoshiro256** seeded through splitmix64: small, fast and identical everywhere.
// Replays store only the seed. Why: docs/BEHAVIOUR.md#replay-one-generator
std::uint64_t gState[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                           0x2545F4914F6CDD1Dull};

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

void Randomize(std::uint64_t seed) {
  for (auto& word : gState) word = SplitMix(seed);
}

double Rnd() {
  const std::uint64_t result = Rotl(gState[1] * 5, 7) * 9;
  const std::uint64_t t = gState[1] << 17;
  gState[2] ^= gState[0];
  gState[3] ^= gState[1];
  gState[1] ^= gState[2];
  gState[0] ^= gState[3];
  gState[2] ^= t;
  gState[3] = Rotl(gState[3], 45);
  // The top 53 bits of the output times 2^-53 give a double from 0 up to (2^53 - 1) / 2^53, so 1
  // itself never comes out.
  return static_cast<double>(result >> 11) * 0x1.0p-53;
}
