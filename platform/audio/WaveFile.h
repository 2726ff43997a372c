#pragma once
// Sounds made by our own code, as the bytes of a WAV file (16-bit PCM).

#include <cstdint>
#include <span>
#include <vector>

namespace platform::audio {

// A WAV file holding the interleaved samples of `channels` channels at `rate`.
std::vector<std::uint8_t> MakeWave(std::span<const std::int16_t> samples, std::int32_t channels,
                                   std::int32_t rate);

// A mono sine tone with 5 ms fades at both ends (so it starts and stops
// without a click); amplitude 0 to 1.
std::vector<std::int16_t> MakeTone(double frequency, double seconds, std::int32_t rate,
                                   double amplitude);

}  // namespace platform::audio
