// morrowgate --check over the whole default Monsters folder beside this
// program, as the command runs it (verdicts only). Goal: under a second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "shell/CheckCommand.h"

namespace {

void BM_CheckDefaultMonsters(benchmark::State& state) {
  const std::string folder =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Monsters").string();
  std::FILE* sink = std::fopen("/dev/null", "w");
  int exitCode = 0;
  for (auto _ : state) {
    exitCode = RunCheckCommand({"--check", "--quiet", folder}, sink, sink);
    benchmark::DoNotOptimize(exitCode);
  }
  std::fclose(sink);
  if (exitCode != 0) state.SkipWithError(("the check of " + folder + " failed").c_str());
}
BENCHMARK(BM_CheckDefaultMonsters)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
