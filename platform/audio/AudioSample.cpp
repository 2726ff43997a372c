#include "platform/audio/AudioSample.h"

#include <algorithm>
#include <limits>

#include "platform/audio/Audio.h"

namespace platform::audio {

namespace {

// Larger sounds are meant to be streams: 2^26 values are 128 MiB, about
// twelve minutes of stereo at 44.1 kHz. Why: docs/BEHAVIOUR.md#toolkit-sound-index-error
constexpr std::size_t kMaxValues = std::size_t{1} << 26;
constexpr std::int64_t kReadFrames = 16384;

}  // namespace

bool AudioSample::Decode(SoundDecoder& decoder, std::vector<std::int16_t>& pcm,
                         std::int32_t& error) {
  // Read to the end rather than trust the frame count in the file's header.
  const auto channels = static_cast<std::size_t>(decoder.Channels());
  const std::size_t step = static_cast<std::size_t>(kReadFrames) * channels;
  pcm.clear();
  for (;;) {
    const std::size_t used = pcm.size();
    if (used + step > kMaxValues) {
      error = kErrorMemory;
      return false;
    }
    pcm.resize(used + step);
    const std::int64_t got =
        std::max<std::int64_t>(decoder.Read(pcm.data() + used, kReadFrames), 0);
    pcm.resize(used + static_cast<std::size_t>(got) * channels);
    if (got < kReadFrames) return true;
  }
}

std::unique_ptr<AudioSample> AudioSample::Create(SourcePool& sources,
                                                 const std::vector<std::int16_t>& pcm,
                                                 std::int32_t rate, std::int32_t soundChannels,
                                                 std::int32_t maxChannels, std::int32_t& error) {
  if (maxChannels < 1) {
    error = kErrorParameter;
    return nullptr;
  }
  std::unique_ptr<AudioSample> sample(new AudioSample(sources));
  sample->mRate = rate;
  sample->mSoundChannels = soundChannels;
  sample->mFrames = static_cast<std::int64_t>(pcm.size()) / soundChannels;
  sample->mMaxChannels = static_cast<std::size_t>(maxChannels);

  alGetError();
  alGenBuffers(1, &sample->mBuffer);
  if (alGetError() != AL_NO_ERROR) {
    sample->mBuffer = 0;
    error = kErrorMemory;
    return nullptr;
  }
  // An empty sound still gets a buffer: it plays and ends at once.
  static const std::int16_t kSilence[2] = {0, 0};
  const std::int16_t* data = pcm.empty() ? kSilence : pcm.data();
  const auto bytes =
      static_cast<ALsizei>(pcm.empty() ? sample->mSoundChannels * sizeof(std::int16_t)
                                       : pcm.size() * sizeof(std::int16_t));
  alBufferData(sample->mBuffer, sample->mSoundChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
               data, bytes, sample->mRate);
  if (alGetError() != AL_NO_ERROR) {
    error = kErrorFormat;
    return nullptr;
  }
  return sample;
}

AudioSample::~AudioSample() {
  mChannels.clear();  // the voices let go of the buffer first
  if (mBuffer != 0) alDeleteBuffers(1, &mBuffer);
}

SampleChannel* AudioSample::TakeChannel() {
  for (auto& channel : mChannels) {
    if (!channel->Busy()) {
      channel->Reset();
      return channel.get();
    }
  }
  if (mChannels.size() < mMaxChannels) {
    mChannels.push_back(
        std::make_unique<SampleChannel>(mSources, mBuffer, mRate, mSoundChannels, mFrames));
    return mChannels.back().get();
  }
  // Every channel is busy: the one that started first makes way.
  auto oldest = std::min_element(
      mChannels.begin(), mChannels.end(),
      [](const auto& a, const auto& b) { return a->StartedAt() < b->StartedAt(); });
  (*oldest)->Reset();
  return oldest->get();
}

void AudioSample::StopAll() {
  for (auto& channel : mChannels) channel->Stop();
}

}  // namespace platform::audio
