/*
 * Plays one decoded sample buffer on an OpenAL source borrowed from the SourcePool. Play takes a
 * source only when the channel has none. Stop, Reset or a State call that finds the play over give
 * the source back. The channel keeps its place in its own flags, since a source that has been
 * given back says nothing about the play.
 */
#include "platform/audio/SampleChannel.h"

namespace platform::audio {

namespace {

// Counts starts across all samples, so that the oldest start is the smallest.
std::uint64_t gStarts = 0;

}  // namespace

SampleChannel::SampleChannel(SourcePool& sources, ALuint buffer, std::int32_t ownRate,
                             std::int32_t soundChannels, std::int64_t frames)
    : AudioChannel(sources, ownRate, soundChannels), mBuffer(buffer), mFrames(frames) {}

// Without restart, a playing or paused channel just carries on. Otherwise the channel stops and
// replays from the start, and a new gStarts value marks this start as the latest.
bool SampleChannel::Play(bool restart) {
  const ALint state = SourceState();
  if (!restart && (state == AL_PAUSED || state == AL_PLAYING)) {
    if (state == AL_PAUSED) alSourcePlay(mSource);
    return true;
  }
  if (mSource == 0) {
    if (!TakeSource()) return false;
    alSourcei(mSource, AL_BUFFER, static_cast<ALint>(mBuffer));
    alSourcei(mSource, AL_LOOPING, mLoop ? AL_TRUE : AL_FALSE);
  }
  alSourceStop(mSource);
  alSourcePlay(mSource);
  mStarted = true;
  mStartedAt = ++gStarts;
  mStoppedByCall = false;
  return true;
}

bool SampleChannel::Pause() {
  if (SourceState() != AL_PLAYING) return false;
  alSourcePause(mSource);
  return true;
}

void SampleChannel::Stop() {
  GiveBackSource();
  mStoppedByCall = true;
}

std::int32_t SampleChannel::State() {
  switch (SourceState()) {
    case AL_PLAYING:
      return kPlaying;
    case AL_PAUSED:
      return kPaused;
    default:
      GiveBackSource();  // it has played to its end
      return kStopped;
  }
}

double SampleChannel::Length() const {
  // Frames over the rate: 44100 frames at 22050 Hz give 2.0 seconds.
  return static_cast<double>(mFrames) / mOwnRate;
}

double SampleChannel::Position() {
  const std::int32_t state = State();
  if (state == kStopped) {
    // A stopped voice forgets its place: one that ran out stands at the end.
    return (mStarted && !mStoppedByCall) ? Length() : 0.0;
  }
  ALint offset = 0;
  alGetSourcei(mSource, AL_SAMPLE_OFFSET, &offset);
  return static_cast<double>(offset) / mOwnRate;
}

void SampleChannel::SetLoop(bool loop) {
  AudioChannel::SetLoop(loop);
  // A voice already held changes at once; otherwise Play applies mLoop when it takes one.
  if (mSource != 0) alSourcei(mSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void SampleChannel::Reset() {
  GiveBackSource();
  ResetSettings();
  mStarted = false;
  mStoppedByCall = false;
  mStartedAt = 0;
}

}  // namespace platform::audio
