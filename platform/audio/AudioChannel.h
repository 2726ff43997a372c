#pragma once
// A stream or a channel of a sample, with its rate, volume, pan and loop flag.
// It holds a voice of the device (an OpenAL source) only while it plays or is
// paused, and puts its settings on the voice it takes.

#include <AL/al.h>

#include <cstdint>

#include "platform/audio/Audio.h"
#include "platform/audio/SourcePool.h"

namespace platform::audio {

class AudioChannel {
 public:
  // ownRate: the sound's own rate; soundChannels: 1 (mono) or 2 (stereo).
  AudioChannel(SourcePool& sources, std::int32_t ownRate, std::int32_t soundChannels);
  virtual ~AudioChannel();
  AudioChannel(const AudioChannel&) = delete;
  AudioChannel& operator=(const AudioChannel&) = delete;

  // False when the device had no voice left to play it.
  virtual bool Play(bool restart) = 0;
  virtual bool Pause() = 0;
  virtual void Stop() = 0;
  virtual std::int32_t State() = 0;
  virtual double Length() const = 0;
  virtual double Position() = 0;
  virtual void SetLoop(bool loop) { mLoop = loop; }
  // Gives the voice back when the sound has ended by itself. Streams notice
  // their end as they are fed; samples only when asked.
  virtual void GiveBackIfFinished() {}

  const ChannelAttributes& Attributes() const { return mAttributes; }
  void SetAttributes(const ChannelAttributes& attributes);
  // Back to the sound's own rate, full volume, centre, once.
  void ResetSettings();

 protected:
  // Takes a voice and puts the rate, volume and pan on it; false when the
  // device has none left.
  bool TakeSource();
  // Stops the voice and gives it back; nothing when the channel has none.
  void GiveBackSource();
  // AL_STOPPED without a voice.
  ALint SourceState() const;

  ALuint mSource = 0;
  bool mLoop = false;
  const std::int32_t mOwnRate;

 private:
  void ApplyAttributes();

  SourcePool& mSources;
  const std::int32_t mSoundChannels;
  ChannelAttributes mAttributes;
};

}  // namespace platform::audio
