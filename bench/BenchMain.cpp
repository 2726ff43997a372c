// Runs every benchmark, then prints one table of the figures the game's speed
// goals are stated in, each marked met or not. With --soak it also plays the
// long soak game and reports whether memory and live objects stayed flat.
//
//   morrowgate_bench [--soak[=FRAMES]] [any Google Benchmark flag]

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/SoakRun.h"

namespace {

// Shows every run as usual and keeps its figures for the table.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  // Stores each run that had no error under its full name, including argument and aggregate
  // suffixes, before the console prints it. A later run with the same name overwrites the earlier
  // figures. The time is converted to milliseconds from the run's own unit: 250 in microseconds
  // becomes 250 / 1e6 * 1e3 = 0.25 ms.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      std::string name = run.benchmark_name();
      Figures& f = figures_[name];
      f.realMs = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
      for (const auto& [counter, value] : run.counters) f.counters[counter] = value.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // realMs is the adjusted real time per iteration in milliseconds; counters holds each counter's
  // final value by name.
  struct Figures {
    double realMs = 0;
    std::map<std::string, double> counters;
  };
  const Figures* Find(const std::string& name) const {
    const auto it = figures_.find(name);
    return it == figures_.end() ? nullptr : &it->second;
  }
  // Empty when no run of that name was kept, for example one filtered out by --benchmark_filter,
  // so its row prints "not run".
  std::optional<double> Time(const std::string& name) const {
    const Figures* f = Find(name);
    if (!f) return std::nullopt;
    return f->realMs;
  }
  // Empty both when the run is missing and when that run did not set the counter.
  std::optional<double> Counter(const std::string& name, const std::string& counter) const {
    const Figures* f = Find(name);
    if (!f || !f->counters.count(counter)) return std::nullopt;
    return f->counters.at(counter);
  }

 private:
  std::map<std::string, Figures> figures_;
};

// A row with an empty goal only reports its figure. whyNot is printed only when a measured figure
// misses its goal.
struct Row {
  std::string what;
  std::optional<double> value;
  std::string unit;
  std::string goal;
  std::optional<bool> met;  // empty: a figure without a goal
  std::string whyNot;
};

// Empty when either figure is missing or the divisor is not positive, so a division by zero never
// happens. For example, a blit of 3 ms against a memcpy of 1.5 ms gives 2.0.
std::optional<double> Ratio(std::optional<double> a, std::optional<double> b) {
  if (!a || !b || *b <= 0) return std::nullopt;
  return *a / *b;
}

std::optional<bool> AtMost(std::optional<double> v, double limit) {
  if (!v) return std::nullopt;
  return *v <= limit;
}
std::optional<bool> Below(std::optional<double> v, double limit) {
  if (!v) return std::nullopt;
  return *v < limit;
}
std::optional<bool> Above(std::optional<double> v, double limit) {
  if (!v) return std::nullopt;
  return *v > limit;
}

// Prints the load line only when getloadavg returns all three averages.
void PrintTable(const std::vector<Row>& rows) {
  // Timings on a busy machine wait for the core; the load tells how busy.
  double load[3] = {};
  if (getloadavg(load, 3) == 3) {
    std::printf("\nLoad average at the end (1, 5, 15 minutes): %.2f %.2f %.2f on %ld cores\n",
                load[0], load[1], load[2], sysconf(_SC_NPROCESSORS_ONLN));
  }
  std::printf("\n%-78s %14s  %-10s %s\n", "Figure", "Measured", "Goal", "Met");
  std::printf("%s\n", std::string(112, '-').c_str());
  for (const Row& row : rows) {
    char value[64] = "not run";
    if (row.value) std::snprintf(value, sizeof value, "%.3f %s", *row.value, row.unit.c_str());
    // The column stays blank for a row with no goal and shows "not run" when there is no figure.
    // Otherwise it reads met. Every row built here with a goal gets a verdict whenever it has a
    // value, because both come from the same figure.
    const char* met = row.goal.empty() ? "" : !row.value ? "not run" : *row.met ? "met" : "NOT MET";
    std::printf("%-78s %14s  %-10s %s", row.what.c_str(), value, row.goal.c_str(), met);
    if (row.value && row.met && !*row.met && !row.whyNot.empty()) {
      std::printf(" (%s)", row.whyNot.c_str());
    }
    std::printf("\n");
  }
}

// Looks up figures by the exact names Google Benchmark gives, such as "/iterations:20" or
// "/repeats:5_median". A name that does not match leaves its row "not run".
std::vector<Row> GoalRows(const KeepingReporter& r) {
  const auto memcpyBig = r.Time("BM_Memcpy/1920/1080");
  const auto blitBig = r.Time("BM_SpriteBlit/1920/1080");
  const auto sdlBig = r.Time("BM_SdlColourKey/1920/1080");
  const auto sdlRleBig = r.Time("BM_SdlColourKeyRle/1920/1080");
  const auto memcpyTile = r.Time("BM_Memcpy/300/300");
  const auto blitTile = r.Time("BM_SpriteBlit/300/300");
  const auto getColour = r.Counter("BM_GetColour", "items_per_second");
  const auto replayMedian =
      r.Counter("BM_ReplayFrame1920x1080/iterations:1/manual_time", "median_ms");
  const auto replayP99 = r.Counter("BM_ReplayFrame1920x1080/iterations:1/manual_time", "p99_ms");
  const auto replayP99Cpu =
      r.Counter("BM_ReplayFrame1920x1080/iterations:1/manual_time", "p99_cpu_ms");
  // The benchmark itself keeps one core busy; more than that, and other
  // processes shared the cores and the caches with the frames.
  double load = 0;
  // Busy means a one-minute load above 1.5. With a load of 2.3, for example, every frame row that
  // misses blames the machine rather than the drawing.
  const bool busy = getloadavg(&load, 1) == 1 && load > 1.5;
  const std::string kFrameWhy = busy ? "a busy machine: run again when it is quiet"
                                     : "the sky and ground fills and the scenery's copies";
  // A slow frame whose own CPU time was short waited for the core.
  const std::string p99Why =
      replayP99Cpu && *replayP99Cpu < 2
          ? "other processes held the core: the frames' own CPU time p99 is under 2 ms"
          : kFrameWhy;
  std::vector<Row> rows = {
      {"Sprite blit 1920x1080 / memcpy of its bytes", Ratio(blitBig, memcpyBig), "x", "<= 2",
       AtMost(Ratio(blitBig, memcpyBig), 2), "the mask pass costs more than a copy"},
      {"Sprite blit 1920x1080 / SDL2 colour-key blit (plain)", Ratio(blitBig, sdlBig), "x", "",
       std::nullopt, ""},
      {"Sprite blit 1920x1080 / SDL2 colour-key blit (RLE)", Ratio(blitBig, sdlRleBig), "x", "<= 1",
       AtMost(Ratio(blitBig, sdlRleBig), 1),
       "both copy the same opaque runs at memory speed: a tie within a few per cent"},
      {"Sprite blit 300x300 tile / memcpy of its bytes", Ratio(blitTile, memcpyTile), "x", "<= 2",
       AtMost(Ratio(blitTile, memcpyTile), 2), "per-blit set-up weighs on a small tile"},
      {"DrawTextDC caption, \"Arial\" bold 30, right-aligned (median)",
       r.Time("BM_DrawTextDCCaption/repeats:5_median"), "ms", "< 0.1 ms",
       Below(r.Time("BM_DrawTextDCCaption/repeats:5_median"), 0.1), "glyph rendering per call"},
      {"GetColour queries per second", getColour ? std::optional(*getColour / 1e6) : std::nullopt,
       "M/s", "> 20 M/s", Above(getColour ? std::optional(*getColour / 1e6) : std::nullopt, 20),
       "the query's path through the strip"},
      {"Building a monster from a 400x600 picture", r.Time("BM_BuildMonster/iterations:20"), "ms",
       "< 100 ms", Below(r.Time("BM_BuildMonster/iterations:20"), 100),
       "decoding and filling the strip"},
      {"Building the largest default monster",
       r.Time("BM_BuildLargestDefaultMonster/iterations:10"), "ms", "< 100 ms",
       Below(r.Time("BM_BuildLargestDefaultMonster/iterations:10"), 100),
       "decoding and filling the strip"},
      {"Checking the default Monsters folder (morrowgate --check)",
       r.Time("BM_CheckDefaultMonsters/iterations:5"), "ms", "< 1000 ms",
       Below(r.Time("BM_CheckDefaultMonsters/iterations:5"), 1000),
       "decoding the pictures and the search for the flesh in reach"},
      {"Frame 1920x1080, 400x600 monster in view (median)",
       r.Counter("BM_Frame1920x1080/min_time:2.000", "median_ms"), "ms", "< 1 ms",
       Below(r.Counter("BM_Frame1920x1080/min_time:2.000", "median_ms"), 1), kFrameWhy},
      {"Main loop 1920x1080, 400 particles (median)",
       r.Counter("BM_ParticleFrame1920x1080/min_time:2.000", "median_ms"), "ms", "< 0.5 ms",
       Below(r.Counter("BM_ParticleFrame1920x1080/min_time:2.000", "median_ms"), 0.5),
       "filling the sky and the ground"},
      {"Replayed frame 1920x1080, scenery + largest monster + 400 particles (median)", replayMedian,
       "ms", "< 1 ms", Below(replayMedian, 1), kFrameWhy},
      {"Replayed frame 1920x1080, scenery + largest monster + 400 particles (p99)", replayP99, "ms",
       "< 2 ms", Below(replayP99, 2), p99Why},
      {"The same frames' own CPU time (p99)", replayP99Cpu, "ms", "", std::nullopt, ""},
      // Against a copy of the frame's bytes in the same run, the figure holds
      // from one machine's memory to the next.
      {"Replayed frame 1920x1080 (median) / memcpy of a frame", Ratio(replayMedian, memcpyBig), "x",
       "<= 1.5", AtMost(Ratio(replayMedian, memcpyBig), 1.5), kFrameWhy},
  };
  return rows;
}

// ru_maxrss is the peak resident size so far; for example, 204800 becomes 200 MiB.
double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::int64_t> soakFrames;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    // "--soak" alone plays 100000 frames, and "--soak=5000" plays 5000. The flag is taken out of
    // the arguments before Google Benchmark sees them, because it would otherwise reject the flag
    // as unknown.
    if (std::strncmp(argv[i], "--soak", 6) == 0) {
      soakFrames = argv[i][6] == '=' ? std::atoll(argv[i] + 7) : 100000;
      continue;
    }
    // argv[0] is kept too, since benchmark::Initialize expects the program name first.
    rest.push_back(argv[i]);
  }
  int restCount = static_cast<int>(rest.size());
  // Initialize removes the flags it recognises and lowers restCount. Anything left after the
  // program name is reported, and the exit code is 2.
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;

  KeepingReporter reporter;
  // All benchmarks must finish here, before GoalRows reads the figures the reporter kept.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::vector<Row> rows = GoalRows(reporter);
  // Taken before the soak runs, so this peak covers the benchmarks alone.
  rows.push_back({"Peak memory of the benchmark process", PeakMiB(), "MiB", "", std::nullopt, ""});

  // Stays true when there is no --soak, so a run without one exits 0.
  bool soakFlat = true;
  if (soakFrames) {
    SoakRun soak(*soakFrames);
    std::string message;
    std::fprintf(stderr, "Soak run: %lld frames...\n", static_cast<long long>(*soakFrames));
    const bool played = soak.Run(&message);
    if (!played) std::fprintf(stderr, "Soak run: %s\n", message.c_str());
    // A soak that failed to play counts as not flat.
    soakFlat = played && soak.Flat(1024);
    const std::string frames = " (frames " + std::to_string(soak.Start().frame) + " and " +
                               std::to_string(soak.End().frame) + ")";
    rows.push_back({"Soak: live drawing objects at start" + frames,
                    static_cast<double>(soak.Start().liveObjects), "", "", std::nullopt, ""});
    // A count at or below the starting count meets the goal.
    rows.push_back({"Soak: live drawing objects at end, minus start",
                    static_cast<double>(soak.End().liveObjects - soak.Start().liveObjects), "",
                    "<= 0", soak.End().liveObjects <= soak.Start().liveObjects, "objects leak"});
    rows.push_back({"Soak: resident memory at start" + frames,
                    static_cast<double>(soak.Start().residentKiB) / 1024, "MiB", "", std::nullopt,
                    ""});
    // The goal is a growth of at most 1024 KiB: 51200 to 52224 KiB is 1.0 MiB and is met, while
    // one KiB more is not.
    rows.push_back({"Soak: resident memory at end, minus start",
                    static_cast<double>(soak.End().residentKiB - soak.Start().residentKiB) / 1024,
                    "MiB", "<= 1 MiB", soak.End().residentKiB - soak.Start().residentKiB <= 1024,
                    "memory grows"});
    // Guarded so that a soak measured at zero seconds reports 0 instead of dividing by zero.
    rows.push_back({"Soak: frames played per second",
                    soak.Seconds() > 0 ? soak.FramesPlayed() / soak.Seconds() : 0, "", "",
                    std::nullopt, ""});
    if (!played) rows.back().whyNot = message;
  }
  PrintTable(rows);
  // Only the soak decides the exit code; unmet speed goals only appear in the table.
  return soakFlat ? 0 : 1;
}
