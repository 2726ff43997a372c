/*
 * Builds a 16-bit PCM WAV file in memory: a 44-byte RIFF header of fixed-width little-endian
 * fields, then the samples. MakeTone produces mono samples to pass to it.
 */
#include "platform/audio/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace platform::audio {

namespace {

// Byte by byte: GCC 12 at -O3 takes a range insert here for an overflow.
void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
  for (const char c : text) out.push_back(static_cast<std::uint8_t>(c));
}

// WAV numbers are little-endian whatever the machine.
void PutNumber(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> MakeWave(std::span<const std::int16_t> samples, std::int32_t channels,
                                   std::int32_t rate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutText(out, "RIFF");
  // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for the format chunk, 8
  // for the data header, then the data. One second of 44100 Hz mono gives 36 + 88200.
  PutNumber(out, 36 + dataBytes, 4);
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  PutNumber(out, 16, 4);  // size of the format chunk
  PutNumber(out, 1, 2);   // PCM
  PutNumber(out, static_cast<std::uint32_t>(channels), 2);
  PutNumber(out, static_cast<std::uint32_t>(rate), 4);
  PutNumber(out, static_cast<std::uint32_t>(rate) * blockAlign, 4);  // bytes per second
  PutNumber(out, blockAlign, 2);
  PutNumber(out, 16, 2);  // bits per sample
  PutText(out, "data");
  PutNumber(out, dataBytes, 4);
  // The cast to unsigned keeps the two's-complement bits, so -1 is written as FF FF.
  for (const std::int16_t s : samples) PutNumber(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

std::vector<std::int16_t> MakeTone(double frequency, double seconds, std::int32_t rate,
                                   double amplitude) {
  const auto frames = static_cast<std::size_t>(std::max(0.0, std::round(seconds * rate)));
  // At least one frame, so the fade never divides by zero at very low rates; at 44100 Hz it is
  // 220.5 frames.
  const double fadeFrames = std::max(1.0, 0.005 * rate);
  std::vector<std::int16_t> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    // Ramps up from 0 over the first fadeFrames and down to 0 at the last frame; the middle stays
    // at 1.
    const double fade = std::min({1.0, i / fadeFrames, (frames - 1 - i) / fadeFrames});
    const double wave = std::sin(2.0 * std::numbers::pi * frequency * i / rate);
    samples[i] = static_cast<std::int16_t>(std::lround(32767.0 * amplitude * fade * wave));
  }
  return samples;
}

}  // namespace platform::audio
