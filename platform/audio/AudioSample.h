#pragma once
// A sound decoded into memory once, with up to a maximum number of channels
// that play it at the same time.

#include <AL/al.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/SampleChannel.h"
#include "platform/audio/SoundDecoder.h"

namespace platform::audio {

class AudioSample {
 public:
  // Decodes the whole sound into pcm (interleaved 16-bit values); false, with
  // an error code of Audio.h, when it is too large to hold. Needs no device.
  static bool Decode(SoundDecoder& decoder, std::vector<std::int16_t>& pcm, std::int32_t& error);
  // Null, with an error code of Audio.h, when the device cannot hold it.
  // Its channels take their voices from `sources`, which outlives the sample.
  static std::unique_ptr<AudioSample> Create(SourcePool& sources,
                                             const std::vector<std::int16_t>& pcm,
                                             std::int32_t rate, std::int32_t soundChannels,
                                             std::int32_t maxChannels, std::int32_t& error);
  ~AudioSample();
  AudioSample(const AudioSample&) = delete;
  AudioSample& operator=(const AudioSample&) = delete;

  // The channel for a new play: an idle one, else a new one while fewer than
  // the maximum exist, else the one that has played longest, reset.
  SampleChannel* TakeChannel();
  void StopAll();
  double Length() const { return static_cast<double>(mFrames) / mRate; }
  const std::vector<std::unique_ptr<SampleChannel>>& Channels() const { return mChannels; }

 private:
  explicit AudioSample(SourcePool& sources) : mSources(sources) {}

  SourcePool& mSources;
  ALuint mBuffer = 0;
  std::int32_t mRate = 0;
  std::int32_t mSoundChannels = 0;
  std::int64_t mFrames = 0;
  std::size_t mMaxChannels = 1;
  std::vector<std::unique_ptr<SampleChannel>> mChannels;
};

}  // namespace platform::audio
