/*
 * Tests the audio layer through its call interface. Sounds are made from files or bytes as streams
 * or samples, then played, paused, stopped, looped, freed and pushed past the device's voices, and
 * each test checks channel state, position, length, attributes and the error code left behind.
 * AudioTest runs on the fixture that starts the silent device before each test, shuts it down
 * after, and writes tone files into a temp folder. AudioKindTest repeats each behaviour once on a
 * stream and once on a sample channel, both opened through Open. Timed expectations poll with
 * WaitFor where they can rather than trusting one fixed sleep.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/resources/Resources.h"

using namespace platform::audio;
using audiotest::Sleep;
using audiotest::WaitFor;

namespace {

// Encoded files kept beside the tests; the OGG and FLAC cases need them because ToneFile only
// writes WAV through MakeWave.
const std::string kData = std::string(MORROWGATE_TEST_DATA) + "/audio/";

enum class Kind { Stream, Sample };

// Gives each instantiated test a readable suffix, such as RateSetsTheSpeed/Sample, instead of a
// parameter index.
std::string KindName(const testing::TestParamInfo<Kind>& info) {
  return info.param == Kind::Stream ? "Stream" : "Sample";
}

class AudioTest : public audiotest::AudioFixture {
 protected:
  // A channel that plays the file: the stream itself, or a channel of a new sample.
  Handle Open(Kind kind, const std::string& path, std::int32_t maxChannels = 1) {
    // For a sample, maxChannels goes to SampleLoadFile and only the first channel's handle comes
    // back; the sample's own handle is dropped, so tests using Open never free it themselves.
    if (kind == Kind::Stream) return StreamCreateFile(path);
    return SampleGetChannel(SampleLoadFile(path, maxChannels));
  }
  double Position(Handle channel) { return ChannelGetPosition(channel); }
  // Also true for an unknown or stale handle, since ChannelIsActive reports kStopped for those, so
  // a wait on a bad handle ends at once.
  bool Stopped(Handle channel) { return ChannelIsActive(channel) == kStopped; }
};

// Each TEST_P on this fixture runs once per Kind given in the instantiation further down.
class AudioKindTest : public AudioTest, public testing::WithParamInterface<Kind> {};

}  // namespace

TEST_F(AudioTest, ReadsWavOggAndFlacFromFilesAndMemoryAsStreamsAndSamples) {
  const struct {
    std::string path;
    double seconds;
    std::int32_t rate;
  } cases[] = {{ToneFile("mono.wav", 0.3, 22050, 1), 0.3, 22050},
               {ToneFile("stereo.wav", 0.5, 44100, 2), 0.5, 44100},
               {kData + "tone-0.25s-22050-mono.ogg", 0.25, 22050},
               {kData + "tone-0.25s-44100-stereo.flac", 0.25, 44100}};
  for (const auto& c : cases) {
    // The file's bytes go into a vector so the memory calls get the same data the file calls read.
    const std::string file = ReadBytes(c.path);
    std::vector<std::uint8_t> bytes(file.begin(), file.end());
    // Index 1 is the stream from memory, the one played at the end of each case.
    const Handle channels[] = {StreamCreateFile(c.path),
                               StreamCreateMemory(bytes.data(), bytes.size()),
                               SampleGetChannel(SampleLoadFile(c.path, 1)),
                               SampleGetChannel(SampleLoadMemory(bytes.data(), bytes.size(), 1))};
    bytes.assign(bytes.size(), 0);  // the sounds hold their own copies
    for (const Handle channel : channels) {
      ASSERT_NE(channel, 0u) << c.path << " error " << ErrorGetCode();
      // Length is in seconds and must match within a millisecond, e.g. 0.3 for the 22050 Hz mono
      // WAV.
      EXPECT_NEAR(ChannelGetLength(channel), c.seconds, 0.001) << c.path;
      ChannelAttributes attributes;
      ASSERT_TRUE(ChannelGetAttributes(channel, attributes));
      EXPECT_EQ(attributes.rate, c.rate) << c.path;
      // A new channel starts at full volume and centred, whatever the file.
      EXPECT_EQ(attributes.volume, 100);
      EXPECT_EQ(attributes.pan, 0);
    }
    // A stream from memory plays its copy to the end.
    ChannelSetAttributes(channels[1], {4 * c.rate, 100, 0});
    // At four times the file's own rate a 0.5 s case ends in about 0.125 s, well inside WaitFor's
    // five seconds, and it plays after the caller's bytes were zeroed above.
    ASSERT_TRUE(ChannelPlay(channels[1], true));
    EXPECT_TRUE(WaitFor([&] { return Stopped(channels[1]); })) << c.path;
  }
}

#ifndef _WIN32
// Only off Windows, since it needs mkfifo and /dev/zero.
TEST_F(AudioTest, BadInputFailsWithItsErrorCode) {
  const std::string missing = (Folder() / "missing.wav").string();
  const std::string garbage = (Folder() / "garbage.wav").string();
  // A thousand copies of one byte, which match no audio format.
  WriteBytes(garbage, std::string(1000, '\x5A'));
  const std::string pipe = (Folder() / "pipe.wav").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);  // nobody writes to it: reading would wait for ever
  const std::vector<std::uint8_t> noise(64, 7);
  const std::vector<std::uint8_t> wave = audiotest::ToneWave(0.1);
  // A valid stream that is never played, used by the last two cases.
  const Handle stopped = StreamCreateFile(ToneFile("ok.wav", 0.1));

  // Each entry pairs a call that must fail with the code ErrorGetCode must give right after it.
  const struct {
    const char* what;
    std::function<bool()> call;  // true when the call reported failure
    std::int32_t error;
  } cases[] = {
      {"missing stream file", [&] { return StreamCreateFile(missing) == 0; }, kErrorFileOpen},
      {"missing sample file", [&] { return SampleLoadFile(missing, 1) == 0; }, kErrorFileOpen},
      {"a pipe as a stream file", [&] { return StreamCreateFile(pipe) == 0; }, kErrorFileOpen},
      {"a device as a sample file", [&] { return SampleLoadFile("/dev/zero", 1) == 0; },
       kErrorFileOpen},
      {"garbage stream file", [&] { return StreamCreateFile(garbage) == 0; }, kErrorFormat},
      {"garbage sample file", [&] { return SampleLoadFile(garbage, 2) == 0; }, kErrorFormat},
      {"no bytes", [&] { return StreamCreateMemory(nullptr, 0) == 0; }, kErrorFileOpen},
      {"garbage bytes", [&] { return SampleLoadMemory(noise.data(), 64, 1) == 0; }, kErrorFormat},
      {"no channels", [&] { return SampleLoadMemory(wave.data(), wave.size(), 0) == 0; },
       kErrorParameter},
      {"unknown sample", [&] { return SampleGetChannel(12345) == 0; }, kErrorHandle},
      {"unknown channel", [&] { return !ChannelPlay(0, true); }, kErrorHandle},
      {"sample is no channel",
       [&] { return !ChannelPlay(SampleLoadMemory(wave.data(), wave.size(), 1), true); },
       kErrorHandle},
      {"pause while stopped", [&] { return !ChannelPause(stopped); }, kErrorNotPlaying},
      {"freed twice", [&] { return StreamFree(stopped) && !StreamFree(stopped); }, kErrorHandle},
  };
  // Cases run in order, so freeing stopped twice must stay after the pause case that still needs
  // it.
  for (const auto& c : cases) {
    EXPECT_TRUE(c.call()) << c.what;
    EXPECT_EQ(ErrorGetCode(), c.error) << c.what;
  }
  // Queries on an unknown handle give values rather than failing: -1 for length, kStopped for
  // state.
  EXPECT_EQ(ChannelGetLength(999), -1.0);
  EXPECT_EQ(ChannelIsActive(999), kStopped);
}
#endif  // _WIN32

TEST_F(AudioTest, TruncatedFileLoadsWhatItHasOrFailsCleanly) {
  std::vector<std::uint8_t> wave = audiotest::ToneWave(1.0);
  wave.resize(wave.size() / 4);  // the header still promises a second
  const Handle sample = SampleLoadMemory(wave.data(), wave.size(), 1);
  // Either outcome passes: rejected with a format error, or loaded with only what the bytes hold.
  if (sample == 0) {
    EXPECT_EQ(ErrorGetCode(), kErrorFormat);
  } else {
    // A quarter of a one-second tone holds under 0.25 s of samples once the header is counted, so
    // staying under 0.3 shows the header's length was not believed.
    EXPECT_LT(ChannelGetLength(sample), 0.3);
  }
}

TEST_F(AudioTest, WithoutADeviceEveryCallFailsAndNothingCrashes) {
  // Made while the device runs, to test a handle that outlives it.
  const Handle before = StreamCreateFile(ToneFile("a.wav", 0.1));
  ASSERT_NE(before, 0u);
  platform::AudioShutDown();
  // A named device that does not exist fails to open and leaves the layer without a device.
  EXPECT_FALSE(platform::AudioStartUp("no such device"));
  EXPECT_FALSE(platform::AudioReady());

  const std::vector<std::uint8_t> wave = audiotest::ToneWave(0.1);
  EXPECT_EQ(StreamCreateFile(ToneFile("b.wav", 0.1)), 0u);
  EXPECT_EQ(SampleLoadMemory(wave.data(), wave.size(), 1), 0u);
  EXPECT_FALSE(ChannelPlay(before, true));  // handles of the closed device are stale
  EXPECT_EQ(ChannelIsActive(before), kStopped);
  EXPECT_EQ(ChannelGetLength(before), -1.0);
  EXPECT_FALSE(StreamFree(before));
  // Only the last failing call's code is checked; with no device it is kErrorNotStarted rather
  // than kErrorHandle.
  EXPECT_EQ(ErrorGetCode(), kErrorNotStarted);
}

TEST_P(AudioKindTest, PlaysToTheEndAndThenStandsAtTheEnd) {
  const Handle channel = Open(GetParam(), ToneFile("a.wav", 0.15));
  ASSERT_NE(channel, 0u);
  EXPECT_EQ(Position(channel), 0.0);
  ASSERT_TRUE(ChannelPlay(channel, true));
  EXPECT_EQ(ChannelIsActive(channel), kPlaying);
  ASSERT_TRUE(WaitFor([&] { return Stopped(channel); }));
  // At the end the position is exactly the length, not just near it.
  EXPECT_DOUBLE_EQ(Position(channel), ChannelGetLength(channel));
  // Played again without restart, a sound at its end starts over.
  ASSERT_TRUE(ChannelPlay(channel, false));
  // Under 0.1 of a 0.15 s tone shows it went back to the start instead of staying at the end.
  EXPECT_LT(Position(channel), 0.1);
  EXPECT_EQ(ChannelIsActive(channel), kPlaying);
}

TEST_P(AudioKindTest, LoopPlaysOnUntilTheFlagIsCleared) {
  const Handle channel = Open(GetParam(), ToneFile("a.wav", 0.1));
  ASSERT_TRUE(ChannelSetLoop(channel, true));
  ASSERT_TRUE(ChannelPlay(channel, true));
  // 0.35 s is about three and a half passes of the 0.1 s tone, so a sound still playing here has
  // looped.
  Sleep(0.35);
  EXPECT_EQ(ChannelIsActive(channel), kPlaying);
  const double position = Position(channel);
  EXPECT_GE(position, 0.0);
  // The position stays within one pass, so looping wraps back rather than counting on.
  EXPECT_LT(position, 0.1);
  // Clearing the flag lets the current pass finish and then stop.
  ASSERT_TRUE(ChannelSetLoop(channel, false));
  EXPECT_TRUE(WaitFor([&] { return Stopped(channel); }));
}

TEST_P(AudioKindTest, PauseHoldsThePlaceAndPlayResumesThere) {
  // Two seconds keeps the sound playing through every step below.
  const Handle channel = Open(GetParam(), ToneFile("a.wav", 2.0));
  ASSERT_TRUE(ChannelPlay(channel, true));
  ASSERT_TRUE(WaitFor([&] { return Position(channel) > 0.05; }));
  ASSERT_TRUE(ChannelPause(channel));
  EXPECT_EQ(ChannelIsActive(channel), kPaused);
  const double paused = Position(channel);
  Sleep(0.1);
  // Exact equality: a paused position does not move at all.
  EXPECT_EQ(Position(channel), paused);

  ASSERT_TRUE(ChannelPlay(channel, false));
  EXPECT_EQ(ChannelIsActive(channel), kPlaying);
  // Resuming never goes back before the paused place, and the wait below shows it moves on from
  // there.
  EXPECT_GE(Position(channel), paused);
  ASSERT_TRUE(WaitFor([&] { return Position(channel) > paused; }));

  ASSERT_TRUE(ChannelStop(channel));
  EXPECT_EQ(ChannelIsActive(channel), kStopped);
  ASSERT_TRUE(ChannelPlay(channel, true));
  // After a stop, a restarting play goes back below the paused place.
  EXPECT_LT(Position(channel), paused);
}

TEST_P(AudioKindTest, RateSetsTheSpeed) {
  const std::string path = ToneFile("a.wav", 3.0);
  const Handle slow = Open(GetParam(), path);
  // The same file opened twice: two streams, or two separate samples with one channel each.
  const Handle fast = Open(GetParam(), path);
  // 4 * 22050 is four times the tone's own rate, so fast should be near four times slow's
  // position; asking only for twice leaves room for timing.
  ASSERT_TRUE(ChannelSetAttributes(fast, {4 * 22050, 100, 0}));
  ASSERT_TRUE(ChannelPlay(slow, true));
  ASSERT_TRUE(ChannelPlay(fast, true));
  ASSERT_TRUE(WaitFor([&] { return Position(slow) > 0.1; }));
  const double fastPosition = Position(fast);
  const double slowPosition = Position(slow);
  EXPECT_GT(fastPosition, 2 * slowPosition);
}

// Runs every AudioKindTest once with a stream and once with a sample channel, named by KindName.
INSTANTIATE_TEST_SUITE_P(Kinds, AudioKindTest, testing::Values(Kind::Stream, Kind::Sample),
                         KindName);

TEST_F(AudioTest, StoppedStreamGoesOnFromWhereItStopped) {
  const Handle stream = StreamCreateFile(ToneFile("a.wav", 2.0));
  ASSERT_TRUE(ChannelPlay(stream, true));
  ASSERT_TRUE(WaitFor([&] { return Position(stream) > 0.1; }));
  ASSERT_TRUE(ChannelStop(stream));
  const double stopped = Position(stream);
  EXPECT_GT(stopped, 0.1);
  // Playing without restart after a stop goes on from the stop point within 0.05 s, unlike the
  // start-over after reaching the end.
  ASSERT_TRUE(ChannelPlay(stream, false));
  EXPECT_NEAR(Position(stream), stopped, 0.05);
}

TEST_F(AudioTest, StreamsKeepPlayingWithoutCallsFromTheGame) {
  // Longer than the buffers queued at the start (about 0.37 s at 44.1 kHz).
  const Handle stream = StreamCreateFile(ToneFile("a.wav", 1.5, 44100));
  ASSERT_TRUE(ChannelPlay(stream, true));
  // No calls are made during this sleep, so passing 0.6 s means the stream was refilled without
  // help.
  Sleep(0.9);
  EXPECT_GT(Position(stream), 0.6);
}

TEST_F(AudioTest, AttributesAreClampedAndRateZeroIsTheOwnRate) {
  const Handle channel = StreamCreateFile(ToneFile("a.wav", 0.1, 22050));
  const struct {
    ChannelAttributes set, expected;
  } cases[] = {{{11025, 50, -20}, {11025, 50, -20}},
               {{0, 150, -300}, {22050, 100, -100}},
               {{-5, -1, 300}, {22050, 0, 100}}};
  // Volume is held to 0..100 and pan to -100..100, and a rate of zero or below becomes the file's
  // own 22050, e.g. {-5, -1, 300} reads back as {22050, 0, 100}.
  for (const auto& c : cases) {
    ASSERT_TRUE(ChannelSetAttributes(channel, c.set));
    ChannelAttributes got;
    ASSERT_TRUE(ChannelGetAttributes(channel, got));
    EXPECT_EQ(got.rate, c.expected.rate);
    EXPECT_EQ(got.volume, c.expected.volume);
    EXPECT_EQ(got.pan, c.expected.pan);
  }
}

TEST_F(AudioTest, SampleChannelsTakeOverTheOneThatHasPlayedLongest) {
  // This sample hands out at most two channels.
  const Handle sample = SampleLoadFile(ToneFile("a.wav", 2.0), 2);
  const Handle first = SampleGetChannel(sample);
  ASSERT_TRUE(ChannelPlay(first, true));
  const Handle second = SampleGetChannel(sample);
  ASSERT_NE(second, first);
  ASSERT_TRUE(ChannelSetAttributes(second, {44100, 30, 40}));
  ASSERT_TRUE(ChannelPlay(second, true));

  // Both busy: the first one makes way and its handle goes stale.
  const Handle third = SampleGetChannel(sample);
  // Taking over gives a new handle, not either old one.
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  // The first handle is stale now, so playing it fails with kErrorHandle.
  EXPECT_FALSE(ChannelPlay(first, true));
  EXPECT_EQ(ErrorGetCode(), kErrorHandle);
  EXPECT_EQ(ChannelIsActive(second), kPlaying);
  ChannelAttributes fresh;
  ASSERT_TRUE(ChannelGetAttributes(third, fresh));
  EXPECT_EQ(fresh.rate, 22050);  // a taken-over channel starts afresh
  EXPECT_EQ(fresh.volume, 100);
  ASSERT_TRUE(ChannelPlay(third, true));

  // Now the second has played longest.
  const Handle fourth = SampleGetChannel(sample);
  // The fourth took over the second's place, so the second's handle is stale while the third plays
  // on; the fourth has not been played yet.
  EXPECT_FALSE(ChannelPlay(second, false));
  EXPECT_EQ(ChannelIsActive(third), kPlaying);
  EXPECT_EQ(ChannelIsActive(fourth), kStopped);

  // Stopping the sample stops every channel it handed out.
  ASSERT_TRUE(SampleStop(sample));
  EXPECT_EQ(ChannelIsActive(third), kStopped);
  ASSERT_TRUE(SampleFree(sample));
  // After SampleFree its channel handles and its own handle are both unknown.
  EXPECT_FALSE(ChannelPlay(third, true));
  EXPECT_EQ(ChannelGetLength(sample), -1.0);
}

// A name of the form TYPE::number is embedded: spaces around each part are trimmed, a plus sign is
// accepted, a number that does not parse whole gives 0, and a name without :: is a plain path.
TEST(AudioResourcesTest, NamesSplitIntoTypeAndNumber) {
  const struct {
    const char* name;
    bool embedded;
    const char* type;
    std::int32_t number;
  } cases[] = {{"WAVE::7", true, "WAVE", 7},    {"  wave ::  7 ", true, "wave", 7},
               {"WAVE::+12", true, "WAVE", 12}, {"WAVE::seven", true, "WAVE", 0},
               {"WAVE::7x", true, "WAVE", 0},   {"::3", true, "", 3},
               {"sounds/a.wav", false, "", 0}};
  for (const auto& c : cases) {
    std::string type;
    // Starts at -1 so an embedded name that left the number untouched fails the check.
    std::int32_t number = -1;
    EXPECT_EQ(platform::SplitResourceName(c.name, type, number), c.embedded) << c.name;
    if (!c.embedded) continue;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(number, c.number) << c.name;
  }
}

TEST(AudioResourcesTest, FoundByTypeWithoutRegardToCaseAndNumber) {
  platform::AddResource("Wave", 7, {1, 2, 3});
  for (const char* type : {"WAVE", "wave", "Wave"}) {
    // Any case of the registered type "Wave" finds the three bytes.
    const auto bytes = platform::FindResource(type, 7);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
              (std::vector<std::uint8_t>{1, 2, 3}))
        << type;
  }
  // Another number or another type finds nothing.
  EXPECT_TRUE(platform::FindResource("WAVE", 8).empty());
  EXPECT_TRUE(platform::FindResource("MIDI", 7).empty());
}

TEST_F(AudioTest, BuiltInBeepIsAPlayableSound) {
  // Found without being registered by this test, so the beep is built in.
  const auto beep = platform::FindResource("WAVE", 1);
  ASSERT_FALSE(beep.empty());
  const Handle sample = SampleLoadMemory(beep.data(), beep.size(), 1);
  ASSERT_NE(sample, 0u);
  EXPECT_NEAR(ChannelGetLength(sample), 0.2, 0.001);
}

// A voice of the device is held only while a sound plays or is paused, so far
// more sounds load than the device has voices, and plays that have ended or
// were stopped leave their voice to the next.
TEST_F(AudioTest, VoicesAreHeldOnlyWhilePlayingOrPaused) {
  // Held paused through everything below, to show a paused sound keeps its voice.
  const Handle paused = StreamCreateFile(ToneFile("paused.wav", 2.0));
  ASSERT_TRUE(ChannelPlay(paused, true));
  ASSERT_TRUE(WaitFor([&] { return Position(paused) > 0.05; }));
  ASSERT_TRUE(ChannelPause(paused));

  const std::string shortTone = ToneFile("short.wav", 0.02);
  std::vector<Handle> streams;
  std::vector<Handle> channels;
  // 600 streams and 600 one-channel samples, 1200 sounds loaded at once.
  for (int i = 0; i < 600; ++i) {
    streams.push_back(StreamCreateFile(shortTone));
    ASSERT_NE(streams.back(), 0u) << i << " error " << ErrorGetCode();
    channels.push_back(Open(Kind::Sample, shortTone));
    ASSERT_NE(channels.back(), 0u) << i << " error " << ErrorGetCode();
  }
  // In rounds of 200 plays: each round needs the voices of the one before.
  for (std::size_t first = 0; first < channels.size(); first += 100) {
    // Six rounds, each playing channels and streams first to first + 99.
    for (std::size_t i = first; i < first + 100; ++i) {
      ASSERT_TRUE(ChannelPlay(channels[i], true)) << i << " error " << ErrorGetCode();
      ASSERT_TRUE(ChannelPlay(streams[i], true)) << i << " error " << ErrorGetCode();
    }
    // All 200 must stop before the next round, so its plays can only get voices the ended ones
    // gave back.
    ASSERT_TRUE(WaitFor([&] {
      for (std::size_t i = first; i < first + 100; ++i)
        if (!Stopped(channels[i]) || !Stopped(streams[i])) return false;
      return true;
    }));
  }
  // Stopped plays give their voices back at once.
  for (int round = 0; round < 3; ++round) {
    // Three passes of 600 plays, each stopped at once: streams at odd indices, sample channels at
    // even ones.
    for (std::size_t i = 0; i < channels.size(); ++i) {
      ASSERT_TRUE(ChannelPlay(i % 2 ? streams[i] : channels[i], true)) << round << " " << i;
      ASSERT_TRUE(ChannelStop(i % 2 ? streams[i] : channels[i]));
    }
  }

  // The paused stream kept its voice and its place.
  const double at = Position(paused);
  EXPECT_GT(at, 0.05);
  EXPECT_EQ(ChannelIsActive(paused), kPaused);
  ASSERT_TRUE(ChannelPlay(paused, false));
  EXPECT_EQ(ChannelIsActive(paused), kPlaying);
  // It resumes within 0.05 s of where it was paused.
  EXPECT_NEAR(Position(paused), at, 0.05);
}

// When every voice of the device plays, one more play fails and says why;
// stopping one lets it play.
TEST_F(AudioTest, PlayBeyondTheDevicesVoicesFailsUntilOneStops) {
  // Five seconds, so none of the plays below ends during the loop.
  const std::string tone = ToneFile("long.wav", 5.0);
  std::vector<Handle> playing;
  Handle refused = 0;
  // Ends at the first refused play, or after 5000 sounds.
  for (int i = 0; i < 5000 && refused == 0; ++i) {
    // Even tries open a sample channel, odd ones a stream.
    const Handle channel = Open(i % 2 ? Kind::Stream : Kind::Sample, tone);
    ASSERT_NE(channel, 0u) << i << " error " << ErrorGetCode();
    if (ChannelPlay(channel, true)) {
      playing.push_back(channel);
    } else {
      EXPECT_EQ(ErrorGetCode(), kErrorNoChannel);
      // A refused play leaves the sound stopped.
      EXPECT_EQ(ChannelIsActive(channel), kStopped);
      refused = channel;
    }
  }
  ASSERT_NE(refused, 0u);
  // The device is expected to give at least 64 voices.
  EXPECT_GE(playing.size(), 64u);
  ASSERT_TRUE(ChannelStop(playing.front()));
  // Stopping one play frees a voice, so the refused sound now plays.
  EXPECT_TRUE(ChannelPlay(refused, true));
  EXPECT_EQ(ChannelIsActive(refused), kPlaying);
}
