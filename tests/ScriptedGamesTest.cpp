// Two whole games kept as replays with the state dumps they produced. Playing
// a replay back must give the stored dump line for line, so any change to the
// game's rules shows up here.
//
// The replays were recorded by the small bots below. After an intended change
// of the rules, record them anew with
//   MORROWGATE_RECORD_REPLAYS=1 ./morrowgate_tests --gtest_filter='ScriptedGames*'
// and read the new dumps before committing them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

#include "AudioTestSupport.h"
#include "game/ColourClass.h"
#include "game/clsElements.h"
#include "game/clsMan.h"
#include "game/clsMonster.h"
#include "game/frmMain.h"
#include "game/modStateDump.h"
#include "platform/input/VirtualKeys.h"
#include "shell/clsReplay.h"
#include "shell/clsReplayHost.h"
#include "shell/modMain.h"
#include "tests/ScriptedGames.h"
#include "tests/TestFiles.h"
#include "tests/TestWorld.h"
#include "toolkit/graphics/modGraphic.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

namespace vk = platform::vk;

namespace fs = std::filesystem;
using scripted::DumpPath;
using scripted::Game;
using scripted::kDeadly;
using scripted::kGames;
using scripted::PaintWorld;
using scripted::ReplayPath;
using scripted::TargetPixel;

constexpr int kDumpEvery = 25;
constexpr int kMostFrames = 6000;

// The bots: each frame they look at the world and choose the keys for the next.
class Bot {
 public:
  explicit Bot(const std::string& game) : game_(game) {}

  std::set<std::uint8_t> Keys() {
    ++frame_;
    if (!frmMain) return {};
    const clsMan& man = *frmMain->mMan;
    const clsMonster& monster = frmMain->Monster(1);
    if (game_ == "again, then end") return RunIntoItThen(vk::kEscape, man, monster);
    if (game_ == "death") {
      if (man.mState != clsMan::kAlive)
        return ++after_ > 40 ? std::set<std::uint8_t>{vk::kEscape} : Nothing();
      return monster.mState == clsMonster::kActive ? std::set<std::uint8_t>{vk::kRight} : Nothing();
    }
    const double plateY = monster.mY + 20;
    const double fleshY = monster.mY + 9;
    switch (step_) {
      case 0:  // wait for the monster to come out of the ground, then walk up to it
        if (monster.mState != clsMonster::kActive) return Nothing();
        if (man.mX < monster.mX - 1.2) return {vk::kRight};
        step_ = 1;
        return {vk::kX};
      case 1:  // hold on and climb beside the plate
        if (man.mAttachMonster == 0) return {vk::kX};
        if (man.mY > plateY + 0.5) return {vk::kX, vk::kUp};
        return Next(2, {vk::kX});
      case 2:  // charge, then strike the plate
        if (++count_ < 100) return {vk::kX, vk::kZ};
        return Next(3, {vk::kX, vk::kRight});
      case 3:  // three presses of F
        ++count_;
        if (count_ == 20 || count_ == 22 || count_ == 24) return {vk::kX, vk::kF};
        if (count_ < 30) return {vk::kX};
        return Next(4, {vk::kX});
      case 4:  // climb to the flesh
        if (man.mY > fleshY + 0.5) return {vk::kX, vk::kUp};
        return Next(5, {vk::kX});
      case 5:  // charge and wound it
        if (++count_ < 100) return {vk::kX, vk::kZ};
        return Next(6, {vk::kX, vk::kRight});
      default:  // let go and watch the next monster come
        if (game_ == "again") return RunIntoItThen(vk::kReturn, man, monster);
        if (++count_ > 400) return {vk::kEscape};
        return Nothing();
    }
  }

  // The game goes on as another from its first frame (a new run).
  void PlayOn(const std::string& game) {
    game_ = game;
    step_ = count_ = after_ = 0;
  }

 private:
  static std::set<std::uint8_t> Nothing() { return {}; }
  // A monster deadly all over: he runs into it, and a while after his death
  // presses the key (Enter asks for a new run).
  std::set<std::uint8_t> RunIntoItThen(std::uint8_t key, const clsMan& man,
                                       const clsMonster& monster) {
    if (man.mState != clsMan::kAlive) {
      return ++after_ == 20 ? std::set<std::uint8_t>{key} : Nothing();
    }
    if (monster.mState != clsMonster::kActive) return Nothing();
    return {man.mX < monster.mX ? vk::kRight : vk::kLeft};
  }
  std::set<std::uint8_t> Next(int step, std::set<std::uint8_t> keys) {
    step_ = step;
    count_ = 0;
    return keys;
  }

  std::string game_;
  int frame_ = 0;
  int step_ = 0;
  int count_ = 0;
  int after_ = 0;
};

// Runs a game through the replay host and returns its dump.
std::vector<std::string> PlayGame(const Game& game, clsReplay& replay, clsReplayHost::Mode mode,
                                  bool saveHistory, TestWorld& world) {
  std::unique_ptr<Bot> bot;
  if (mode == clsReplayHost::Mode::Record) bot = std::make_unique<Bot>(game.name);
  clsReplayHost host(world.Host(), replay, mode);
  platform::SetCurrentHost(&host);
  std::vector<std::string> dump;
  std::int64_t frame = 0;
  MainOptions options;
  options.seed = replay.mSeed;
  options.saveHistory = saveHistory;
  options.afterFrame = [&] {
    ++frame;
    if (mode == clsReplayHost::Mode::Play && host.Exhausted()) gNextState = kStateQuitting;
    if (bot) {
      if (frame > kMostFrames) gNextState = kStateQuitting;
      const std::set<std::uint8_t> keys = bot->Keys();
      world.HoldKeysFromNextFrame(keys);
    }
    if (frame % kDumpEvery == 0 || gGameState == kStateQuitting) {
      dump.push_back(StateDumpLine(frame));
    }
  };
  Main(options);
  platform::SetCurrentHost(&world.Host());
  gNotice.reset();
  return dump;
}

std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

class ScriptedGamesTest : public ::testing::TestWithParam<Game> {};

TEST_P(ScriptedGamesTest, PlaysBackToTheStoredStateDump) {
  const Game& game = GetParam();
  if (std::getenv("MORROWGATE_RECORD_REPLAYS") != nullptr) {
    TestWorld world;
    PaintWorld(world, game);
    clsReplay replay;
    replay.mSeed = 20261215;
    replay.mScreenWidth = world.Host().ScreenWidth();
    replay.mScreenHeight = world.Host().ScreenHeight();
    const std::vector<std::string> dump =
        PlayGame(game, replay, clsReplayHost::Mode::Record, true, world);
    fs::create_directories(ReplayPath(game).parent_path());
    replay.Save(ReplayPath(game).string());
    std::ofstream out(DumpPath(game));
    for (const std::string& line : dump) out << line << '\n';
  }

  clsReplay replay;
  replay.Load(ReplayPath(game).string());
  TestWorld world;
  PaintWorld(world, game);
  const std::string historyBefore = "0 Beaten.gif,1\r\n";
  const std::vector<std::string> played =
      PlayGame(game, replay, clsReplayHost::Mode::Play, true, world);
  const std::vector<std::string> stored = ReadLines(DumpPath(game));
  ASSERT_EQ(played.size(), stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i)
    ASSERT_EQ(played[i], stored[i]) << "line " << i + 1;

  const std::string saved = ReadBytes(world.Folder() / "History.ini");
  const std::string& last = stored.back();
  if (std::string(game.name) == "defeat") {
    EXPECT_NE(last.find("1 Target 0.gif:1"), std::string::npos) << last;
    EXPECT_NE(saved.find("1 Target 0.gif,1\r\n"), std::string::npos) << saved;
  } else {
    EXPECT_NE(last.find("1 Spiky 0.gif:0"), std::string::npos) << last;
    EXPECT_EQ(saved, historyBefore + "1 Spiky 0.gif,0\r\n");
  }
}

// Plays one run of a replay back, as `morrowgate --replay` does: the run
// ends where the recording ends, a new run asked for included.
std::vector<std::string> PlayBackOneRun(const Game& game, clsReplay& replay,
                                        const std::string& history) {
  TestWorld world;
  PaintWorld(world, game);
  std::ofstream(world.Folder() / "History.ini", std::ios::binary | std::ios::trunc) << history;
  clsReplayHost host(world.Host(), replay, clsReplayHost::Mode::Play);
  platform::SetCurrentHost(&host);
  std::vector<std::string> dump;
  std::int64_t frame = 0;
  MainOptions options;
  options.seed = replay.mSeed;
  options.saveHistory = false;
  options.beforeNewRun = [] { return false; };
  options.afterFrame = [&] {
    ++frame;
    if (host.Exhausted()) gNextState = kStateQuitting;
    if (frame % kDumpEvery == 0 || gGameState != kStatePlaying) {
      dump.push_back(StateDumpLine(frame));
    }
  };
  Main(options);
  platform::SetCurrentHost(&world.Host());
  gNotice.reset();
  return dump;
}

// Enter after the swordsman's death starts the run again as the program's
// start would: the first run's defeats are saved before the roster is read
// again, the world and its title cards are built anew, and each run's own
// replay plays back to the end it had.
TEST(PlayAgainTest, EnterAfterADeathStartsANewRunAndEachRunPlaysBack) {
  const Game game{"again", [](TestWorld& world) {
                    world.WritePicture("Monsters/1 Target 0.gif", 24, 30, TargetPixel);
                    world.WritePicture("Monsters/2 Next 0.gif", 10, 10,
                                       [](std::int32_t, std::int32_t) { return kDeadly; });
                  }};
  TestWorld world;
  PaintWorld(world, game);
  const std::string historyBefore = "0 Beaten.gif,1\r\n";

  clsReplay replays[2];
  replays[0].mSeed = 20261215;
  std::vector<std::string> dumps[2];
  std::vector<std::unique_ptr<clsReplayHost>> hosts;
  hosts.push_back(
      std::make_unique<clsReplayHost>(world.Host(), replays[0], clsReplayHost::Mode::Record));
  platform::SetCurrentHost(hosts.back().get());

  Bot bot("again");
  int run = 0;
  std::int64_t frame = 0;
  std::string historyAtSecondStart;
  forms::frmMain* firstWorld = nullptr;
  MainOptions options;
  options.seed = replays[0].mSeed;
  options.afterStartUp = [&] {
    if (run == 1) {
      historyAtSecondStart = ReadBytes(world.Folder() / "History.ini");
      replays[1].mSeed = RunSeed();
    }
  };
  options.beforeNewRun = [&] {
    // The first run's recording ends here; the next run is recorded apart.
    hosts.back()->EndRecording();
    hosts.push_back(
        std::make_unique<clsReplayHost>(world.Host(), replays[1], clsReplayHost::Mode::Record));
    platform::SetCurrentHost(hosts.back().get());
    EXPECT_EQ(frmMain, nullptr) << "the old world is gone";
    EXPECT_NE(gNotice, nullptr) << "the death notice is still up";
    ++run;
    frame = 0;
    bot.PlayOn("again, then end");
    return run < 2;
  };
  options.afterFrame = [&] {
    ++frame;
    if (frame > kMostFrames) gNextState = kStateQuitting;
    if (run == 0 && frame == 1) firstWorld = frmMain.get();
    if (run == 1 && frame == 1) {
      // A new world with the title cards, the first monster not yet beaten.
#ifndef _WIN32  // MinGW's allocator gives the new world the old one's block
      EXPECT_NE(frmMain.get(), firstWorld);
#endif
      EXPECT_EQ(frmMain->mMan->mState, clsMan::kAlive);
      EXPECT_EQ(frmMain->Monster(1).mFileName, "2 Next 0.gif");
      EXPECT_TRUE(frmMain->mElements->TitleCardsUnderway());
      EXPECT_EQ(gNotice, nullptr);
    }
    world.HoldKeysFromNextFrame(bot.Keys());
    if (frame % kDumpEvery == 0 || gGameState != kStatePlaying) {
      dumps[run].push_back(StateDumpLine(frame));
    }
  };
  EXPECT_TRUE(Main(options));
  platform::SetCurrentHost(&world.Host());
  gNotice.reset();

  ASSERT_EQ(run, 1) << "Enter after the death started no new run: " << dumps[0].back();
  EXPECT_NE(dumps[0].back().find("state 3"), std::string::npos) << dumps[0].back();
  EXPECT_NE(dumps[1].back().find("state 2"), std::string::npos) << dumps[1].back();
  EXPECT_EQ(historyAtSecondStart, historyBefore + "1 Target 0.gif,1\r\n2 Next 0.gif,0\r\n");
  EXPECT_NE(dumps[1].front().find("1 Target 0.gif:1"), std::string::npos) << dumps[1].front();

  EXPECT_EQ(PlayBackOneRun(game, replays[0], historyBefore), dumps[0]);
  EXPECT_EQ(PlayBackOneRun(game, replays[1], historyAtSecondStart), dumps[1]);
}

INSTANTIATE_TEST_SUITE_P(Games, ScriptedGamesTest, ::testing::ValuesIn(kGames),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
