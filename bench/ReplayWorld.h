#pragma once
// A whole game for the benchmarks and the soak run: a program folder of its
// own with the build's scenery and one monster, either the largest default
// one or a small one with red bands that kill on touch, on a headless
// 1920 x 1080 screen. A simple bot plays it once into a replay: it walks up to
// the monster, holds on, climbs, strikes and takes hit points with F; on the
// small monster it then lets go, walks into the red and dies, then flies the view
// around. The replay is then played back as often as wanted.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/headless/HeadlessHost.h"
#include "shell/clsReplay.h"

// The folder of the benchmark program, where the build painted its pictures.
std::filesystem::path BuildFolder();
// The default monster with the most cells.
std::filesystem::path LargestDefaultMonster();

class ReplayWorld {
 public:
  static constexpr std::int32_t kWidth = 1920;
  static constexpr std::int32_t kHeight = 1080;

  enum class Scenery { Build, StandIns };  // the build's pictures, or tiny plain ones

  enum class Monster { LargestDefault, Crested };

  explicit ReplayWorld(Monster monster, Scenery scenery = Scenery::Build);
  ~ReplayWorld();
  ReplayWorld(const ReplayWorld&) = delete;
  ReplayWorld& operator=(const ReplayWorld&) = delete;

  // A game started by hand, for benchmarks that drive its main loop
  // themselves; the first frame has built the world.
  void Start();
  void Stop();

  // Plays the bot's game for at most `frames` frames, or until it has been
  // dead for `framesAfterDeath` frames, and returns it as a replay.
  clsReplay Record(std::int64_t frames, std::int64_t framesAfterDeath);

  // Appends frames that fly the dead man's view around in circles.
  static void FlyOn(clsReplay& replay, std::int64_t frames);

  // Plays the replay back headless. `afterFrame` runs after every frame pass
  // with the frame's number and how long the pass took; it may stop the game
  // by returning false.
  using FrameHook = std::function<bool(std::int64_t frame, std::chrono::nanoseconds took)>;
  void Play(clsReplay& replay, const FrameHook& afterFrame);

 private:
  std::filesystem::path folder_;
  std::unique_ptr<platform::HeadlessHost> host_;
};
