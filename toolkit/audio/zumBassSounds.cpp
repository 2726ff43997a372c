/*
 * Loads one zumBassSound for each file that clsFiles finds under a path and tracks mCurrent, the
 * 1-based index of the sound played last, or 0 when there is none. PlayRandom and PlaySpecific set
 * mCurrent, Playing and Sound read it, and Stopz clears it.
 */
#include "toolkit/audio/zumBassSounds.h"

#include "base/GameError.h"
#include "base/Random.h"
#include "base/clsFiles.h"

void zumBassSounds::Initialize(std::int32_t pTypez, const std::string& pPath,
                               std::int32_t pNumber) {
  clsFiles files;
  files.Initialize(pPath);
  // Clearing the vector destroys the old sounds, whose destructors free their channels and
  // samples.
  mSounds.clear();
  mCurrent = 0;  // the sound it named is gone
  // clsFiles counts from 1, like the sounds, so file i becomes sound i.
  for (std::int32_t i = 1; i <= files.Count(); ++i) {
    mSounds.push_back(std::make_unique<zumBassSound>());
    mSounds.back()->Initialize(pTypez, files.FileNamePath(i), pNumber);
  }
}

void zumBassSounds::PlayRandom(double pVolume, double pPan, double pFrequency, double pLoopz) {
  const auto count = static_cast<std::int32_t>(mSounds.size());
  // Rnd() * count, truncated, plus 1 gives 1 to count when Rnd() is in [0, 1); with no sounds it
  // gives 1, which PlaySpecific rejects with the index error.
  PlaySpecific(static_cast<std::int32_t>(Rnd() * count) + 1, pVolume, pPan, pFrequency, pLoopz);
}

void zumBassSounds::PlaySpecific(std::int32_t pIndex, double pVolume, double pPan,
                                 double pFrequency, double pLoopz) {
  const auto count = static_cast<std::int32_t>(mSounds.size());
  // Outside 1 to the count (an empty set too) is the index error, not silence.
  // Why: docs/BEHAVIOUR.md#toolkit-sound-index-error
  if (pIndex < 1 || pIndex > count) {
    throw GameError(kObjectErrorBase + 1, "Index '" + std::to_string(pIndex) +
                                              "' is either below 1 or larger than " +
                                              std::to_string(count));
  }
  // Set only after the range check, so a rejected index leaves the previous sound current.
  mCurrent = pIndex;
  mSounds[static_cast<std::size_t>(pIndex) - 1]->Play(pVolume, pPan, pFrequency, pLoopz);
}

bool zumBassSounds::Playing() const {
  const zumBassSound* sound = Sound();
  return sound && sound->PlayingStream();
}

zumBassSound* zumBassSounds::Sound() const {
  return mCurrent == 0 ? nullptr : mSounds[static_cast<std::size_t>(mCurrent) - 1].get();
}

void zumBassSounds::Stopz() {
  if (mCurrent == 0) return;
  Sound()->Stopz();
  // With mCurrent at 0, Playing is false and Sound returns null until the next play.
  mCurrent = 0;
}

void zumBassSounds::Terminate() {
  // Only stops the current sound; the sounds themselves stay loaded until the next Initialize or
  // destruction.
  Stopz();
}
