#pragma once
// A mono sound being made by adding tones and noise, 22050 samples a second,
// and turned into the 16-bit samples of a WAV file at the end. The noise is
// the buffer's own seeded generator, so the same recipe gives the same bytes
// on every build.

#include <cstdint>
#include <vector>

class SoundBuffer {
 public:
  static constexpr std::int32_t kRate = 22050;

  enum class Shape { Sine, Triangle, Square, Saw };

  // A note's loudness: a linear rise over `attack` seconds, then, when `decay`
  // is above 0, a fall by e every `decay` seconds; 5 ms fades at both ends.
  struct Envelope {
    double attack = 0.002;
    double decay = 0;
  };

  explicit SoundBuffer(double seconds);

  // A tone from `start` for `length` seconds gliding from f0 to f1 Hz (evenly
  // in pitch). Vibrato swings the pitch by `depth` (a fraction) `rate` times a
  // second. Square and saw are built from their harmonics below 6 kHz, so that
  // nothing folds back from above the rate's limit.
  void Tone(double start, double length, double f0, double f1, double amplitude, Shape shape,
            Envelope envelope, double vibratoRate = 0, double vibratoDepth = 0);
  // White noise through a low-pass filter whose corner glides from c0 to c1 Hz.
  void Noise(double start, double length, double c0, double c1, double amplitude,
             Envelope envelope);
  // Swings the loudness of everything so far by `depth` (0 to 1), `rate` times a second.
  void Tremolo(double rate, double depth);
  // Scales the whole sound so that its loudest sample is `peak` (0 to 1).
  void Normalise(double peak);
  // Folds the last `seconds` over the beginning, so that the sound loops
  // without a seam; the sound gets that much shorter.
  void MakeLoop(double seconds);

  std::vector<std::int16_t> Samples() const;
  std::size_t Size() const { return mSamples.size(); }

 private:
  double NextNoise();
  static double Gain(const Envelope& envelope, double t, double length);

  std::vector<double> mSamples;
  std::uint32_t mNoise = 0x2545F491u;
};
