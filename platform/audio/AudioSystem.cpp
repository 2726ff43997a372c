#include "platform/audio/AudioSystem.h"

#include <chrono>
#include <cstdio>

#include "platform/audio/QuietStderr.h"

namespace platform::audio {

namespace {

// The streams' buffers last far longer than this; a short round keeps the
// feeder well ahead even when a stream plays several times faster.
constexpr auto kFeedInterval = std::chrono::milliseconds(10);

// The open device. A plain pointer stays readable during program exit, so a
// sound released after the device closed finds no device instead of a
// destroyed one.
AudioSystem* gSystem = nullptr;

// Closes the device after main returns at the latest, before OpenAL itself goes.
struct CloseAtExit {
  ~CloseAtExit() { AudioSystem::Stop(); }
} gCloseAtExit;

}  // namespace

bool AudioSystem::Start(const std::string& deviceName) {
  if (gSystem) return true;
  std::unique_ptr<AudioSystem> system(new AudioSystem);
  {
    // Without a sound card the audio back ends print pages of complaints on
    // stderr; the game reports no sound in its own quiet way instead.
    // Why: docs/BEHAVIOUR.md#sound-quiet-without-a-card
    const QuietStderr quiet;
    system->mDevice = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  }
  if (!system->mDevice) return false;
  system->mContext = alcCreateContext(system->mDevice, nullptr);
  if (!system->mContext || !alcMakeContextCurrent(system->mContext)) return false;
  system->mFeeder = std::thread([raw = system.get()] { raw->FeedStreams(); });
  gSystem = system.release();
  return true;
}

void AudioSystem::Stop() {
  std::unique_ptr<AudioSystem> closing(gSystem);
  gSystem = nullptr;
}

AudioSystem* AudioSystem::Current() {
  return gSystem;
}

AudioSystem::~AudioSystem() {
  if (mFeeder.joinable()) {
    {
      std::lock_guard lock(mMutex);
      mQuit = true;
    }
    mWake.notify_all();
    mFeeder.join();
  }
  mChannels.clear();
  mStreams.clear();
  mSamples.clear();
  mSources.Clear();
  if (mContext) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(mContext);
  }
  if (mDevice) alcCloseDevice(mDevice);
}

void AudioSystem::FeedStreams() {
  std::unique_lock lock(mMutex);
  while (!mQuit) {
    for (auto& [handle, stream] : mStreams) stream->Service();
    mWake.wait_for(lock, kFeedInterval, [this] { return mQuit; });
  }
}

Handle AudioSystem::NextHandle() {
  // Skip 0 (no handle) and any number still in use after a wrap.
  do {
    ++mLastHandle;
  } while (mLastHandle == 0 || mStreams.contains(mLastHandle) || mSamples.contains(mLastHandle) ||
           mChannels.contains(mLastHandle));
  return mLastHandle;
}

Handle AudioSystem::AddStream(std::unique_ptr<AudioStream> stream) {
  const Handle handle = NextHandle();
  mStreams.emplace(handle, std::move(stream));
  return handle;
}

Handle AudioSystem::AddSample(std::unique_ptr<AudioSample> sample) {
  const Handle handle = NextHandle();
  mSamples.emplace(handle, std::move(sample));
  return handle;
}

AudioStream* AudioSystem::FindStream(Handle handle) {
  const auto it = mStreams.find(handle);
  return it == mStreams.end() ? nullptr : it->second.get();
}

AudioSample* AudioSystem::FindSample(Handle handle) {
  const auto it = mSamples.find(handle);
  return it == mSamples.end() ? nullptr : it->second.get();
}

AudioChannel* AudioSystem::FindChannel(Handle handle) {
  if (AudioStream* stream = FindStream(handle)) return stream;
  const auto it = mChannels.find(handle);
  return it == mChannels.end() ? nullptr : it->second;
}

Handle AudioSystem::Rename(SampleChannel& channel) {
  mChannels.erase(channel.Id());
  const Handle handle = NextHandle();
  channel.SetId(handle);
  mChannels.emplace(handle, &channel);
  return handle;
}

bool AudioSystem::FreeStream(Handle handle) {
  return mStreams.erase(handle) > 0;
}

bool AudioSystem::FreeSample(Handle handle) {
  AudioSample* sample = FindSample(handle);
  if (!sample) return false;
  for (const auto& channel : sample->Channels()) mChannels.erase(channel->Id());
  mSamples.erase(handle);
  return true;
}

}  // namespace platform::audio
