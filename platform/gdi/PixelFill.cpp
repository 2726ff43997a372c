#include "platform/gdi/PixelFill.h"

#include <algorithm>

namespace gdi {

namespace {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define MORROWGATE_WIDE_FILL 1
// The same loop in 32-byte stores, which fill a frame in about half the time
// 16-byte ones take; x86-64 processors made since 2013 have them.
__attribute__((target("avx2"))) void FillWide(std::uint32_t* pixels, std::size_t count,
                                              std::uint32_t colour) {
  for (std::size_t i = 0; i < count; ++i) pixels[i] = colour;
}

bool HasWideStores() {
  static const bool wide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return wide;
}
#endif

}  // namespace

void FillPixels(std::uint32_t* pPixels, std::size_t pCount, std::uint32_t pColour) {
#ifdef MORROWGATE_WIDE_FILL
  if (HasWideStores()) {
    FillWide(pPixels, pCount, pColour);
    return;
  }
#endif
  std::fill_n(pPixels, pCount, pColour);
}

}  // namespace gdi
