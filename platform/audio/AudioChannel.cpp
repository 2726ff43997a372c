#include "platform/audio/AudioChannel.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::audio {

AudioChannel::AudioChannel(std::int32_t ownRate, std::int32_t soundChannels)
    : mOwnRate(ownRate), mSoundChannels(soundChannels) {
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return;
  mSource = source;
  // The listener hears every channel from one unit away, whatever its pan,
  // so that panning never changes the loudness through distance.
  alSourcei(mSource, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(mSource, AL_ROLLOFF_FACTOR, 0.0f);
  ResetSettings();
}

AudioChannel::~AudioChannel() {
  if (mSource != 0) {
    alSourceStop(mSource);
    alSourcei(mSource, AL_BUFFER, 0);
    alDeleteSources(1, &mSource);
  }
}

void AudioChannel::ResetSettings() {
  SetAttributes({mOwnRate, 100, 0});
  SetLoop(false);
}

void AudioChannel::SetAttributes(const ChannelAttributes& attributes) {
  mAttributes.rate = attributes.rate > 0 ? attributes.rate : mOwnRate;
  mAttributes.volume = std::clamp(attributes.volume, 0, 100);
  mAttributes.pan = std::clamp(attributes.pan, -100, 100);
  if (mSource == 0) return;

  alSourcef(mSource, AL_PITCH, static_cast<ALfloat>(mAttributes.rate) / mOwnRate);
  alSourcef(mSource, AL_GAIN, mAttributes.volume / 100.0f);
  const float pan = mAttributes.pan / 100.0f;
  if (mSoundChannels == 1) {
    // A mono voice pans by its direction: straight ahead to fully sideways.
    alSource3f(mSource, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
  } else {
    // A stereo voice turns its two speakers, at ±30° when centred, towards
    // one side; fully panned, both come from that side.
    constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
    const float left = pan >= 0 ? 30.0f - pan * 120.0f : 30.0f - pan * 60.0f;
    const float right = pan >= 0 ? -30.0f - pan * 60.0f : -30.0f - pan * 120.0f;
    const ALfloat angles[2] = {left * kDegree, right * kDegree};
    alSourcefv(mSource, AL_STEREO_ANGLES, angles);
  }
}

ALint AudioChannel::SourceState() const {
  ALint state = AL_STOPPED;
  if (mSource != 0) alGetSourcei(mSource, AL_SOURCE_STATE, &state);
  return state;
}

}  // namespace platform::audio
