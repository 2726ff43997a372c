// The frame as a player meets it, played back headless from a replay at
// 1920 x 1080: all the scenery, the largest default monster in view and a
// full pool of 400 particles. Also the bare main loop with 400 particles and
// building the largest default monster.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/ReplayWorld.h"
#include "game/clsMan.h"
#include "game/clsMonster.h"
#include "game/clsParticles.h"
#include "game/frmMain.h"

namespace {

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

// This thread's CPU time: what a frame cost us, apart from the time other
// processes held the core.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A full pool of particles in the air around the man.
void Spray() {
  const clsMan& man = *frmMain->mMan;
  for (int i = 0; i < clsParticles::kPoolSize; ++i) {
    frmMain->mParticles->Add(man.mX - 150 + (i * 37) % 300, man.mY - 60 + (i * 13) % 58,
                             0.01 * (i % 7 - 3), 0, 1 + i % 2, 0x3050C0 + i);
  }
}

void BM_ReplayFrame1920x1080(benchmark::State& state) {
  ReplayWorld world(ReplayWorld::Monster::LargestDefault);
  clsReplay replay = world.Record(3000, 1);
  std::vector<double> milliseconds;
  std::vector<double> cpuMilliseconds;
  milliseconds.reserve(replay.mFrames.size());
  cpuMilliseconds.reserve(replay.mFrames.size());
  for (auto _ : state) {
    double total = 0;
    double cpuAfterSpray = ThreadCpuMs();
    world.Play(replay, [&](std::int64_t, std::chrono::nanoseconds took) {
      const double cpu = ThreadCpuMs() - cpuAfterSpray;
      if (!frmMain) {
        cpuAfterSpray = ThreadCpuMs();
        return true;
      }
      // Only frames with the monster up and in view count (the view is
      // 640 blocks wide, centred near the man); the spray is off the clock.
      const clsMonster& monster = frmMain->Monster(1);
      const double manX = frmMain->mMan->mX;
      if (monster.mState == clsMonster::kActive && monster.mX < manX + 320 &&
          monster.mX + monster.mWidth > manX - 320) {
        const double ms = std::chrono::duration<double, std::milli>(took).count();
        milliseconds.push_back(ms);
        cpuMilliseconds.push_back(cpu);
        total += ms;
      }
      Spray();
      cpuAfterSpray = ThreadCpuMs();
      return true;
    });
    state.SetIterationTime(total / 1000);
  }
  state.counters["median_ms"] = Percentile(milliseconds, 0.5);
  state.counters["p99_ms"] = Percentile(milliseconds, 0.99);
  state.counters["p99_cpu_ms"] = Percentile(cpuMilliseconds, 0.99);
  state.counters["frames"] = static_cast<double>(milliseconds.size());
}
BENCHMARK(BM_ReplayFrame1920x1080)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The main loop alone: tiny plain scenery, a small monster, 400 particles.
void BM_ParticleFrame1920x1080(benchmark::State& state) {
  ReplayWorld world(ReplayWorld::Monster::Crested, ReplayWorld::Scenery::StandIns);
  world.Start();
  std::vector<double> milliseconds;
  milliseconds.reserve(1 << 16);
  for (auto _ : state) {
    Spray();  // off the clock below
    const auto start = std::chrono::steady_clock::now();
    frmMain->MainLoop();
    const auto took = std::chrono::steady_clock::now() - start;
    if (milliseconds.size() < milliseconds.capacity()) {
      milliseconds.push_back(std::chrono::duration<double, std::milli>(took).count());
    }
  }
  state.counters["median_ms"] = Percentile(milliseconds, 0.5);
  int alive = 0;
  for (int i = 1; i <= clsParticles::kPoolSize; ++i) alive += frmMain->mParticles->Slot(i).Alive;
  state.counters["particles"] = alive;
  world.Stop();
}
BENCHMARK(BM_ParticleFrame1920x1080)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_BuildLargestDefaultMonster(benchmark::State& state) {
  ReplayWorld world(ReplayWorld::Monster::LargestDefault);
  world.Start();
  clsMonster& monster = frmMain->Monster(1);
  for (auto _ : state) {
    monster.Initialize();
    benchmark::DoNotOptimize(monster.mX);
  }
  state.counters["pixels"] = static_cast<double>(monster.mWidth) * monster.mHeight;
  world.Stop();
}
BENCHMARK(BM_BuildLargestDefaultMonster)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
