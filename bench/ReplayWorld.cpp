/*
 * Sets up a throwaway program folder under the temp directory, holding scenery and one monster,
 * and a headless host that uses it. Start and Stop drive the game by hand. Record and Play run the
 * whole Main loop through a clsReplayHost wrapped around that host. In Record, the Bot picks keys
 * after every frame, and only changes in its key set are scheduled as presses and releases for the
 * next host frame. Play feeds the replay back and hands the hook the time between successive frame
 * hooks. Each of these installs a current host and clears it afterwards, and the destructor clears
 * it again before deleting the folder.
 */
#include "bench/ReplayWorld.h"

#include <unistd.h>

#include <fstream>
#include <set>
#include <string>
#include <system_error>

#include "game/ColourClass.h"
#include "game/clsMan.h"
#include "game/clsMonster.h"
#include "game/frmMain.h"
#include "platform/host/Host.h"
#include "platform/input/VirtualKeys.h"
#include "shell/clsReplayHost.h"
#include "shell/modMain.h"
#include "toolkit/graphics/zumSprite3.h"
#include "tools/PaintedFile.h"

namespace fs = std::filesystem;

fs::path BuildFolder() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

// The default monster with the most pixels.
fs::path LargestDefaultMonster() {
  // Starting at -1 lets even a zero-sized picture win; a missing Monsters folder only sets
  // `ignored` and leaves the path empty. On a tie, the first entry in directory order is kept.
  fs::path largest;
  std::int64_t cells = -1;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(BuildFolder() / "Monsters", ignored)) {
    zumSprite3 picture;
    picture.Initialize(false, -1, -1, -1, entry.path().string(), -1);
    const std::int64_t n = std::int64_t{picture.Width()} * picture.Height();
    if (n > cells) {
      cells = n;
      largest = entry.path();
    }
  }
  return largest;
}

namespace {

namespace vk = platform::vk;

constexpr std::uint8_t kHeld = 0x80;  // the key table's "held" bit

// Chooses the keys of the next frame from what it sees.
class Bot {
 public:
  // frame_ advances on every call, even before there is a game, so the timing cycles below are
  // counted from the first call.
  std::set<std::uint8_t> Keys() {
    ++frame_;
    if (!frmMain) return {};
    const clsMan& man = *frmMain->mMan;
    const clsMonster& monster = frmMain->Monster(1);
    // While the man is dead, dead_ counts frames, and that count both steers the circle and tells
    // Record when to quit.
    if (man.mState != clsMan::kAlive) {
      ++dead_;
      return {FlyKey(dead_)};
    }
    if (monster.mState != clsMonster::kActive) return {};
    // After a long enough fight, let go and walk into the monster's face.
    if (man.mAttachMonster != 0) ++fought_;
    // fought_ only grows while the man is attached and never resets, so after 600 attached frames
    // the bot only ever walks right.
    if (fought_ > 600) return {vk::kRight};
    if (man.mAttachMonster == 0 && man.mX < monster.mX - 1.2) return {vk::kRight};
    // Hold on and climb, charging and striking on the way, and take hit
    // points with F.
    const std::int64_t t = frame_ % 120;
    std::set<std::uint8_t> keys{vk::kX};
    if (frame_ % 6 < 3) keys.insert(vk::kUp);  // each press climbs a step
    if (t >= 20 && t < 100) keys.insert(vk::kZ);
    if (t == 105 || t == 110) keys.insert(vk::kF);
    return keys;
  }
  std::int64_t FramesDead() const { return dead_; }

  // Each direction is held for 150 frames, so one circle takes 600: frames 0 to 149 go right, 150
  // to 299 go up, and so on.
  static std::uint8_t FlyKey(std::int64_t frame) {
    constexpr std::uint8_t kCircle[] = {vk::kRight, vk::kUp, vk::kLeft, vk::kDown};
    return kCircle[(frame / 150) % 4];
  }

 private:
  std::int64_t frame_ = 0;
  std::int64_t dead_ = 0;
  std::int64_t fought_ = 0;
};

}  // namespace

// The process id in the folder name keeps simultaneous runs apart; remove_all first clears
// whatever an earlier process with the same id left behind.
ReplayWorld::ReplayWorld(Monster monster, Scenery scenery)
    : folder_(fs::temp_directory_path() /
              ("morrowgate-replay-bench-" + std::to_string(::getpid()))) {
  fs::remove_all(folder_);
  fs::create_directories(folder_ / "Monsters");
  std::error_code copied;
  // Copy errors land in `copied` and are not checked, so a build without images still gets a
  // world.
  if (scenery == Scenery::Build) {
    fs::copy(BuildFolder() / "images", folder_ / "images", fs::copy_options::recursive, copied);
  } else {
    for (const char* name :
         {"Background_Cloud1", "Background_Cloud2", "Background_Cloud3", "Background_Bridge",
          "Background_Mountain_Range", "Title_1Title", "Title_2Instructions", "Title_3Credits",
          "Text_Readme", "Text_Success", "Text_Death"}) {
      WritePaintedGif(
          folder_ / "images" / (std::string(name) + ".gif"), 8, 4,
          [](std::int32_t x, std::int32_t) -> std::uint32_t { return x % 3 ? 0x909090 : 0; });
    }
  }
  if (monster == Monster::LargestDefault) {
    const fs::path largest = LargestDefaultMonster();
    // With no default monster found, the Monsters folder stays empty.
    if (!largest.empty()) {
      fs::copy_file(largest, folder_ / "Monsters" / largest.filename(), copied);
    }
  } else {
    // 24 x 30 and still: light yellow to climb, white flesh and a strong
    // yellow plate on its left face, red that kills on top and at the foot
    // of that face.
    WritePaintedGif(folder_ / "Monsters" / "1 Crested 0.gif", 24, 30,
                    [](std::int32_t x, std::int32_t y) -> std::uint32_t {
                      // The tests run in order, so the red top rows and foot override the plates;
                      // for example, pixel (1, 28) is red, (1, 12) is flesh and (10, 12) is grip
                      // yellow.
                      if (y < 3 || (x < 3 && y >= 27)) return ColourClass::kDeadlyRedSample;
                      if (x < 3 && y >= 10 && y <= 14) return ColourClass::kFleshSample;
                      if (x < 3 && (y == 20 || y == 21)) return ColourClass::kCutYellowSample;
                      return ColourClass::kGripYellowSample;
                    });
  }
  // Every picture already met once: no read-me notice in the way.
  std::ofstream(folder_ / "History.ini", std::ios::binary) << "00 Seen.gif,1\r\n";

  platform::HeadlessHost::Options options;
  options.screenWidth = kWidth;
  options.screenHeight = kHeight;
  options.programFolder = folder_.string();
  // The host is only built here; Start, Record and Play each make it current.
  host_ = std::make_unique<platform::HeadlessHost>(options);
}

ReplayWorld::~ReplayWorld() {
  // The current host is cleared before host_ is destroyed, so no destroyed host is left current.
  platform::SetCurrentHost(nullptr);
  host_.reset();
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void ReplayWorld::Start() {
  platform::SetCurrentHost(host_.get());
  StartUp(1);
  RunFramePass();
}

void ReplayWorld::Stop() {
  ShutDown(false);
  gNotice.reset();
  platform::SetCurrentHost(nullptr);
}

// The fixed seed is stored in the replay, and Play passes mSeed back to Main, so playback sees the
// same random numbers.
clsReplay ReplayWorld::Record(std::int64_t frames, std::int64_t framesAfterDeath) {
  clsReplay replay;
  replay.mSeed = 20261215;
  replay.mScreenWidth = kWidth;
  replay.mScreenHeight = kHeight;
  clsReplayHost host(*host_, replay, clsReplayHost::Mode::Record);
  platform::SetCurrentHost(&host);
  Bot bot;
  std::set<std::uint8_t> held;
  std::int64_t frame = 0;
  MainOptions options;
  options.seed = replay.mSeed;
  options.saveHistory = false;
  // The roster and whether the notice showed are kept in the replay; Play restores the roster from
  // them.
  options.afterStartUp = [&replay] {
    replay.mRoster = gRoster;
    replay.mReadmeShown = gNotice != nullptr;
  };
  options.afterFrame = [&] {
    // The death count checked here is the one from the previous Keys call; with framesAfterDeath
    // 1, the first dead frame sets dead_ to 1 and the game quits at the following frame.
    if (++frame >= frames || bot.FramesDead() >= framesAfterDeath) gNextState = kStateQuitting;
    const std::set<std::uint8_t> keys = bot.Keys();
    // Only differences against the held set are scheduled, one frame ahead, so a key kept down
    // across frames is pressed once and stays down.
    for (const std::uint8_t key : held) {
      if (!keys.count(key)) host_->ScheduleKeyRelease(host_->Frame() + 1, key);
    }
    for (const std::uint8_t key : keys) {
      if (!held.count(key)) host_->ScheduleKeyPress(host_->Frame() + 1, key);
    }
    held = keys;
  };
  Main(options);
  gNotice.reset();
  platform::SetCurrentHost(nullptr);
  // Nothing held when the recording goes on past its end.
  for (const std::uint8_t key : held) host_->ScheduleKeyRelease(host_->Frame() + 1, key);
  return replay;
}

// Starting from the last recorded table keeps any other keys as they were, with the seven game
// keys cleared; i restarts at 0, so the circle begins going right.
void ReplayWorld::FlyOn(clsReplay& replay, std::int64_t frames) {
  clsReplay::KeyTable table{};
  if (!replay.mFrames.empty()) table = replay.mFrames.back();
  for (const std::uint8_t key : {vk::kLeft, vk::kUp, vk::kRight, vk::kDown, vk::kX, vk::kZ, vk::kF})
    table[key] = 0;
  for (std::int64_t i = 0; i < frames; ++i) {
    clsReplay::KeyTable next = table;
    next[Bot::FlyKey(i)] = kHeld;
    replay.mFrames.push_back(next);
  }
}

void ReplayWorld::Play(clsReplay& replay, const FrameHook& afterFrame) {
  clsReplayHost host(*host_, replay, clsReplayHost::Mode::Play);
  platform::SetCurrentHost(&host);
  std::int64_t frame = 0;
  MainOptions options;
  options.seed = replay.mSeed;
  options.saveHistory = false;
  // gMonstersLeft is recounted from the restored roster as the entries with no defeats.
  options.afterStartUp = [&replay] {
    gRoster = replay.mRoster;
    gMonstersLeft = 0;
    for (const RosterEntry& entry : gRoster) gMonstersLeft += entry.Defeats == 0 ? 1 : 0;
  };
  // start is taken before Main, so frame 1's time includes start-up; it is reset after the hook,
  // so the hook's own work is left out of the next frame.
  auto start = std::chrono::steady_clock::now();
  options.afterFrame = [&] {
    const auto took = std::chrono::steady_clock::now() - start;
    const bool goOn = afterFrame(++frame, took);
    // The game also quits once the replay host has no recorded frames left.
    if (!goOn || host.Exhausted()) gNextState = kStateQuitting;
    start = std::chrono::steady_clock::now();
  };
  Main(options);
  gNotice.reset();
  platform::SetCurrentHost(nullptr);
}
