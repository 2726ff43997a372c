// The frame at 1920 x 1080 as a player sees it: all the scenery (three bands
// of clouds, both mountain ranges, the bridge), the largest default monster
// standing in view and 400 particles in the air. Goal: median under 1 ms,
// 99th percentile under 2 ms. The scenery's own drawing is measured apart.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/ReplayWorld.h"
#include "game/clsElements.h"
#include "game/clsMonster.h"
#include "game/clsParticles.h"
#include "game/frmMain.h"
#include "game/modHud.h"
#include "platform/gdi/Gdi.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/host/Host.h"
#include "shell/modMain.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

namespace fs = std::filesystem;

// A started game in a program folder of its own with the default scenery and
// the largest default monster, standing just right of the man; the first
// frame has built the world.
class SceneryWorld {
 public:
  SceneryWorld()
      : folder_(fs::temp_directory_path() /
                ("morrowgate-scenery-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "Monsters");
    fs::copy(BuildFolder() / "images", folder_ / "images", fs::copy_options::recursive);
    const fs::path monster = LargestDefaultMonster();
    fs::copy_file(monster, folder_ / "Monsters" / monster.filename());

    platform::HeadlessHost::Options options;
    options.screenWidth = 1920;
    options.screenHeight = 1080;
    options.programFolder = folder_.string();
    host_ = std::make_unique<platform::HeadlessHost>(options);
    platform::SetCurrentHost(host_.get());
    StartUp(1);
    RunFramePass();

    clsMonster& m = frmMain->Monster(1);
    m.mState = clsMonster::kActive;
    m.mX = 10;
    m.mY = 1 - m.mHeight;
    m.mSX = 0;
    m.mSY = 0;
  }
  ~SceneryWorld() {
    ShutDown(false);
    gNotice.reset();
    platform::SetCurrentHost(nullptr);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  SceneryWorld(const SceneryWorld&) = delete;
  SceneryWorld& operator=(const SceneryWorld&) = delete;

  // A full pool of particles spread over the view above the man.
  static void Spray() {
    for (int i = 0; i < clsParticles::kPoolSize; ++i) {
      frmMain->mParticles->Add(-150 + (i * 37) % 300, -60 + (i * 13) % 58, 0.01 * (i % 7 - 3), 0,
                               1 + i % 2, 0x3050C0 + i);
    }
  }

 private:
  fs::path folder_;
  std::unique_ptr<platform::HeadlessHost> host_;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

void BM_SceneryFrame1920x1080(benchmark::State& state) {
  SceneryWorld world;
  SceneryWorld::Spray();
  for (int frame = 0; frame < 50; ++frame) frmMain->MainLoop();  // camera settled, caches warm
  std::vector<double> milliseconds;
  milliseconds.reserve(1 << 16);
  int frames = 0;
  for (auto _ : state) {
    // The particles fall out of the world; keep the pool full, off the clock.
    if (++frames % 25 == 0) SceneryWorld::Spray();
    const auto start = std::chrono::steady_clock::now();
    frmMain->MainLoop();
    const auto took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(std::chrono::duration<double>(took).count());
    if (milliseconds.size() < milliseconds.capacity()) {
      milliseconds.push_back(std::chrono::duration<double, std::milli>(took).count());
    }
  }
  state.counters["median_ms"] = Percentile(milliseconds, 0.5);
  state.counters["p99_ms"] = Percentile(milliseconds, 0.99);
  state.counters["elements"] = frmMain->mElements->ElementCount();
}
BENCHMARK(BM_SceneryFrame1920x1080)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The scenery's share of that frame: the background and every layer, as the
// frame paints them into what the ground and the frame leave open, whole, as
// when the camera moves.
void BM_DrawScenery1920x1080(benchmark::State& state) {
  SceneryWorld world;
  for (int frame = 0; frame < 50; ++frame) frmMain->MainLoop();
  const gdi::HBITMAP view = gdi::GetSelectedBitmap(platform::CurrentHost().ViewDC());
  for (auto _ : state) {
    // Asking for the pixels to write counts as drawing over all of them.
    gdi::GetBitmapPixels(view);
    DrawBackground();
    frmMain->mElements->Draw(OpenViewArea());
  }
}
BENCHMARK(BM_DrawScenery1920x1080)->Unit(benchmark::kMicrosecond);

}  // namespace
