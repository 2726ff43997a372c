// The sprite blit, the frame's main cost, against memcpy of the same picture
// bytes and against SDL2's colour-key blit (plain and RLE) of the same picture
// in the same run. Compare the per-iteration times of benchmarks with the same
// size suffix.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/SdlBlitReference.h"
#include "platform/gdi/Gdi.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

// A sprite as the game has them: a big opaque body in several colours, with
// transparent space around it and a few holes through it.
std::unique_ptr<zumSprite3> MakeSprite(int w, int h) {
  auto sprite = std::make_unique<zumSprite3>();
  sprite->Initialize(-1, w, h, 0, "", -1);
  sprite->DrawEllipse(w / 20, h / 20, w - w / 20, h - h / 20, 0x2080E0);
  sprite->DrawEllipse(w / 4, h / 6, w / 2, h / 2, 0xFFFFFF);
  sprite->DrawRectangle(w / 2, h / 3, w / 2 + w / 6, h / 3 + h / 5, 0x00FFFF);
  for (int i = 0; i < 8; ++i) {
    // Holes: transparent pixels inside the body.
    const int cx = w / 4 + i * w / 16, cy = h / 2 + (i % 3) * h / 10;
    for (int y = cy; y < cy + h / 30 + 1; ++y)
      for (int x = cx; x < cx + w / 40 + 1; ++x) sprite->DrawPixel(x, y, zumSprite3::kTransparent);
  }
  return sprite;
}

// The view the sprite is drawn on.
struct View {
  gdi::HDC dc = gdi::CreateCompatibleDC();
  gdi::HBITMAP bitmap;
  gdi::HBITMAP previous;
  View(int w, int h) : bitmap(gdi::CreateCompatibleBitmap(w, h)) {
    previous = gdi::SelectBitmap(dc, bitmap);
  }
  ~View() {
    gdi::SelectBitmap(dc, previous);
    gdi::DeleteBitmap(bitmap);
    gdi::DeleteDC(dc);
  }
};

void SetBytes(benchmark::State& state, int w, int h) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(w) * h * 4);
}

void BM_Memcpy(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<std::uint32_t> from(static_cast<std::size_t>(w) * h, 0x123456), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state, w, h);
}

void BM_SpriteBlit(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  auto sprite = MakeSprite(w, h);
  View view(w, h);
  for (auto _ : state) {
    sprite->BitBlt(view.dc, nullptr, 0, 0);
    benchmark::ClobberMemory();
  }
  SetBytes(state, w, h);
}

// The two raster operations one after the other: the mask ANDed, then the picture ORed.
void BM_SpriteTwoPass(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  auto sprite = MakeSprite(w, h);
  View view(w, h);
  for (auto _ : state) {
    gdi::BitBlt(view.dc, 0, 0, w, h, sprite->MaskHDC(), 0, 0, gdi::SRCAND);
    gdi::BitBlt(view.dc, 0, 0, w, h, sprite->MainHDC(), 0, 0, gdi::SRCPAINT);
    benchmark::ClobberMemory();
  }
  SetBytes(state, w, h);
}

// The worst case of the run cache: the mask is drawn on before every blit, as
// when the sword marks a monster tile every frame.
void BM_SpriteBlitAfterDrawing(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  auto sprite = MakeSprite(w, h);
  View view(w, h);
  int i = 0;
  for (auto _ : state) {
    sprite->DrawRectangle(w / 2 + (i % 30) * 3, h / 2, w / 2 + (i % 30) * 3 + 3, h / 2 + 6,
                          0x404040);
    ++i;
    sprite->BitBlt(view.dc, nullptr, 0, 0);
    benchmark::ClobberMemory();
  }
  SetBytes(state, w, h);
}

void SdlColourKey(benchmark::State& state, bool rle) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  auto sprite = MakeSprite(w, h);
  platform::SdlBlitReference reference(gdi::GetSelectedBitmap(sprite->MainHDC()), w, h, rle);
  if (!reference.Ready()) {
    state.SkipWithError("SDL surfaces could not be made");
    return;
  }
  for (auto _ : state) {
    reference.Blit(0, 0);
    benchmark::ClobberMemory();
  }
  SetBytes(state, w, h);
}

void BM_SdlColourKey(benchmark::State& state) {
  SdlColourKey(state, false);
}
void BM_SdlColourKeyRle(benchmark::State& state) {
  SdlColourKey(state, true);
}

#define SIZES Args({1920, 1080})->Args({300, 300})->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_Memcpy)->SIZES;
BENCHMARK(BM_SpriteBlit)->SIZES;
BENCHMARK(BM_SpriteTwoPass)->SIZES;
BENCHMARK(BM_SpriteBlitAfterDrawing)->SIZES;
BENCHMARK(BM_SdlColourKey)->SIZES;
BENCHMARK(BM_SdlColourKeyRle)->SIZES;

}  // namespace
