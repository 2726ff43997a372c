/*
 * Builds a sound in a buffer of doubles, where Tone and Noise add into a span and Tremolo,
 * Normalise and MakeLoop reshape the whole buffer. Samples converts the result to 16-bit values at
 * the end. The noise generator's state carries from one Noise call to the next, so calls made in a
 * different order give different bytes.
 */
#include "tools/SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// 5 ms, the fade at both ends of every note.
constexpr double kFade = 0.005;
constexpr double kHighestPartial = 6000;
constexpr double kTwoPi = 2 * std::numbers::pi;

}  // namespace

SoundBuffer::SoundBuffer(double seconds)
    : mSamples(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0) {}

double SoundBuffer::Gain(const Envelope& envelope, double t, double length) {
  double gain = 1;
  if (envelope.attack > 0 && t < envelope.attack) gain = t / envelope.attack;
  // The fall starts when the rise ends, from a gain of 1.
  if (envelope.decay > 0 && t > envelope.attack) {
    gain = std::exp(-(t - envelope.attack) / envelope.decay);
  }
  // The edge fade applies on top of the envelope: for a 0.1 s note at t = 0.001, t / kFade is 0.2,
  // so the gain is at most 0.2, and it reaches 0 at either end.
  return gain * std::min({1.0, t / kFade, (length - t) / kFade});
}

void SoundBuffer::Tone(double start, double length, double f0, double f1, double amplitude,
                       Shape shape, Envelope envelope, double vibratoRate, double vibratoDepth) {
  const auto first = static_cast<std::size_t>(std::lround(start * kRate));
  const auto count = static_cast<std::size_t>(std::lround(length * kRate));
  double phase = 0;  // in cycles
  // Samples that would fall past the end of the buffer are dropped, not grown into.
  for (std::size_t i = 0; i < count && first + i < mSamples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The glide is exponential, equal steps in pitch: from 220 to 440 Hz over the note, the
    // halfway point is 220 × √2 ≈ 311 Hz.
    double frequency = f0 * std::pow(f1 / f0, t / length);
    if (vibratoDepth > 0) frequency *= 1 + vibratoDepth * std::sin(kTwoPi * vibratoRate * t);
    // Phase is accumulated sample by sample rather than computed from frequency times t, so a
    // gliding or vibrating pitch stays continuous.
    phase += frequency / kRate;
    const double angle = kTwoPi * phase;
    double value = 0;
    switch (shape) {
      case Shape::Sine:
        value = std::sin(angle);
        break;
      case Shape::Triangle: {
        const double p = phase - std::floor(phase);
        // Rises from −1 to 1 over the first half cycle and falls back over the second.
        value = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        break;
      }
      case Shape::Square:
        // Odd harmonics only: at 1000 Hz that is n = 1, 3 and 5, since 7000 is past the limit.
        for (int n = 1; n * frequency < kHighestPartial; n += 2) value += std::sin(n * angle) / n;
        value *= 4 / std::numbers::pi;
        break;
      case Shape::Saw:
        for (int n = 1; n * frequency < kHighestPartial; ++n) value += std::sin(n * angle) / n;
        value *= 2 / std::numbers::pi;
        break;
    }
    mSamples[first + i] += amplitude * Gain(envelope, t, length) * value;
  }
}

double SoundBuffer::NextNoise() {
  // xorshift32: small, fast and the same everywhere.
  mNoise ^= mNoise << 13;
  mNoise ^= mNoise >> 17;
  mNoise ^= mNoise << 5;
  // Maps the 32-bit state onto −1 to just under 1.
  return mNoise / 2147483648.0 - 1.0;
}

void SoundBuffer::Noise(double start, double length, double c0, double c1, double amplitude,
                        Envelope envelope) {
  const auto first = static_cast<std::size_t>(std::lround(start * kRate));
  const auto count = static_cast<std::size_t>(std::lround(length * kRate));
  double low = 0;
  for (std::size_t i = 0; i < count && first + i < mSamples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double corner = c0 * std::pow(c1 / c0, t / length);
    // At a 1000 Hz corner, k ≈ 1 − e^−0.285 ≈ 0.25, so the filter closes a quarter of the gap to
    // each new noise value.
    const double k = 1 - std::exp(-kTwoPi * corner / kRate);  // one-pole low-pass
    low += k * (NextNoise() - low);
    // The filter takes power away from the noise; this gives most of it back.
    const double lift = std::sqrt(2 / k);
    // The cap of 12 is reached once k falls below about 0.014, a corner near 49 Hz; the division
    // by 3 sets the overall level.
    mSamples[first + i] += amplitude * Gain(envelope, t, length) * low * std::min(lift, 12.0) / 3;
  }
}

void SoundBuffer::Tremolo(double rate, double depth) {
  for (std::size_t i = 0; i < mSamples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The factor swings between 1 and 1 − depth; sounds added after this call are not affected.
    mSamples[i] *= 1 - depth * (0.5 + 0.5 * std::sin(kTwoPi * rate * t));
  }
}

void SoundBuffer::Normalise(double peak) {
  double loudest = 0;
  for (const double s : mSamples) loudest = std::max(loudest, std::fabs(s));
  // A silent buffer is left as it is instead of dividing by zero.
  if (loudest == 0) return;
  for (double& s : mSamples) s *= peak / loudest;
}

void SoundBuffer::MakeLoop(double seconds) {
  // The overlap is at most half the sound: 1 s at 22050 samples with 0.1 s gives 2205, keeping
  // 19845.
  const auto overlap =
      std::min(mSamples.size() / 2, static_cast<std::size_t>(std::lround(seconds * kRate)));
  const std::size_t kept = mSamples.size() - overlap;
  for (std::size_t i = 0; i < overlap; ++i) {
    // At i = 0 the sample is wholly the first of the cut tail, which follows on from the last kept
    // sample, so the end wraps onto the start without a jump; by the end of the overlap the
    // original start takes over.
    const double w = static_cast<double>(i) / overlap;
    mSamples[i] = mSamples[i] * w + mSamples[kept + i] * (1 - w);
  }
  mSamples.resize(kept);
}

std::vector<std::int16_t> SoundBuffer::Samples() const {
  std::vector<std::int16_t> out(mSamples.size());
  for (std::size_t i = 0; i < mSamples.size(); ++i) {
    // Clamped first so loud sums saturate instead of wrapping; 1.0 becomes 32767 and −1.0 becomes
    // −32767.
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mSamples[i], -1.0, 1.0) * 32767));
  }
  return out;
}
