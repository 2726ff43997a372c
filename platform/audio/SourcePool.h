#pragma once
// The device's voices (OpenAL sources), lent to channels only while they play
// or are paused. The device has a few hundred voices, and a game may load many
// more sounds than that; a voice that is not lent waits here for the next play.

#include <AL/al.h>

#include <vector>

namespace platform::audio {

class AudioChannel;

class SourcePool {
 public:
  SourcePool() = default;
  ~SourcePool() { Clear(); }
  SourcePool(const SourcePool&) = delete;
  SourcePool& operator=(const SourcePool&) = delete;

  // A voice for the channel: one given back, else one that a finished sample
  // still holds, else a new one. 0 when every voice of the device plays.
  ALuint Take(AudioChannel& holder);
  // Stops the voice, empties it and keeps it for the next Take.
  void Give(ALuint source);
  // Deletes the voices kept here; before the device's context goes.
  void Clear();

 private:
  struct Lent {
    ALuint source;
    AudioChannel* holder;
  };

  std::vector<ALuint> mFree;
  std::vector<Lent> mLent;
};

}  // namespace platform::audio
