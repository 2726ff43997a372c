/*
 * Keeps a channel's rate, volume and pan as plain values and puts them on an OpenAL voice only
 * while one is held from the SourcePool. Settings changed without a voice are only stored, then
 * applied when TakeSource gets one; GiveBackSource returns it.
 */
#include "platform/audio/AudioChannel.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::audio {

AudioChannel::AudioChannel(SourcePool& sources, std::int32_t ownRate, std::int32_t soundChannels)
    : mOwnRate(ownRate), mSources(sources), mSoundChannels(soundChannels) {
  ResetSettings();
}

AudioChannel::~AudioChannel() {
  GiveBackSource();
}

bool AudioChannel::TakeSource() {
  // A channel already holding a voice keeps it, so playing again takes no second voice.
  if (mSource == 0) mSource = mSources.Take(*this);
  if (mSource == 0) return false;
  ApplyAttributes();
  return true;
}

void AudioChannel::GiveBackSource() {
  if (mSource == 0) return;
  mSources.Give(mSource);
  mSource = 0;
}

void AudioChannel::ResetSettings() {
  SetAttributes({mOwnRate, 100, 0});
  SetLoop(false);
}

void AudioChannel::SetAttributes(const ChannelAttributes& attributes) {
  mAttributes.rate = attributes.rate > 0 ? attributes.rate : mOwnRate;
  mAttributes.volume = std::clamp(attributes.volume, 0, 100);
  mAttributes.pan = std::clamp(attributes.pan, -100, 100);
  ApplyAttributes();
}

void AudioChannel::ApplyAttributes() {
  if (mSource == 0) return;

  // The rate becomes a pitch ratio: 22050 on a 44100 sound gives 0.5.
  alSourcef(mSource, AL_PITCH, static_cast<ALfloat>(mAttributes.rate) / mOwnRate);
  alSourcef(mSource, AL_GAIN, mAttributes.volume / 100.0f);
  const float pan = mAttributes.pan / 100.0f;
  // Mono at pan 0.6 sits at (0.6, 0, -0.8), still one unit from the listener.
  if (mSoundChannels == 1) {
    // A mono voice pans by its direction: straight ahead to fully sideways.
    alSource3f(mSource, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
  } else {
    // A stereo voice turns its two speakers, at ±30° when centred, towards
    // one side; fully panned, both come from that side.
    constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
    // Pan 0.5 turns the speakers from +30°/-30° to -30°/-60°; pan -1 puts both at +90°.
    const float left = pan >= 0 ? 30.0f - pan * 120.0f : 30.0f - pan * 60.0f;
    const float right = pan >= 0 ? -30.0f - pan * 60.0f : -30.0f - pan * 120.0f;
    const ALfloat angles[2] = {left * kDegree, right * kDegree};
    alSourcefv(mSource, AL_STEREO_ANGLES, angles);
  }
}

ALint AudioChannel::SourceState() const {
  ALint state = AL_STOPPED;
  // Without a voice the channel reports itself stopped.
  if (mSource != 0) alGetSourcei(mSource, AL_SOURCE_STATE, &state);
  return state;
}

}  // namespace platform::audio
