/*
 * Drives the platform audio layer for one sound. Initialize opens a stream, or loads a sample from
 * either a file or an embedded resource named by the file name, and reads the channel's own rate.
 * Play and the setters store volume, pan, frequency and loop in members, and ApplySettings turns
 * them into channel attributes. A sample takes a fresh channel for every play after its first,
 * tracked by mPlayed, while a stream keeps its single handle until Terminate frees it. Most
 * methods do nothing without gSoundReady.
 */
#include "toolkit/audio/zumBassSound.h"

#include <cmath>
#include <cstdio>

#include "base/Numbers.h"
#include "base/RunSwitches.h"
#include "platform/audio/Audio.h"
#include "platform/host/Host.h"
#include "platform/resources/Resources.h"

namespace audio = platform::audio;

namespace {

// The Typez value that means a stream; every other value is handled as a sample.
constexpr std::int32_t kStream = 1;

}  // namespace

zumBassSound::~zumBassSound() {
  Terminate();
  // What Terminate leaves (the sample, kept for the next play) or could not
  // reach (without gSoundReady) goes with the object.
  if (mTypez == kStream && mBassHandle != 0) audio::StreamFree(mBassHandle);
  if (mSample != 0) audio::SampleFree(mSample);
}

void zumBassSound::Initialize(std::int32_t pTypez, const std::string& pFileName,
                              std::int32_t pNumber) {
  if (!gSoundReady) return;
  Terminate();
  // Terminate leaves the sample in place, so a reload has to free the previous one here.
  if (mSample != 0) {
    audio::SampleFree(mSample);  // the sample of the sound loaded before
    mSample = 0;
  }
  mTypez = pTypez;
  mFilename = pFileName;
  mPaused = false;

  std::string type;
  std::int32_t number = 0;
  // The returned flag tells whether the name refers to a program resource, with type and number
  // filled in; otherwise the name is used as a path.
  mEmbedded = platform::SplitResourceName(pFileName, type, number);
  // Kept in a member so the memory loaders read from this span; files get an empty span.
  mResource = mEmbedded ? platform::FindResource(type, number) : std::span<const std::uint8_t>();

  if (mTypez == kStream) {
    mBassHandle = mEmbedded ? audio::StreamCreateMemory(mResource.data(), mResource.size())
                            : audio::StreamCreateFile(mFilename);
  } else {
    mSample = mEmbedded ? audio::SampleLoadMemory(mResource.data(), mResource.size(), pNumber)
                        : audio::SampleLoadFile(mFilename, pNumber);
    // Without a sample the message tells why it did not load.
    mBassHandle = mSample != 0 ? audio::SampleGetChannel(mSample) : 0;
    // The first play of a new sample uses the channel taken here, and only later plays fetch
    // another one.
    mPlayed = false;
  }

  if (mBassHandle != 0) {
    audio::ChannelAttributes attributes;
    audio::ChannelGetAttributes(mBassHandle, attributes);
    // Stored so that frequency shifts are always relative to the sound's own rate, not to the rate
    // last applied.
    mDefaultFrequency = attributes.rate;
  } else {
    ShowError("Error: zumBassSound: Initialize: Could not initialize '" + pFileName +
              ". Bass Error Code:" + std::to_string(audio::ErrorGetCode()));
  }
}

void zumBassSound::ApplySettings() {
  if (!gSoundReady || mBassHandle == 0) return;
  double rate = mDefaultFrequency;
  // With an own rate of 44100, +100 gives (1 + 1) * 44100 = 88200 and -100 gives 44100 / 2 =
  // 22050; volume -100 to 100 maps to 0 to 100 through (v + 100) / 2.
  if (mFrequency > 0) rate = (mFrequency / 100 + 1) * mDefaultFrequency;
  if (mFrequency < 0) rate = mDefaultFrequency / (std::fabs(mFrequency / 100) + 1);
  audio::ChannelSetAttributes(
      mBassHandle, {RoundToEven(rate), RoundToEven((mVolume + 100) / 2), RoundToEven(mPan)});
  audio::ChannelSetLoop(mBassHandle, mLoopz);
}

void zumBassSound::Play(double pVolume, double pPan, double pFrequency, double pLoopz) {
  if (!gSoundReady) return;
  // A paused sound resumes where it stopped and ignores the new arguments.
  if (mPaused) {
    audio::ChannelPlay(mBassHandle, false);
    mPaused = false;
    return;
  }
  if (pVolume != kKeep) mVolume = pVolume;
  if (pPan != kKeep) mPan = pPan;
  if (pFrequency != kKeep) mFrequency = pFrequency;
  if (pLoopz != kKeep) mLoopz = pLoopz != 0;

  // Once a sample has played, every play takes another channel, so plays can overlap up to the
  // channel count given at load time.
  if (mTypez != kStream && mPlayed) mBassHandle = audio::SampleGetChannel(mSample);
  ApplySettings();
  const bool played = audio::ChannelPlay(mBassHandle, true);
  if (mTypez != kStream) mPlayed = true;
  if (!played) {
    ShowError("Error: zumBassSound: Play: Could not play '" + mFilename + "." +
              std::to_string(audio::ErrorGetCode()));
  }
}

void zumBassSound::Pause() {
  if (!gSoundReady || mPaused) return;
  audio::ChannelPause(mBassHandle);
  mPaused = true;
}

void zumBassSound::Stopz() {
  if (!gSoundReady) return;
  if (mTypez == kStream) {
    if (audio::ChannelIsActive(mBassHandle) != audio::kStopped) audio::ChannelStop(mBassHandle);
  } else if (!mFilename.empty()) {
    audio::SampleStop(mSample);
    mPlayed = true;  // the next play takes a fresh channel
  }
}

void zumBassSound::Terminate() {
  // Only the channel handle is cleared; a sample's mSample survives so that the sound can play
  // again.
  if (!gSoundReady || mBassHandle == 0) return;
  Stopz();
  if (mTypez == kStream) audio::StreamFree(mBassHandle);
  mBassHandle = 0;
}

void zumBassSound::Loopz(bool pLoopz) {
  mLoopz = pLoopz;
  ApplySettings();
}

void zumBassSound::Volume(double pVolume) {
  mVolume = pVolume;
  ApplySettings();
}

void zumBassSound::Pan(double pPan) {
  mPan = pPan;
  ApplySettings();
}

void zumBassSound::Frequency(double pFrequency) {
  mFrequency = pFrequency;
  ApplySettings();
}

float zumBassSound::Length() const {
  if (!gSoundReady) return 0;
  const double seconds = audio::ChannelGetLength(mBassHandle);
  // A length of zero or below, or a failed query, reads as 0.
  return seconds > 0 ? static_cast<float>(seconds) : 0.0f;
}

bool zumBassSound::PlayingStream() const {
  if (!gSoundReady || mBassHandle == 0) return false;
  // The position check keeps a channel that has reached its end, while still reported as playing,
  // from counting as playing.
  return audio::ChannelIsActive(mBassHandle) == audio::kPlaying &&
         audio::ChannelGetPosition(mBassHandle) < audio::ChannelGetLength(mBassHandle);
}

void zumBassSound::ShowError(const std::string& text) const {
  // Without a host the message goes to stderr, so code running with no window still reports the
  // error.
  if (platform::HasCurrentHost()) {
    platform::CurrentHost().MessageBox(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}
