#pragma once
// One voice of the device: an OpenAL source with the rate, volume, pan and
// loop flag of the channel. A stream or a channel of a sample stands behind it.

#include <AL/al.h>

#include <cstdint>

#include "platform/audio/Audio.h"

namespace platform::audio {

class AudioChannel {
 public:
  // ownRate: the sound's own rate; soundChannels: 1 (mono) or 2 (stereo).
  AudioChannel(std::int32_t ownRate, std::int32_t soundChannels);
  virtual ~AudioChannel();
  AudioChannel(const AudioChannel&) = delete;
  AudioChannel& operator=(const AudioChannel&) = delete;

  // False when the device had no source left for it.
  bool Valid() const { return mSource != 0; }

  virtual void Play(bool restart) = 0;
  virtual bool Pause() = 0;
  virtual void Stop() = 0;
  virtual std::int32_t State() = 0;
  virtual double Length() const = 0;
  virtual double Position() = 0;
  virtual void SetLoop(bool loop) { mLoop = loop; }

  const ChannelAttributes& Attributes() const { return mAttributes; }
  void SetAttributes(const ChannelAttributes& attributes);
  // Back to the sound's own rate, full volume, centre, once.
  void ResetSettings();

 protected:
  ALint SourceState() const;

  ALuint mSource = 0;
  bool mLoop = false;
  const std::int32_t mOwnRate;

 private:
  const std::int32_t mSoundChannels;
  ChannelAttributes mAttributes;
};

}  // namespace platform::audio
