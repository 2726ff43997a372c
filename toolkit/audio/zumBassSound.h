#pragma once
// One sound, from a file or built into the program ("WAVE::7"), played as a
// stream (decoded while it plays, for music) or as a sample (held in memory and
// able to play several times at once, for effects). It keeps its own volume,
// pan, frequency shift and loop flag and applies them whenever it plays.
// Without a sound device (gSoundReady false) every operation does nothing.

#include <cstdint>
#include <span>
#include <string>

class zumBassSound {
 public:
  // An argument of Play with this value keeps the stored setting.
  static constexpr double kKeep = -6666;

  zumBassSound() = default;
  // Terminate, and the sample goes with the object.
  ~zumBassSound();
  zumBassSound(const zumBassSound&) = delete;
  zumBassSound& operator=(const zumBassSound&) = delete;

  // pTypez 1: stream; any other value: sample with up to pNumber channels.
  void Initialize(std::int32_t pTypez, const std::string& pFileName, std::int32_t pNumber);
  // pLoopz: 0 for once, any other value except kKeep for a loop.
  void Play(double pVolume = kKeep, double pPan = kKeep, double pFrequency = kKeep,
            double pLoopz = kKeep);
  void Pause();
  void Stopz();
  void Terminate();

  std::uint32_t BassHandle() const { return mBassHandle; }
  void BassHandle(std::uint32_t pBassHandle) { mBassHandle = pBassHandle; }
  std::int32_t Typez() const { return mTypez; }
  const std::string& Filename() const { return mFilename; }
  bool Loopz() const { return mLoopz; }
  void Loopz(bool pLoopz);
  bool Alive() const { return mAlive; }
  void Alive(bool pAlive) { mAlive = pAlive; }
  // -100 (silent) to 100 (full).
  void Volume(double pVolume);
  // -100 (left) to 100 (right).
  void Pan(double pPan);
  // Per cent of the sound's own rate: 0 own rate, +100 twice it, -100 half of it.
  void Frequency(double pFrequency);
  // Seconds.
  float Length() const;
  // The channel plays and is not yet at its end.
  bool PlayingStream() const;

 private:
  void ApplySettings();
  void ShowError(const std::string& text) const;

  std::uint32_t mBassHandle = 0;
  std::int32_t mTypez = 0;
  std::string mFilename;
  bool mLoopz = false;
  bool mAlive = false;
  double mVolume = 0;
  double mPan = 0;
  double mFrequency = 0;

  std::uint32_t mSample = 0;
  std::int32_t mDefaultFrequency = 0;
  bool mPlayed = false;
  bool mEmbedded = false;
  std::span<const std::uint8_t> mResource;
  bool mPaused = false;
};
