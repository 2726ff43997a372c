#pragma once
// The open audio device: its OpenAL context, every stream and sample by
// handle, and the feeder thread that keeps the streams playing. At most one
// exists; it lives from AudioStartUp to AudioShutDown or program exit.

#include <AL/alc.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSample.h"
#include "platform/audio/AudioStream.h"
#include "platform/audio/SourcePool.h"

namespace platform::audio {

class AudioSystem {
 public:
  // Opens the device (the default one for an empty name); false when it
  // cannot be opened. True at once when a device is already open.
  static bool Start(const std::string& deviceName);
  static void Stop();
  // The open device, or null.
  static AudioSystem* Current();

  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Every use of the registry and of OpenAL holds this lock; the feeder too.
  std::mutex& Lock() { return mMutex; }

  // --- under the lock ---
  SourcePool& Sources() { return mSources; }
  Handle AddStream(std::unique_ptr<AudioStream> stream);
  Handle AddSample(std::unique_ptr<AudioSample> sample);
  AudioStream* FindStream(Handle handle);
  AudioSample* FindSample(Handle handle);
  // A stream or a sample channel that still has this handle.
  AudioChannel* FindChannel(Handle handle);
  // Gives the sample channel a fresh handle; the old one goes stale.
  Handle Rename(SampleChannel& channel);
  bool FreeStream(Handle handle);
  bool FreeSample(Handle handle);

 private:
  AudioSystem() = default;
  Handle NextHandle();
  void FeedStreams();

  ALCdevice* mDevice = nullptr;
  ALCcontext* mContext = nullptr;
  std::mutex mMutex;
  Handle mLastHandle = 0;
  // Before the streams and samples, whose channels give their voices back
  // to it as they go.
  SourcePool mSources;
  std::unordered_map<Handle, std::unique_ptr<AudioStream>> mStreams;
  std::unordered_map<Handle, std::unique_ptr<AudioSample>> mSamples;
  std::unordered_map<Handle, SampleChannel*> mChannels;
  std::condition_variable mWake;
  bool mQuit = false;
  std::thread mFeeder;
};

}  // namespace platform::audio
