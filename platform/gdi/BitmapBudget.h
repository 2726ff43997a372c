#pragma once
// How much pixel memory the drawing layer's bitmaps may hold, and how much
// they hold: what building a large picture can be checked against.

#include <cstdint>

namespace gdi {

// All live bitmaps together may hold this much pixel memory; beyond it,
// creating a bitmap gives null. A monster of 2000 x 2000 pixels takes about
// 610 MB to build; one that needs gigabytes is refused rather than played
// on a machine swapping.
constexpr std::int64_t kBitmapBudgetBytes = std::int64_t{1} << 30;

// Pixel memory of the live bitmaps now, and the most it has been since the
// last ResetPeakBitmapBytes (which sets the peak to the bytes now).
std::int64_t LiveBitmapBytes();
std::int64_t PeakBitmapBytes();
void ResetPeakBitmapBytes();

}  // namespace gdi
