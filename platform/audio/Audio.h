#pragma once
// Sound playback on the device opened by AudioStartUp (AudioDevice.h).
//
// Streams are decoded while they play; samples are decoded into memory once
// and played through channels taken from them, up to a maximum per sample
// (a new channel then takes over the one that has played longest). Streams and
// sample channels are both channels: they play, pause and stop, and keep a rate,
// volume, pan and loop flag. Everything is named by 32-bit handles, 0 meaning
// none; a call that fails returns 0, false or a negative value and leaves the
// reason in ErrorGetCode(). WAV, OGG Vorbis, FLAC and the other formats of
// libsndfile are read. Streams keep playing on their own: a feeder thread of
// the device refills them.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::audio {

using Handle = std::uint32_t;

// Error codes.
constexpr std::int32_t kErrorNone = 0;
constexpr std::int32_t kErrorNotStarted = 1;  // no device open
constexpr std::int32_t kErrorFileOpen = 2;    // the file or the bytes cannot be read
constexpr std::int32_t kErrorFormat = 3;      // not a sound that can be decoded
constexpr std::int32_t kErrorHandle = 4;      // no such stream, sample or channel
constexpr std::int32_t kErrorNoChannel = 5;   // the device has no voice left
constexpr std::int32_t kErrorNotPlaying = 6;  // pausing a channel that does not play
constexpr std::int32_t kErrorMemory = 7;      // the sound is too large to hold
constexpr std::int32_t kErrorParameter = 8;   // a value out of range

// Channel states.
constexpr std::int32_t kStopped = 0;
constexpr std::int32_t kPlaying = 1;
constexpr std::int32_t kPaused = 2;

struct ChannelAttributes {
  std::int32_t rate = 0;    // samples per second; the sound's own rate is its normal speed
  std::int32_t volume = 0;  // 0 (silent) to 100 (full)
  std::int32_t pan = 0;     // -100 (left) to 100 (right)
};

// --- streams ---
Handle StreamCreateFile(const std::string& path);
// The bytes are copied; the caller may free them at once.
Handle StreamCreateMemory(const void* bytes, std::size_t count);
bool StreamFree(Handle stream);

// --- samples ---
Handle SampleLoadFile(const std::string& path, std::int32_t maxChannels);
Handle SampleLoadMemory(const void* bytes, std::size_t count, std::int32_t maxChannels);
// A channel of the sample that can play: an idle one, else a new one while
// fewer than maxChannels exist, else the one that has played longest, stopped
// and reset (its old handle goes stale).
Handle SampleGetChannel(Handle sample);
bool SampleStop(Handle sample);  // stops every channel of the sample
bool SampleFree(Handle sample);  // frees the sample with its channels

// --- channels: a stream or a channel of a sample ---
// Plays from the start when restart is set or the channel has reached its end;
// otherwise a paused channel resumes and a stopped stream goes on from where
// it stopped. A channel holds one of the device's few hundred voices only
// while it plays or is paused, so any number of sounds may be loaded; when
// every voice plays, the call fails with kErrorNoChannel.
bool ChannelPlay(Handle channel, bool restart);
bool ChannelPause(Handle channel);
bool ChannelStop(Handle channel);
// kStopped, kPlaying or kPaused; kStopped for an unknown handle.
std::int32_t ChannelIsActive(Handle channel);
// Length and position in seconds of the sound's own time (not of the rate it
// plays at); -1 on failure. A sample handle gives its sound's length too.
double ChannelGetLength(Handle channel);
double ChannelGetPosition(Handle channel);
// A new channel plays at the sound's own rate, at full volume, centred, once.
bool ChannelGetAttributes(Handle channel, ChannelAttributes& attributes);
// A rate of 0 or less means the sound's own rate; volume and pan are clamped.
bool ChannelSetAttributes(Handle channel, const ChannelAttributes& attributes);
bool ChannelSetLoop(Handle channel, bool loop);

// The reason of the last failed call; kErrorNone after a call that worked.
std::int32_t ErrorGetCode();

}  // namespace platform::audio
