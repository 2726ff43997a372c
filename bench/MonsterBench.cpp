// The monster's costs: building it from a 400 x 600 picture (decoding it and
// filling a 1200 x 3600 strip), the world's colour query that the man and the
// monster ask many times a frame, and a whole frame at 1920 x 1080 with that
// monster in view. Goals: building under 100 ms, over 20 million colour
// queries a second, the frame's median under 1 ms.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/ColourClass.h"
#include "game/clsMonster.h"
#include "game/frmMain.h"
#include "platform/gdi/Gdi.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/host/Host.h"
#include "platform/picture/PictureFile.h"
#include "shell/modMain.h"
#include "toolkit/graphics/zumSprite3.h"
#include "toolkit/graphics/zumSprites3.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kMonsterWidth = 400;
constexpr std::int32_t kMonsterHeight = 600;
constexpr char kMonsterFile[] = "1 Giant 0.gif";

// A monster as players draw them: a white body with yellow bands, red eyes
// and grey armour on black (transparent) ground.
std::uint32_t MonsterPixel(std::int32_t x, std::int32_t y) {
  const double dx = (x - 200) / 190.0;
  const double dy = (y - 300) / 290.0;
  if (dx * dx + dy * dy > 1) return 0;
  if ((y / 40) % 4 == 1) return ColourClass::kCutYellowSample;
  if (y > 80 && y < 100 && (x / 30) % 4 == 1) return ColourClass::kDeadlyRedSample;
  if (x < 60 || x > 340) return 0x808080;  // grey
  return ColourClass::kFleshSample;
}

void WriteGif(const fs::path& path, std::int32_t width, std::int32_t height,
              std::uint32_t (*paint)(std::int32_t, std::int32_t)) {
  fs::create_directories(path.parent_path());
  gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(width, height);
  const gdi::PixelView pixels = gdi::GetBitmapPixels(bitmap);
  for (std::int32_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(
        static_cast<char*>(pixels.data) + static_cast<std::ptrdiff_t>(y) * pixels.strideBytes);
    for (std::int32_t x = 0; x < width; ++x) row[x] = paint(x, y);
  }
  platform::SavePictureAsGif(bitmap, path.string());
  gdi::DeleteBitmap(bitmap);
}

// A started game on a headless screen in a program folder of its own: the
// default scenery beside this program (stand-ins when it is not there) and
// one 400 x 600 monster. The first frame has built the world.
class MonsterWorld {
 public:
  MonsterWorld(std::int32_t screenWidth, std::int32_t screenHeight)
      : folder_(fs::temp_directory_path() / ("morrowgate-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / "images";
    std::error_code copied;
    fs::copy(beside, folder_ / "images", fs::copy_options::recursive, copied);
    if (copied || !fs::exists(folder_ / "images" / "Background_Bridge.gif")) {
      for (const char* file :
           {"Background_Cloud1", "Background_Cloud2", "Background_Cloud3", "Background_Bridge",
            "Background_Mountain_Range", "Title_1Title", "Title_2Instructions", "Title_3Credits",
            "Text_Readme", "Text_Success", "Text_Death"}) {
        WriteGif(
            folder_ / "images" / (std::string(file) + ".gif"), 60, 20,
            [](std::int32_t x, std::int32_t) -> std::uint32_t { return x % 3 ? 0x909090 : 0; });
      }
    }
    WriteGif(folder_ / "Monsters" / kMonsterFile, kMonsterWidth, kMonsterHeight, MonsterPixel);

    platform::HeadlessHost::Options options;
    options.screenWidth = screenWidth;
    options.screenHeight = screenHeight;
    options.programFolder = folder_.string();
    host_ = std::make_unique<platform::HeadlessHost>(options);
    platform::SetCurrentHost(host_.get());
    StartUp(1);
    RunFramePass();
  }
  ~MonsterWorld() {
    ShutDown(false);
    gNotice.reset();
    platform::SetCurrentHost(nullptr);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  MonsterWorld(const MonsterWorld&) = delete;
  MonsterWorld& operator=(const MonsterWorld&) = delete;

  clsMonster& Monster() { return frmMain->Monster(1); }

  // Active and standing on the ground just right of the man, at rest.
  void StandBesideTheMan() {
    clsMonster& monster = Monster();
    monster.mState = clsMonster::kActive;
    monster.mX = 10;
    monster.mY = 1 - monster.mHeight;
    monster.mSX = 0;
    monster.mSY = 0;
  }

 private:
  fs::path folder_;
  std::unique_ptr<platform::HeadlessHost> host_;
};

void BM_BuildMonster(benchmark::State& state) {
  MonsterWorld world(1920, 1080);
  for (auto _ : state) {
    world.Monster().Initialize();
    benchmark::DoNotOptimize(world.Monster().mX);
  }
  state.counters["strip_pixels"] =
      world.Monster().Sprites()->Width() * static_cast<double>(world.Monster().Sprites()->Height());
}
BENCHMARK(BM_BuildMonster)->Unit(benchmark::kMillisecond)->Iterations(20);

// The strip alone, from a picture decoded once.
void BM_FillStrip(benchmark::State& state) {
  MonsterWorld world(1920, 1080);
  zumSprite3 picture;
  picture.Initialize(true, -1, -1, -1,
                     platform::CurrentHost().ProgramFolder() + "/Monsters/" + kMonsterFile, 0);
  zumSprites3 strip;
  for (auto _ : state) {
    strip.Initialize(true, kMonsterWidth * 3, kMonsterHeight * 6, &picture);
    benchmark::DoNotOptimize(strip.ColumnCount());
  }
}
BENCHMARK(BM_FillStrip)->Unit(benchmark::kMillisecond)->Iterations(20);

// Points spread over the monster and the space around it, above the ground.
std::vector<std::pair<double, double>> QueryPoints(const clsMonster& monster) {
  std::vector<std::pair<double, double>> points;
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double{1 << 24};
  };
  for (int i = 0; i < 4096; ++i) {
    points.emplace_back(monster.mX - 20 + (monster.mWidth + 40) * next(),
                        monster.mY - 20 + (monster.mHeight + 20) * next());
  }
  return points;
}

void BM_GetColour(benchmark::State& state) {
  MonsterWorld world(1920, 1080);
  world.StandBesideTheMan();
  const auto points = QueryPoints(world.Monster());
  forms::frmMain& screen = *frmMain;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [x, y] = points[i++ & 4095];
    benchmark::DoNotOptimize(screen.GetColour(x, y));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetColour);

void BM_Frame1920x1080(benchmark::State& state) {
  MonsterWorld world(1920, 1080);
  world.StandBesideTheMan();
  for (int frame = 0; frame < 50; ++frame) frmMain->MainLoop();  // camera settled, caches warm
  std::vector<double> milliseconds;
  milliseconds.reserve(1 << 16);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    frmMain->MainLoop();
    const auto took = std::chrono::steady_clock::now() - start;
    if (milliseconds.size() < milliseconds.capacity()) {
      milliseconds.push_back(std::chrono::duration<double, std::milli>(took).count());
    }
  }
  std::nth_element(milliseconds.begin(), milliseconds.begin() + milliseconds.size() / 2,
                   milliseconds.end());
  state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
  state.counters["monster_state"] = world.Monster().mState;
}
BENCHMARK(BM_Frame1920x1080)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The monster's share of that frame: its strip drawn where the frame draws it.
void BM_DrawMonster1920x1080(benchmark::State& state) {
  MonsterWorld world(1920, 1080);
  world.StandBesideTheMan();
  for (int frame = 0; frame < 50; ++frame) frmMain->MainLoop();
  for (auto _ : state) world.Monster().Draw();
}
BENCHMARK(BM_DrawMonster1920x1080)->Unit(benchmark::kMicrosecond);

}  // namespace
