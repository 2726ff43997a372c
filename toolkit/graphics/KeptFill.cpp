#include "toolkit/graphics/KeptFill.h"

#include <algorithm>

#include "toolkit/graphics/modGraphic.h"

void KeptFill::Fill(gdi::HDC pHDC, std::int32_t pX1, std::int32_t pY1, std::int32_t pX2,
                    std::int32_t pY2, std::int32_t pColor) {
  const gdi::HBITMAP bitmap = gdi::GetSelectedBitmap(pHDC);
  const bool same = mDrawnOver.Watching(bitmap) && pColor == mColor && pX1 == mLast.left &&
                    pY1 == mLast.top && pX2 == mLast.right && pY2 == mLast.bottom;
  if (!mDrawnOver.Watching(bitmap)) mDrawnOver.Watch(bitmap);
  if (!same) {
    FillRectangleDC(pHDC, pX1, pY1, pX2, pY2, pColor);
  } else {
    // The bands drawn over, one rectangle for each run of rows marked alike.
    const std::int32_t top = std::max(pY1, 0);
    const std::int32_t bottom = std::min(pY2, mDrawnOver.Height());
    const std::int32_t shift = mDrawnOver.BandShift();
    std::int32_t from = top;
    for (std::int32_t y = top + 1; y <= bottom; ++y) {
      const std::uint64_t bands = mDrawnOver.Row(from);
      if (y < bottom && mDrawnOver.Row(y) == bands) continue;
      gdi::ChangeWatch::ForEachRun(
          bands, shift, mDrawnOver.Width(), [&](std::int32_t left, std::int32_t right) {
            FillRectangleDC(pHDC, std::max(left, pX1), from, std::min(right, pX2), y, pColor);
          });
      from = y;
    }
  }
  mDrawnOver.Clear();
  mLast = {pX1, pY1, pX2, pY2};
  mColor = pColor;
}
