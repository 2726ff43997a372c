/*
 * Tests zumBassSound, a single sound loaded as a stream or a sample from a file or a built-in WAVE
 * resource. Also tests zumBassSounds, a set of such sounds loaded from a folder. Both run against
 * the audio device set up by AudioFixture, with gSoundReady set and a headless host that records
 * message boxes. Load and play failures show up as messages there, while a bad set index throws
 * GameError. The tests drive the public calls in order (Initialize, then Play, Pause, Stopz,
 * Terminate) and check the outcome through the raw audio layer's channel attributes, positions and
 * activity.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "base/GameError.h"
#include "base/Random.h"
#include "platform/audio/Audio.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/resources/Resources.h"
#include "shell/modMain.h"
#include "toolkit/audio/zumBassSound.h"
#include "toolkit/audio/zumBassSounds.h"

namespace audio = platform::audio;
using audiotest::Sleep;
using audiotest::WaitFor;

namespace {

// Passing kKeep to Play leaves that setting as it was.
constexpr double kKeep = zumBassSound::kKeep;
// Type codes for Initialize: 1 loads a stream, 0 a sample.
constexpr std::int32_t kStream = 1;
constexpr std::int32_t kSample = 0;

// A device, a headless host that records message boxes, and gSoundReady set.
class zumBassSoundTest : public audiotest::AudioFixture {
 protected:
  // The host goes in after the base fixture and comes out before it. It is reset to null before
  // host_ is destroyed, so no global pointer outlives it.
  void SetUp() override {
    AudioFixture::SetUp();
    platform::SetCurrentHost(&host_);
    gSoundReady = true;
  }
  void TearDown() override {
    gSoundReady = false;
    platform::SetCurrentHost(nullptr);
    AudioFixture::TearDown();
  }
  const std::vector<std::string>& Messages() const { return host_.MessageBoxes(); }
  // Fails the test if the attributes can't be read, and then returns a default-constructed set.
  audio::ChannelAttributes Attributes(const zumBassSound& sound) {
    audio::ChannelAttributes attributes;
    EXPECT_TRUE(audio::ChannelGetAttributes(sound.BassHandle(), attributes));
    return attributes;
  }

 private:
  platform::HeadlessHost host_;
};

}  // namespace

TEST_F(zumBassSoundTest, WithoutSoundReadyNothingHappens) {
  // This is cleared after SetUp set it, so every call below meets a sound system that is not
  // ready.
  gSoundReady = false;
  const std::string path = ToneFile("a.wav", 0.2);
  for (const std::int32_t typez : {kStream, kSample}) {
    zumBassSound sound;
    sound.Initialize(typez, path, 2);
    sound.Play(0, 0, 0, 1);
    sound.Pause();
    sound.Stopz();
    sound.Terminate();
    // None of the calls loads or reports anything: the handle stays 0, the name empty and the
    // length 0.
    EXPECT_EQ(sound.BassHandle(), 0u);
    EXPECT_EQ(sound.Filename(), "");
    EXPECT_EQ(sound.Length(), 0.0f);
    EXPECT_FALSE(sound.PlayingStream());
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(zumBassSoundTest, LoadsFilesAndBuiltInSoundsAsStreamsAndSamples) {
  platform::AddResource("WAVE", 7, audiotest::ToneWave(0.3));
  const std::string path = ToneFile("a.wav", 0.5);
  const struct {
    std::string name;
    float seconds;
  } cases[] = {{path, 0.5f}, {"WAVE::7", 0.3f}, {"  wave ::  7 ", 0.3f}, {"WAVE::1", 0.2f}};
  for (const auto& c : cases) {
    for (const std::int32_t typez : {kStream, kSample}) {
      zumBassSound sound;
      sound.Initialize(typez, c.name, 1);
      EXPECT_NE(sound.BassHandle(), 0u) << c.name;
      EXPECT_EQ(sound.Typez(), typez);
      EXPECT_EQ(sound.Filename(), c.name);
      EXPECT_NEAR(sound.Length(), c.seconds, 0.001) << c.name;
    }
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(zumBassSoundTest, LoadAndPlayFailuresAreReportedAndTheObjectStays) {
  const std::string missing = (Folder() / "missing.wav").string();
  const struct {
    std::int32_t typez;
    std::string name;
    std::int32_t loadError;
  } cases[] = {{kStream, missing, audio::kErrorFileOpen},
               {kSample, missing, audio::kErrorFileOpen},
               {kSample, "WAVE::99", audio::kErrorFileOpen},
               {kStream, "WAVE::seven", audio::kErrorFileOpen}};
  for (const auto& c : cases) {
    const std::size_t before = Messages().size();
    zumBassSound sound;
    // A failed Initialize leaves handle 0, so the following Play fails too. That adds a second
    // message carrying the handle error code, and both messages must match the expected text
    // exactly.
    sound.Initialize(c.typez, c.name, 1);
    EXPECT_EQ(sound.BassHandle(), 0u);
    sound.Play();
    ASSERT_EQ(Messages().size(), before + 2) << c.name;
    EXPECT_EQ(Messages()[before], "Error: zumBassSound: Initialize: Could not initialize '" +
                                      c.name + ". Bass Error Code:" + std::to_string(c.loadError));
    EXPECT_EQ(Messages()[before + 1], "Error: zumBassSound: Play: Could not play '" + c.name + "." +
                                          std::to_string(audio::kErrorHandle));
    EXPECT_EQ(sound.Length(), 0.0f);
    EXPECT_FALSE(sound.PlayingStream());
  }
}

TEST_F(zumBassSoundTest, SettingsBecomeRateVolumeAndPan) {
  zumBassSound sound;
  sound.Initialize(kStream, ToneFile("a.wav", 0.2, 22050), 1);
  const audio::ChannelAttributes initial = Attributes(sound);
  EXPECT_EQ(initial.rate, 22050);

  // Volume in -100..100 maps to 0..100 as (v + 100) / 2, and pan passes straight through; both
  // round half to even. So volume 1 gives 50.5 → 50, volume 3 gives 51.5 → 52, pan 32.5 → 32 and
  // pan 33.5 → 34. Frequency scales the 22050 rate: +50 multiplies by 1.5 (33075), +100 by 2, -50
  // divides by 1.5 (14700) and -100 by 2.
  const struct {
    double volume, pan, frequency;
    audio::ChannelAttributes expected;
  } cases[] = {{0, 0, 0, {22050, 50, 0}},           {-100, -100, 100, {44100, 0, -100}},
               {100, 100, -100, {11025, 100, 100}}, {0, 0, 50, {33075, 50, 0}},
               {0, 0, -50, {14700, 50, 0}},         {1, 32.5, 0, {22050, 50, 32}},
               {3, 33.5, 0, {22050, 52, 34}}};
  for (const auto& c : cases) {
    sound.Volume(c.volume);
    sound.Pan(c.pan);
    sound.Frequency(c.frequency);
    const audio::ChannelAttributes got = Attributes(sound);
    EXPECT_EQ(got.rate, c.expected.rate) << c.frequency;
    EXPECT_EQ(got.volume, c.expected.volume) << c.volume;
    EXPECT_EQ(got.pan, c.expected.pan) << c.pan;
  }

  // Play keeps what it is not given.
  sound.Volume(60);
  sound.Pan(-20);
  // The kept volume 60 becomes (60 + 100) / 2 = 80 and the kept pan stays -20. Frequency 50 gives
  // 22050 × 1.5 = 33075, and the kept loop flag stays false.
  sound.Play(kKeep, kKeep, 50, kKeep);
  const audio::ChannelAttributes played = Attributes(sound);
  EXPECT_EQ(played.rate, 33075);
  EXPECT_EQ(played.volume, 80);
  EXPECT_EQ(played.pan, -20);
  EXPECT_FALSE(sound.Loopz());
}

TEST_F(zumBassSoundTest, LoopAndTheEndOfPlay) {
  for (const std::int32_t typez : {kStream, kSample}) {
    zumBassSound sound;
    sound.Initialize(typez, ToneFile("a.wav", 0.1), 1);
    // A 0.1 s tone that loops must still be playing after 0.3 s. Clearing Loopz lets it stop on
    // its own.
    sound.Play(0, 0, 0, true);
    EXPECT_TRUE(sound.Loopz());
    Sleep(0.3);
    EXPECT_TRUE(sound.PlayingStream()) << typez;
    sound.Loopz(false);
    EXPECT_TRUE(WaitFor([&] { return !sound.PlayingStream(); })) << typez;
  }
}

TEST_F(zumBassSoundTest, PausedSoundResumesWhereItStoppedWhateverTheArguments) {
  for (const std::int32_t typez : {kStream, kSample}) {
    zumBassSound sound;
    sound.Initialize(typez, ToneFile("a.wav", 2.0), 1);
    sound.Play();
    const std::uint32_t channel = sound.BassHandle();
    ASSERT_TRUE(WaitFor([&] { return audio::ChannelGetPosition(channel) > 0.05; }));
    sound.Pause();
    EXPECT_FALSE(sound.PlayingStream());
    const double paused = audio::ChannelGetPosition(channel);

    // Resuming a paused sound ignores every argument. The same channel continues from its paused
    // position, within half a second of it; the 300 frequency does not change the rate, and the
    // loop flag is not set.
    sound.Play(100, 100, 300, true);
    EXPECT_EQ(sound.BassHandle(), channel) << typez;
    EXPECT_TRUE(sound.PlayingStream());
    EXPECT_GE(audio::ChannelGetPosition(channel), paused);
    EXPECT_LT(audio::ChannelGetPosition(channel), paused + 0.5);
    EXPECT_EQ(Attributes(sound).rate, 22050);
    EXPECT_FALSE(sound.Loopz());
  }
}

TEST_F(zumBassSoundTest, SamplePlaysOverlapUpToTheMaximumThenTakeOverTheOldest) {
  zumBassSound sound;
  // With at most 2 overlapping plays, the third play takes over the oldest channel. channels[0]
  // becomes an invalid handle while the other two keep playing.
  sound.Initialize(kSample, ToneFile("a.wav", 2.0), 2);
  std::vector<std::uint32_t> channels;
  for (int i = 0; i < 3; ++i) {
    sound.Play();
    channels.push_back(sound.BassHandle());
  }
  EXPECT_NE(channels[0], channels[1]);
  EXPECT_NE(channels[1], channels[2]);
  EXPECT_EQ(audio::ChannelIsActive(channels[1]), audio::kPlaying);
  EXPECT_EQ(audio::ChannelIsActive(channels[2]), audio::kPlaying);
  // The result is ignored; only the error code this call leaves behind is checked.
  audio::ChannelIsActive(channels[0]);
  EXPECT_EQ(audio::ErrorGetCode(), audio::kErrorHandle);  // taken over

  // Stopz stops every channel the sample has open, not only the last one.
  sound.Stopz();
  EXPECT_EQ(audio::ChannelIsActive(channels[1]), audio::kStopped);
  EXPECT_EQ(audio::ChannelIsActive(channels[2]), audio::kStopped);
  sound.Play();  // a fresh channel after Stopz
  EXPECT_NE(sound.BassHandle(), channels[2]);
  EXPECT_TRUE(sound.PlayingStream());
}

TEST_F(zumBassSoundTest, TerminateStopsAndReleasesTheStream) {
  zumBassSound sound;
  sound.Initialize(kStream, ToneFile("a.wav", 1.0), 1);
  sound.Play();
  const std::uint32_t stream = sound.BassHandle();
  sound.Terminate();
  EXPECT_EQ(sound.BassHandle(), 0u);
  EXPECT_FALSE(sound.PlayingStream());
  // StreamFree failing on the old handle shows that Terminate already freed it.
  EXPECT_FALSE(audio::StreamFree(stream));  // already gone
}

TEST_F(zumBassSoundTest, SetPlaysByNumberAndAtRandomAndTracksTheLastOne) {
  // One file sits in a subfolder. The random run below sees all three, so the set loads subfolders
  // too.
  for (const char* name : {"c.wav", "a.wav", "s/b.wav"}) ToneFile(name, 1.0);
  zumBassSounds set;
  set.Initialize(kStream, Folder().string(), 1);
  EXPECT_FALSE(set.Playing());
  // Nothing has played yet, so the set has no current sound.
  EXPECT_EQ(set.Sound(), nullptr);

  // Indexes start at 1, and index 2 here is c.wav.
  set.PlaySpecific(2);
  ASSERT_NE(set.Sound(), nullptr);
  EXPECT_EQ(std::filesystem::path(set.Sound()->Filename()), Folder() / "c.wav");
  zumBassSound* second = set.Sound();
  set.PlaySpecific(1);
  EXPECT_TRUE(set.Playing());

  // Only the last one played is stopped and forgotten.
  set.Stopz();
  EXPECT_FALSE(set.Playing());
  EXPECT_EQ(set.Sound(), nullptr);
  EXPECT_TRUE(second->PlayingStream());

  // A fixed seed makes the 300 random picks repeatable. With three sounds each is expected about
  // 100 times; the test asks only for more than 60.
  Randomize(11);
  std::map<std::string, int> seen;
  for (int i = 0; i < 300; ++i) {
    set.PlayRandom(-100);
    ++seen[set.Sound()->Filename()];
  }
  EXPECT_EQ(seen.size(), 3u);
  for (const auto& [name, times] : seen) EXPECT_GT(times, 60) << name;
  set.Terminate();
  EXPECT_FALSE(set.Playing());
}

TEST_F(zumBassSoundTest, SetIndexOutsideTheSetRaisesTheIndexError) {
  ToneFile("a.wav", 0.1);
  zumBassSounds set;
  set.Initialize(kSample, Folder().string(), 1);
  zumBassSounds empty;
  empty.Initialize(kSample, (Folder() / "missing").string(), 1);
  // Valid indexes run from 1 to the set's size. On an empty set, PlayRandom still asks for index 1
  // and fails against a size of 0.
  const struct {
    zumBassSounds* set;
    std::int32_t index;  // 0: PlayRandom
    const char* text;
  } cases[] = {{&set, -1, "Index '-1' is either below 1 or larger than 1"},
               {&set, 2, "Index '2' is either below 1 or larger than 1"},
               {&empty, 0, "Index '1' is either below 1 or larger than 0"}};
  for (const auto& c : cases) {
    try {
      // Either call must throw; reaching ADD_FAILURE means no error was raised.
      c.index == 0 ? c.set->PlayRandom() : c.set->PlaySpecific(c.index);
      ADD_FAILURE() << c.text;
    } catch (const GameError& e) {
      EXPECT_EQ(e.number, static_cast<std::int32_t>(0x80040001u));
      EXPECT_EQ(e.text, c.text);
    }
  }
  // The failed calls leave nothing playing.
  EXPECT_FALSE(set.Playing());
}

// A set holds far more sounds than the device has voices: each takes a voice
// only while it plays, so every one loads and plays, and the last one loaded
// still overlaps its plays up to its maximum.
TEST_F(zumBassSoundTest, SetOfAThousandSoundsLoadsAndEverySamplePlays) {
  const std::vector<std::uint8_t> tone = audiotest::ToneWave(0.02);
  // 999 short tones plus z.wav make 1000 files. z.wav is played as index 1000, so it sorts last,
  // and at 3 s long it is still sounding during the overlap check.
  for (int i = 0; i < 999; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "s%03d.wav", i);
    WriteBytes(Folder() / name, tone);
  }
  ToneFile("z.wav", 3.0);
  for (const std::int32_t type : {kSample, kStream}) {
    SCOPED_TRACE(type == kStream ? "streams" : "samples");
    zumBassSounds set;
    set.Initialize(type, Folder().string(), 3);
    EXPECT_EQ(Messages(), std::vector<std::string>());
    for (std::int32_t i = 1; i <= 1000; ++i) {
      // Each sound is stopped before the next. This checks that every one of the thousand can load
      // and start.
      set.PlaySpecific(i);
      ASSERT_TRUE(set.Sound()->BassHandle() != 0) << i;
      set.Stopz();
    }
    if (type == kSample) {
      // Three plays of the last sample, its maximum, must all be on channels that are still
      // playing.
      std::vector<std::uint32_t> channels;
      for (int i = 0; i < 3; ++i) {
        set.PlaySpecific(1000);
        channels.push_back(set.Sound()->BassHandle());
      }
      for (const std::uint32_t channel : channels)
        EXPECT_EQ(audio::ChannelIsActive(channel), audio::kPlaying);
    }
    EXPECT_EQ(Messages(), std::vector<std::string>());
  }
}
