// A heads-up caption as the game screen draws it every frame.

#include <benchmark/benchmark.h>

#include "platform/gdi/Gdi.h"
#include "toolkit/graphics/modGraphic.h"

namespace {

// Selects a 1920 x 1080 memory bitmap into one device context and draws into it on every
// iteration. The context's previous bitmap is put back before both are deleted.
void BM_DrawTextDCCaption(benchmark::State& state) {
  gdi::HDC dc = gdi::CreateCompatibleDC();
  gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(1920, 1080);
  gdi::HBITMAP previous = gdi::SelectBitmap(dc, bitmap);
  for (auto _ : state) {
    DrawTextDC(dc, "Monsters left: 12", "Arial", 30.0, true, false, 1500, 20, 400, 25, 0x00FFFF, 2,
               0, 0, 0, 0, 0, false);
    benchmark::ClobberMemory();
  }
  gdi::SelectBitmap(dc, previous);
  gdi::DeleteBitmap(bitmap);
  gdi::DeleteDC(dc);
}
// Runs five repetitions and reports only their aggregates, so the table finds this figure under
// the "_median" name.
BENCHMARK(BM_DrawTextDCCaption)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
