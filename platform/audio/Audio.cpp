/*
 * A flat, handle-based sound interface over the current AudioSystem. Each call finds the open
 * device, takes its lock, looks up the stream, sample or channel by its handle and runs one
 * operation. Any failure is recorded in a single error code that ErrorGetCode reads back. Creating
 * a stream or sample first builds a SoundDecoder from a file or a copied buffer outside the lock,
 * then registers the result under the lock.
 */
#include "platform/audio/Audio.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundDecoder.h"

namespace platform::audio {

namespace {

// The reason of the last call's failure. Sounds are driven from the game's
// thread only; the feeder thread never sets it.
std::int32_t gError = kErrorNone;

// Runs work(system) on the open device under its lock, or answers `failed`
// when no device is open.
template <class Result, class Work>
Result OnDevice(Result failed, Work&& work) {
  // Most public calls pass through here, so with no device they fail with kErrorNotStarted.
  AudioSystem* system = AudioSystem::Current();
  if (!system) {
    gError = kErrorNotStarted;
    return failed;
  }
  std::lock_guard lock(system->Lock());
  // Cleared only once the device is found, so a call that succeeds leaves kErrorNone behind.
  gError = kErrorNone;
  return work(*system);
}

template <class Result>
Result Fail(std::int32_t code, Result result) {
  gError = code;
  return result;
}

// Runs work(channel) on the channel with this handle.
template <class Result, class Work>
Result OnChannel(Handle handle, Result failed, Work&& work) {
  return OnDevice(failed, [&](AudioSystem& system) {
    AudioChannel* channel = system.FindChannel(handle);
    // An unknown handle answers failed with kErrorHandle, and work is not called.
    return channel ? work(*channel) : Fail(kErrorHandle, failed);
  });
}

std::vector<std::uint8_t> Copy(const void* bytes, std::size_t count) {
  const auto* first = static_cast<const std::uint8_t*>(bytes);
  // The decoder is handed a vector holding a copy rather than the caller's pointer. A null pointer
  // gives an empty vector whatever count says.
  return bytes ? std::vector<std::uint8_t>(first, first + count) : std::vector<std::uint8_t>();
}

// Decoding reads files and may take a while: it runs before the device is
// locked, so that the feeder keeps the streams going meanwhile.
Handle AddStream(std::unique_ptr<SoundDecoder> decoder, std::int32_t error) {
  // The device is checked before the decoder, so with no device the error is kErrorNotStarted even
  // though callers then pass a null decoder. Otherwise a null decoder carries the error its opener
  // set.
  if (!AudioSystem::Current()) return Fail(kErrorNotStarted, Handle{0});
  if (!decoder) return Fail(error, Handle{0});
  return OnDevice(Handle{0}, [&](AudioSystem& system) {
    auto stream = std::make_unique<AudioStream>(system.Sources(), std::move(decoder));
    // A stream that cannot get ready is reported as kErrorNoChannel and is destroyed together with
    // its decoder.
    if (!stream->Ready()) return Fail(kErrorNoChannel, Handle{0});
    return system.AddStream(std::move(stream));
  });
}

Handle AddSample(std::unique_ptr<SoundDecoder> decoder, std::int32_t error,
                 std::int32_t maxChannels) {
  if (!AudioSystem::Current()) return Fail(kErrorNotStarted, Handle{0});
  if (!decoder) return Fail(error, Handle{0});
  // A limit below one is refused before any decoding is done.
  if (maxChannels < 1) return Fail(kErrorParameter, Handle{0});
  std::vector<std::int16_t> pcm;
  // The whole sound is decoded into pcm here, outside the lock; only building the sample from it
  // holds the device.
  if (!AudioSample::Decode(*decoder, pcm, error)) return Fail(error, Handle{0});
  return OnDevice(Handle{0}, [&](AudioSystem& system) {
    auto sample = AudioSample::Create(system.Sources(), pcm, decoder->Rate(), decoder->Channels(),
                                      maxChannels, error);
    if (!sample) return Fail(error, Handle{0});
    return system.AddSample(std::move(sample));
  });
}

}  // namespace

Handle StreamCreateFile(const std::string& path) {
  std::int32_t error = kErrorNone;
  auto decoder = AudioSystem::Current() ? SoundDecoder::OpenFile(path, error) : nullptr;
  return AddStream(std::move(decoder), error);
}

Handle StreamCreateMemory(const void* bytes, std::size_t count) {
  std::int32_t error = kErrorNone;
  auto decoder =
      AudioSystem::Current() ? SoundDecoder::OpenMemory(Copy(bytes, count), error) : nullptr;
  return AddStream(std::move(decoder), error);
}

bool StreamFree(Handle stream) {
  return OnDevice(false, [&](AudioSystem& system) {
    // The || runs Fail only when FreeStream answers false, which sets kErrorHandle.
    return system.FreeStream(stream) || Fail(kErrorHandle, false);
  });
}

Handle SampleLoadFile(const std::string& path, std::int32_t maxChannels) {
  std::int32_t error = kErrorNone;
  auto decoder = AudioSystem::Current() ? SoundDecoder::OpenFile(path, error) : nullptr;
  return AddSample(std::move(decoder), error, maxChannels);
}

Handle SampleLoadMemory(const void* bytes, std::size_t count, std::int32_t maxChannels) {
  std::int32_t error = kErrorNone;
  auto decoder =
      AudioSystem::Current() ? SoundDecoder::OpenMemory(Copy(bytes, count), error) : nullptr;
  return AddSample(std::move(decoder), error, maxChannels);
}

Handle SampleGetChannel(Handle sample) {
  return OnDevice(Handle{0}, [&](AudioSystem& system) {
    AudioSample* found = system.FindSample(sample);
    if (!found) return Fail(kErrorHandle, Handle{0});
    // Answers the handle that Rename gives the channel taken from the sample.
    return system.Rename(*found->TakeChannel());
  });
}

bool SampleStop(Handle sample) {
  return OnDevice(false, [&](AudioSystem& system) {
    AudioSample* found = system.FindSample(sample);
    if (!found) return Fail(kErrorHandle, false);
    found->StopAll();
    return true;
  });
}

bool SampleFree(Handle sample) {
  return OnDevice(false, [&](AudioSystem& system) {
    return system.FreeSample(sample) || Fail(kErrorHandle, false);
  });
}

bool ChannelPlay(Handle channel, bool restart) {
  return OnChannel(channel, false, [&](AudioChannel& c) {
    // A channel that will not play reports kErrorNoChannel, while a failed pause below reports
    // kErrorNotPlaying.
    return c.Play(restart) || Fail(kErrorNoChannel, false);
  });
}

bool ChannelPause(Handle channel) {
  return OnChannel(channel, false,
                   [](AudioChannel& c) { return c.Pause() || Fail(kErrorNotPlaying, false); });
}

bool ChannelStop(Handle channel) {
  return OnChannel(channel, false, [](AudioChannel& c) {
    c.Stop();
    return true;
  });
}

std::int32_t ChannelIsActive(Handle channel) {
  // An unknown handle reads as kStopped, with kErrorHandle set to tell it apart from a real stop.
  return OnChannel(channel, kStopped, [](AudioChannel& c) { return c.State(); });
}

double ChannelGetLength(Handle channel) {
  return OnDevice(-1.0, [&](AudioSystem& system) {
    // Accepts a channel handle or a sample handle, looking up channels first; -1 means neither was
    // found.
    if (AudioChannel* c = system.FindChannel(channel)) return c->Length();
    if (AudioSample* sample = system.FindSample(channel)) return sample->Length();
    return Fail(kErrorHandle, -1.0);
  });
}

double ChannelGetPosition(Handle channel) {
  return OnChannel(channel, -1.0, [](AudioChannel& c) { return c.Position(); });
}

bool ChannelGetAttributes(Handle channel, ChannelAttributes& attributes) {
  return OnChannel(channel, false, [&](AudioChannel& c) {
    attributes = c.Attributes();
    return true;
  });
}

bool ChannelSetAttributes(Handle channel, const ChannelAttributes& attributes) {
  return OnChannel(channel, false, [&](AudioChannel& c) {
    c.SetAttributes(attributes);
    return true;
  });
}

bool ChannelSetLoop(Handle channel, bool loop) {
  return OnChannel(channel, false, [&](AudioChannel& c) {
    c.SetLoop(loop);
    return true;
  });
}

// Every public call sets or clears this code, so it describes only the latest call.
std::int32_t ErrorGetCode() {
  return gError;
}

}  // namespace platform::audio
