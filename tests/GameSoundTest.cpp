// The game's sound, heard through OpenAL Soft's wave-file output: a scripted
// game is played in real time (20 ms a frame) by a child test process whose
// audio goes into a WAV file, and each effect must be found in that file at
// the frame of the event it belongs to. The events are read from the state of
// the world, not from the sound player.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "base/Numbers.h"
#include "game/ColourClass.h"
#include "game/GameSound.h"
#include "game/clsMan.h"
#include "game/clsMonster.h"
#include "game/clsSoundPlayer.h"
#include "game/frmMain.h"
#include "platform/audio/AudioDevice.h"
#include "platform/input/VirtualKeys.h"
#include "shell/modMain.h"
#include "tests/ScratchFolder.h"
#include "tests/TestFiles.h"
#include "tests/TestWorld.h"
#include "toolkit/graphics/modGraphic.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

namespace vk = platform::vk;

namespace fs = std::filesystem;

const fs::path kBuiltSounds = fs::path(MORROWGATE_BUILD_DIR) / "sounds";
constexpr const char* kTrackFolderVariable = "MORROWGATE_SOUND_TRACK";
constexpr const char* kMutedVariable = "MORROWGATE_SOUND_MUTED";
constexpr int kRate = 22050;
constexpr double kFrameSeconds = 0.02;

constexpr std::uint32_t kGrip = ColourClass::kGripYellowSample;
constexpr std::uint32_t kPlate = ColourClass::kCutYellowSample;
constexpr std::uint32_t kFlesh = ColourClass::kFleshSample;
constexpr std::uint32_t kDeadly = ColourClass::kDeadlyRedSample;

// --- WAV files ----------------------------------------------------------------

struct Track {
  int rate = 0;
  std::vector<float> samples;  // the channels mixed to one
};

std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

// 16-bit PCM, plain or extensible. The data runs to the end of the file: a
// writer that was not closed leaves its sizes unset.
Track ReadWave(const fs::path& path) {
  const std::string file = ReadBytes(path);
  const std::vector<std::uint8_t> bytes(file.begin(), file.end());
  Track track;
  if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF") return track;
  int channels = 0, bits = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id(bytes.begin() + static_cast<long>(at),
                         bytes.begin() + static_cast<long>(at) + 4);
    const std::uint32_t size = Little(bytes, at + 4, 4);
    if (id == "fmt ") {
      channels = static_cast<int>(Little(bytes, at + 10, 2));
      track.rate = static_cast<int>(Little(bytes, at + 12, 4));
      bits = static_cast<int>(Little(bytes, at + 22, 2));
    } else if (id == "data") {
      if (bits != 16 || channels < 1) return track;
      const std::size_t frames = (bytes.size() - at - 8) / (2 * channels);
      track.samples.resize(frames);
      for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
          sum += static_cast<std::int16_t>(Little(bytes, at + 8 + 2 * (f * channels + c), 2));
        }
        track.samples[f] = sum / (32768.0f * channels);
      }
      return track;
    }
    at += 8 + size + (size & 1);
  }
  return track;
}

// --- the scripted game ------------------------------------------------------------

// Stands still: grip to hold on to, a strong yellow plate at the foot of its
// left face with white flesh behind it, all within the sword's reach from the
// ground.
std::uint32_t TargetPixel(std::int32_t x, std::int32_t y) {
  if (y == 5 && x == 0) return kPlate;
  if (y == 5 && (x == 1 || x == 2)) return kFlesh;
  return kGrip;
}

// Its left face kills.
std::uint32_t SpikyPixel(std::int32_t x, std::int32_t) {
  return x < 2 ? kDeadly : kGrip;
}

// The keys of the next frame, chosen from the world as it is.
class Player {
 public:
  std::set<std::uint8_t> Keys(std::int64_t frame, bool unmuteAt200) {
    if (unmuteAt200 && frame == 200) return {vk::kM};
    clsMan& man = *frmMain->mMan;
    clsMonster& monster = frmMain->Monster(1);
    if (monster.mFileName != fileName_) {
      // A new monster: bring it up a few steps to his right rather than 300 away.
      fileName_ = monster.mFileName;
      monster.mX = Int(man.mX) + 10;
      landedFrames_ = 0;
    }
    landedFrames_ =
        monster.mState == clsMonster::kActive && monster.mSY == 0 ? landedFrames_ + 1 : 0;
    ++count_;
    switch (step_) {
      case 0:  // wait for the monster to stand
        return landedFrames_ > 10 ? Next(1, {vk::kSpace}) : Nothing();
      case 1:  // jump and come down hard
        if (count_ < 3) return {vk::kSpace};
        return man.mLanded == 15 && man.mRecover == 0 && count_ > 20 ? Next(2, {vk::kRight})
                                                                     : Nothing();
      case 2:  // run up to it
        if (man.mX < monster.mX - 1.6) return {vk::kRight};
        return count_ > 3 ? Next(3, {vk::kX}) : std::set<std::uint8_t>{vk::kRight};
      case 3:  // hold on for a while, climb half a cell and let go: a short drop
        if (count_ < 40) return {vk::kX};
        if (count_ < 48) return {vk::kX, vk::kUp};
        return Next(4, {});
      case 4:  // F twice: 400 hit points left
        if (count_ == 5 || count_ == 10) return {vk::kF};
        return count_ > 15 ? Next(5, {vk::kZ}) : Nothing();
      case 5:  // four full strikes to the right
        if (count_ < 102) return {vk::kZ};
        if (count_ == 102) return {vk::kRight};
        if (count_ < 125) return Nothing();
        return ++strikes_ < 4 ? Next(5, {vk::kZ}) : Next(6, {});
      case 6:  // wait for the next monster to hop and land, then run into its red face
        if (man.mState != clsMan::kAlive) return Next(7, {});
        if (monster.mFileName.find("Spiky") == std::string::npos) return Nothing();
        if (monster.mState == clsMonster::kActive && monster.mSY != 0) ++airFrames_;
        if (airFrames_ < 20 || landedFrames_ < 10) return Nothing();
        if (!broughtBack_) monster.mX = Int(man.mX) + 4;  // it hopped away
        broughtBack_ = true;
        return {vk::kRight};
      default:
        return count_ > 60 ? std::set<std::uint8_t>{vk::kEscape} : Nothing();
    }
  }

 private:
  static std::set<std::uint8_t> Nothing() { return {}; }
  std::set<std::uint8_t> Next(int step, std::set<std::uint8_t> keys) {
    step_ = step;
    count_ = 0;
    return keys;
  }

  std::string fileName_;
  int landedFrames_ = 0;
  int step_ = 0;
  int count_ = 0;
  int strikes_ = 0;
  int airFrames_ = 0;
  bool broughtBack_ = false;
};

// What happened in a frame, read from the world's state before and after it.
struct Snapshot {
  double x = 0, sx = 0, sy = 0;
  std::int32_t jumpKey = 0, landed = 0, attach = 0, manState = 0, phase = 0, hitPoint = 0,
               monsterState = 0, left = 0;
  double recover = 0, swordCounter = 0, monsterSY = 0, area = 0;
  std::string fileName;
  std::int32_t plate = 0;

  static Snapshot Take() {
    Snapshot s;
    const clsMan& man = *frmMain->mMan;
    clsMonster& monster = frmMain->Monster(1);
    s.x = man.mX;
    s.sx = man.mSX;
    s.sy = man.mSY;
    s.jumpKey = man.mJumpKeyHeld;
    s.landed = man.mLanded;
    s.attach = man.mAttachMonster;
    s.manState = man.mState;
    s.recover = man.mRecover;
    s.swordCounter = man.mSwordCounter;
    s.phase = monster.mMonsterMoveIndex;
    s.hitPoint = monster.mHitPoint;
    s.monsterState = monster.mState;
    s.monsterSY = monster.mSY;
    s.fileName = monster.mFileName;
    s.area = static_cast<double>(monster.mWidth) * monster.mHeight;
    s.left = gMonstersLeft;
    s.plate = monster.GetColour2(monster.mX, monster.mY + 5);
    return s;
  }
};

// A sound that a frame's events call for, with the frequency shift the game
// plays it at (per cent of its own rate).
struct Heard {
  GameSound sound;
  double frequency;
};

std::vector<Heard> Events(const Snapshot& was, const Snapshot& now, bool first, int& cellsRun) {
  std::vector<Heard> events;
  const auto add = [&](bool happened, GameSound sound, double frequency = 0) {
    if (happened) events.push_back({sound, frequency});
  };
  const double size = clsSoundPlayer::SizeFrequency(now.area);
  add(first || now.fileName != was.fileName, GameSound::Roar, size);
  add(was.jumpKey == 0 && now.jumpKey != 0, GameSound::Jump);
  add(was.recover == 0 && now.recover == 11, GameSound::LandHard);
  const double fall = was.sy * 0.99 + 0.02;
  add(was.landed < 15 && now.landed == 15 && was.attach == 0 && now.attach == 0 &&
          now.recover == 0 && fall >= 0.04,
      GameSound::LandSoft);
  // A footfall every three cells he runs across the ground; the monster
  // shoving him is no step of his.
  const bool ran = was.manState == clsMan::kAlive && was.landed == 15 && now.landed == 15 &&
                   was.attach == 0 && now.attach == 0 && std::fabs(now.sx) > 0.005 &&
                   Int(was.x + now.sx) != Int(was.x);
  add(ran && cellsRun++ % 3 == 0, GameSound::Step);
  add(was.attach == 0 && now.attach != 0, GameSound::Hold);
  add(was.swordCounter == 0 && now.swordCounter > 0, GameSound::Charge, now.swordCounter);
  add(was.swordCounter > 50 && now.recover == 19, GameSound::Strike,
      clsSoundPlayer::StrikeFrequency(was.swordCounter));
  add(was.plate != ColourClass::kEmpty && now.plate == ColourClass::kEmpty &&
          now.fileName == was.fileName,
      GameSound::Cut);
  add(now.fileName == was.fileName && (now.hitPoint < was.hitPoint || now.phase > was.phase),
      GameSound::Wound);
  add(now.fileName == was.fileName && now.phase > was.phase, GameSound::PhaseEmptied);
  add(now.left < was.left, GameSound::Fanfare);
  add(was.manState == clsMan::kAlive && now.manState == clsMan::kDead, GameSound::Death);
  add(now.monsterState == clsMonster::kActive && now.monsterSY == 0 &&
          was.monsterSY * 0.99 + 0.02 > 0.1,
      GameSound::Thud, size);
  return events;
}

// The child's half: plays the scripted game and writes, beside the track
// that OpenAL Soft writes, when each frame ended and what happened in it.
void PlayScriptedGame(const fs::path& folder, bool muted) {
  platform::HeadlessHost::Options options;
  options.screenWidth = 640;
  options.screenHeight = 480;
  TestWorld world(options);
  world.WriteNotices();
  world.WritePicture("Monsters/1 Target 0.gif", 12, 6, TargetPixel);
  world.WritePicture("Monsters/2 Spiky 19.gif", 10, 6, SpikyPixel);  // hops
  fs::copy(kBuiltSounds, world.Folder() / "sounds", fs::copy_options::recursive);

  std::ofstream log(folder / "events.txt");
  Player player;
  std::int64_t frame = 0;
  Snapshot was;
  int cellsRun = 0;
  MainOptions main;
  main.seed = 20261215;
  main.saveHistory = false;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point deadline = start;
  main.afterFrame = [&] {
    ++frame;
    // The frame's sounds have just gone out.
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - start).count();
    // Real time, as the wave writer's clock is the wall clock; like the game,
    // a late frame is not caught up.
    deadline += std::chrono::milliseconds(20);
    if (now > deadline + std::chrono::milliseconds(20)) deadline = now;
    std::this_thread::sleep_until(deadline);
    if (!frmMain) return;
    const Snapshot state = Snapshot::Take();
    // For reading a failure: the monster's state and vertical speed.
    log << "frame " << frame << " " << seconds << " monster " << state.monsterState << " sy "
        << state.monsterSY;
    for (const Heard& heard : Events(was, state, frame == 1, cellsRun)) {
      log << " " << GameSoundFile(heard.sound) << " " << heard.frequency;
    }
    log << "\n";
    was = state;
    if (frame > 3000 || (muted && frame > 320)) gNextState = kStateQuitting;
    const std::set<std::uint8_t> keys = player.Keys(frame, muted);
    world.HoldKeysFromNextFrame(keys);
  };
  gSoundMuted = muted;
  Main(main);
  gSoundMuted = false;
  gNotice.reset();
  platform::AudioShutDown();  // the writer finishes the file
}

// --- finding a sound in the track -------------------------------------------------

std::vector<float> SoundSamples(GameSound sound) {
  return ReadWave(kBuiltSounds / GameSoundFile(sound)).samples;
}

// The speed at which a frequency shift plays a sound, as zumBassSound sets it.
double Speed(double frequency) {
  return frequency >= 0 ? 1 + frequency / 100 : 1 / (1 - frequency / 100);
}

// The sound played `speed` times as fast, its first `seconds` only.
std::vector<float> Stretched(const std::vector<float>& sound, double speed, double seconds) {
  std::vector<float> out;
  for (double at = 0; at + 1 < sound.size() && out.size() < seconds * kRate; at += speed) {
    const auto i = static_cast<std::size_t>(at);
    const double w = at - i;
    out.push_back(static_cast<float>(sound[i] * (1 - w) + sound[i + 1] * w));
  }
  return out;
}

struct Match {
  double correlation = 0;
  double seconds = 0;  // where the sound starts in the track
};

// Where the sound, played at `speed`, starts in the track between `from` and
// `to` seconds: the normalised correlation of its first `head` seconds with
// the track, taking the earliest peak that comes close to the best one, since
// a looped sound matches again a period later.
Match Find(const Track& track, GameSound sound, double speed, double head, double from, double to) {
  const std::vector<float> start = Stretched(SoundSamples(sound), speed, head);
  double startEnergy = 0;
  for (const float s : start) startEnergy += s * s;
  const auto first = static_cast<long>(std::max(0.0, from * kRate));
  const auto last = std::min(static_cast<long>(to * kRate),
                             static_cast<long>(track.samples.size() - start.size()) - 1);
  std::vector<double> correlations;
  for (long lag = first; lag <= last; ++lag) {
    double dot = 0, energy = 0;
    for (std::size_t i = 0; i < start.size(); ++i) {
      const float x = track.samples[static_cast<std::size_t>(lag) + i];
      dot += x * start[i];
      energy += x * x;
    }
    correlations.push_back(energy > 0 ? dot / std::sqrt(energy * startEnergy) : 0);
  }
  if (correlations.empty()) return {};
  const double best = *std::max_element(correlations.begin(), correlations.end());
  std::size_t at = 0;
  while (correlations[at] < 0.95 * best) ++at;
  while (at + 1 < correlations.size() && correlations[at + 1] > correlations[at]) ++at;
  return {correlations[at], static_cast<double>(first + static_cast<long>(at)) / kRate};
}

struct Event {
  std::int64_t frame;
  double seconds;  // when the frame ended, from the start of the game
  GameSound sound;
  double frequency;
};

std::vector<Event> ReadEvents(const fs::path& path, std::map<std::int64_t, double>& frameEnds) {
  std::vector<Event> events;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line);
    std::string word, name;
    Event event{};
    words >> word >> event.frame >> event.seconds;
    frameEnds[event.frame] = event.seconds;
    double frequency = 0;
    while (words >> name >> frequency) {
      for (std::size_t i = 0; i < kGameSoundCount; ++i) {
        if (name == kGameSoundFiles[i]) {
          events.push_back({event.frame, event.seconds, static_cast<GameSound>(i), frequency});
        }
      }
    }
  }
  return events;
}

// Runs this test program again as the child that plays the game; its audio
// goes through the wave-file output into folder/track.wav.
void RunChild(const fs::path& folder, bool muted) {
  std::ofstream(folder / "alsoft.conf") << "[general]\n"
                                        << "drivers = wave\n"
                                        << "frequency = " << kRate << "\n"
                                        << "channels = stereo\n"
                                        << "sample-type = int16\n"
                                        << "period_size = 256\n"
                                        << "periods = 4\n"
                                        << "dither = false\n"
                                        << "resampler = linear\n"
                                        << "[wave]\n"
                                        << "file = " << (folder / "track.wav").string() << "\n";
  const std::string command = "ALSOFT_DRIVERS=wave ALSOFT_CONF='" +
                              (folder / "alsoft.conf").string() + "' " + kTrackFolderVariable +
                              "='" + folder.string() + "' " + kMutedVariable + "=" +
                              (muted ? "1" : "0") + " /proc/" + std::to_string(::getpid()) +
                              "/exe --gtest_filter=GameSoundTrack.PlaysTheScriptedGame > '" +
                              (folder / "child.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (folder / "child.log");
}

class GameSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(kBuiltSounds)) GTEST_SKIP() << "no sounds in the build";
    scratch_.KeepIfTestFails();  // for the child's log and track
  }
  ScratchFolder scratch_;
  const fs::path folder_ = scratch_.Path();
};

}  // namespace

// The child's test: does nothing unless the parent started it.
TEST(GameSoundTrack, PlaysTheScriptedGame) {
  const char* folder = std::getenv(kTrackFolderVariable);
  if (folder == nullptr) GTEST_SKIP() << "started by GameSoundTest";
  const char* muted = std::getenv(kMutedVariable);
  PlayScriptedGame(folder, muted != nullptr && std::string(muted) == "1");
}

TEST_F(GameSoundTest, EachEffectSoundsAtTheFrameOfItsEvent) {
  RunChild(folder_, false);
  std::map<std::int64_t, double> frameEnds;
  const std::vector<Event> events = ReadEvents(folder_ / "events.txt", frameEnds);
  const Track track = ReadWave(folder_ / "track.wav");
  ASSERT_EQ(track.rate, kRate);

  std::set<GameSound> heard;
  std::vector<double> offsets;
  std::vector<std::pair<Event, Match>> matches;
  std::map<GameSound, double> previous;  // when each sound was last called for
  for (const Event& event : events) {
    // The hum rises from its first frame on: only its very beginning keeps its
    // pitch. The roar swells slowly: its beginning alone is too quiet.
    double head = 0.25;
    if (event.sound == GameSound::Charge) head = 0.06;
    if (event.sound == GameSound::Roar) head = 0.6;
    // Not as far back as the same sound the time before.
    double from = event.seconds - 0.15;
    if (previous.count(event.sound))
      from = std::max(from, (previous[event.sound] + event.seconds) / 2);
    previous[event.sound] = event.seconds;
    const Match match =
        Find(track, event.sound, Speed(event.frequency), head, from, event.seconds + 0.15);
    matches.push_back({event, match});
    offsets.push_back(match.seconds - event.seconds);
  }
  ASSERT_FALSE(offsets.empty());
  std::vector<double> sorted = offsets;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const double offset = sorted[sorted.size() / 2];
  for (const auto& [event, match] : matches) {
    const double framesOff = (match.seconds - event.seconds - offset) / kFrameSeconds;
    std::printf("%-14s frame %5lld correlation %.2f frames off %+.1f\n", GameSoundFile(event.sound),
                static_cast<long long>(event.frame), match.correlation, framesOff);
    EXPECT_GT(match.correlation, 0.3) << GameSoundFile(event.sound) << " at frame " << event.frame;
    // Within a frame; the hum, whose pitch slides from its first frame on,
    // within two.
    const double frames = event.sound == GameSound::Charge ? 2.0 : 1.0;
    EXPECT_LE(std::fabs(framesOff), frames)
        << GameSoundFile(event.sound) << " at frame " << event.frame;
    heard.insert(event.sound);
  }
  for (const GameSound sound :
       {GameSound::Roar, GameSound::Thud, GameSound::Jump, GameSound::Step, GameSound::LandSoft,
        GameSound::LandHard, GameSound::Hold, GameSound::Charge, GameSound::Strike, GameSound::Cut,
        GameSound::Wound, GameSound::PhaseEmptied, GameSound::Fanfare, GameSound::Death}) {
    EXPECT_TRUE(heard.count(sound)) << GameSoundFile(sound) << " never happened";
  }
}

TEST_F(GameSoundTest, MutedGameIsSilentUntilMSwitchesTheSoundOn) {
  RunChild(folder_, true);
  std::map<std::int64_t, double> frameEnds;
  ReadEvents(folder_ / "events.txt", frameEnds);
  const Track track = ReadWave(folder_ / "track.wav");
  ASSERT_EQ(track.rate, kRate);
  ASSERT_TRUE(frameEnds.count(190) && frameEnds.count(210) && frameEnds.count(300));
  const auto loudest = [&](double from, double to) {
    float most = 0;
    for (auto i = static_cast<std::size_t>(from * kRate);
         i < track.samples.size() && i < static_cast<std::size_t>(to * kRate); ++i) {
      most = std::max(most, std::fabs(track.samples[i]));
    }
    return most;
  };
  // M goes down in frame 201.
  EXPECT_EQ(loudest(0, frameEnds[190]), 0.0f);
  EXPECT_GT(loudest(frameEnds[210], frameEnds[300]), 0.01f);
}

TEST(GameSoundFilesTest, AreSmallMonoWavesMadeTheSameOnEveryBuild) {
  if (!fs::is_directory(kBuiltSounds)) GTEST_SKIP() << "no sounds in the build";
  const ScratchFolder again;
  const std::string command =
      std::string(MORROWGATE_BUILD_DIR) + "/MakeGameSounds '" + again.Path().string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* name : kGameSoundFiles) {
    const fs::path path = kBuiltSounds / name;
    ASSERT_TRUE(fs::is_regular_file(path)) << name;
    const std::string a = ReadBytes(path);
    const std::string b = ReadBytes(again / "sounds" / name);
    EXPECT_EQ(a, b) << name << " differs when made again";
    EXPECT_LT(a.size(), 250000u) << name;
    const Track track = ReadWave(path);
    EXPECT_EQ(track.rate, kRate) << name;
    EXPECT_GT(track.samples.size(), 0.05 * kRate) << name;
    EXPECT_EQ(std::string(a, 22, 2), std::string("\1\0", 2)) << name << " is not mono";
  }
}

TEST(GameSoundPlacementTest, PanFollowsTheSideAndGainTheDistanceFromTheMiddleOfTheView) {
  SetSharedSettings(1024, 768);
  gScrollX = gViewCentreX;  // the camera at the world's origin
  gScrollY = gViewCentreY;
  const double half = gViewWidth / 2.0;
  const struct {
    double x, y, pan, gain;
  } cases[] = {
      {0, 0, 0, 1},
      {half / gBlockWidth / 2, 0, 40, 1},  // halfway to the right edge
      {-half / gBlockWidth, 0, -80, 1},    // at the left edge
      {4 * half / gBlockWidth, 0, 80, 0.25},
      {-4 * half / gBlockWidth, 0, -80, 0.25},
      {0, 4 * half / gBlockHeight, 0, 0.25},  // far below
      {1e6, 0, 80, 0.15},                     // never quite silent
  };
  for (const auto& c : cases) {
    double pan = 0, gain = 0;
    clsSoundPlayer::Place(c.x, c.y, pan, gain);
    EXPECT_NEAR(pan, c.pan, 1e-9) << c.x << ", " << c.y;
    EXPECT_NEAR(gain, c.gain, 1e-9) << c.x << ", " << c.y;
  }
}

TEST(GameSoundPlayerTest, WithoutADeviceOrSoundsItIsSilentAndSaysWhyOnlyWhenVerbose) {
  audiotest::UseSilentDevice();
  ASSERT_TRUE(platform::AudioStartUp());
  platform::HeadlessHost host;
  platform::SetCurrentHost(&host);
  const struct {
    bool device;
    const char* folder;
    bool verbose;
    const char* said;  // the one line on stderr, or nothing
  } cases[] = {
      {false, "", false, ""},
      {false, "", true, "morrowgate: no audio device, playing without sound\n"},
      {true, "/no/such/folder", false, ""},
      {true, "/no/such/folder", true, "morrowgate: no sounds in /no/such/folder\n"},
  };
  for (const auto& c : cases) {
    const std::string folder = *c.folder ? c.folder : kBuiltSounds.string();
    gSoundReady = c.device;
    gVerbose = c.verbose;
    clsSoundPlayer player;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(player.Initialize(folder)) << folder;
    player.Cue(GameSound::Jump, 0, 0, 1);
    player.Frame();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << folder;
    EXPECT_FALSE(player.Loaded());
  }
  EXPECT_TRUE(host.MessageBoxes().empty());
  gSoundReady = false;
  gVerbose = false;
  platform::SetCurrentHost(nullptr);
  platform::AudioShutDown();
}
