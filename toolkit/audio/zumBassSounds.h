#pragma once
// Every sound file of a folder and its sub-folders, one zumBassSound each,
// played one at a time at random or by number; the last one played is the
// one that Playing, Sound and Stopz speak of.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/audio/zumBassSound.h"

class zumBassSounds {
 public:
  void Initialize(std::int32_t pTypez, const std::string& pPath, std::int32_t pNumber);
  void PlayRandom(double pVolume = zumBassSound::kKeep, double pPan = zumBassSound::kKeep,
                  double pFrequency = zumBassSound::kKeep, double pLoopz = zumBassSound::kKeep);
  // pIndex 1 to the number of sounds; any other raises the index error.
  void PlaySpecific(std::int32_t pIndex, double pVolume = zumBassSound::kKeep,
                    double pPan = zumBassSound::kKeep, double pFrequency = zumBassSound::kKeep,
                    double pLoopz = zumBassSound::kKeep);
  bool Playing() const;
  // The sound played last, or null when none.
  zumBassSound* Sound() const;
  void Stopz();
  void Terminate();

 private:
  std::vector<std::unique_ptr<zumBassSound>> mSounds;  // sound i is mSounds[i - 1]
  std::int32_t mCurrent = 0;
};
