#pragma once
// One channel of a sample: plays the sample's decoded sound on a voice that
// it takes for each play and gives back when the play ends or is stopped.

#include <cstdint>

#include "platform/audio/AudioChannel.h"

namespace platform::audio {

class SampleChannel : public AudioChannel {
 public:
  SampleChannel(SourcePool& sources, ALuint buffer, std::int32_t ownRate,
                std::int32_t soundChannels, std::int64_t frames);

  bool Play(bool restart) override;
  bool Pause() override;
  void Stop() override;
  std::int32_t State() override;
  double Length() const override;
  double Position() override;
  void SetLoop(bool loop) override;
  void GiveBackIfFinished() override { State(); }

  // Playing or paused: the channel is in use.
  bool Busy() { return State() != kStopped; }
  // When the channel last started from the beginning; larger is later.
  std::uint64_t StartedAt() const { return mStartedAt; }
  // Stopped and with the settings of a fresh channel, for a new owner.
  void Reset();

  // The handle the channel is known by now; a new owner gets a new one.
  Handle Id() const { return mId; }
  void SetId(Handle id) { mId = id; }

 private:
  Handle mId = 0;
  const ALuint mBuffer;
  std::int64_t mFrames;
  std::uint64_t mStartedAt = 0;
  bool mStarted = false;
  bool mStoppedByCall = false;
};

}  // namespace platform::audio
