#include "toolkit/graphics/KeptFill.h"

#include <algorithm>

#include "toolkit/graphics/modGraphic.h"

void KeptFill::Fill(gdi::HDC pHDC, std::int32_t pX1, std::int32_t pY1, std::int32_t pX2,
                    std::int32_t pY2, std::int32_t pColor) {
  const gdi::HBITMAP bitmap = gdi::GetSelectedBitmap(pHDC);
  const bool same = mDrawnOver.Watching(bitmap) && pColor == mColor && pX1 == mLast.left &&
                    pY1 == mLast.top && pX2 == mLast.right && pY2 == mLast.bottom;
  if (!same) {
    // Only writes over the rectangle matter to it.
    mDrawnOver.Watch(bitmap, {pX1, pY1, pX2, pY2});
    FillRectangleDC(pHDC, pX1, pY1, pX2, pY2, pColor);
  } else {
    // The bands drawn over, one rectangle for each run of rows marked alike.
    // A band is shared with what lies beside the fill, so a mark may come
    // from there: a rectangle still wholly in the colour is left alone, or
    // the fill and its neighbour would mark each other every frame.
    const gdi::PixelView pixels = gdi::BitmapPixels(bitmap);
    const auto colour = static_cast<std::uint32_t>(pColor) & 0xFFFFFFu;
    const auto unchanged = [&](std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom) {
      if (pixels.monochrome || pixels.data == nullptr) return false;
      for (std::int32_t y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(pixels.data) +
            static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.strideBytes));
        if (std::any_of(row + left, row + right, [&](std::uint32_t p) { return p != colour; })) {
          return false;
        }
      }
      return true;
    };
    const std::int32_t top = std::max(pY1, 0);
    const std::int32_t bottom = std::min(pY2, mDrawnOver.Height());
    const std::int32_t shift = mDrawnOver.BandShift();
    std::int32_t from = top;
    for (std::int32_t y = top + 1; y <= bottom; ++y) {
      const std::uint64_t bands = mDrawnOver.Row(from);
      if (y < bottom && mDrawnOver.Row(y) == bands) continue;
      gdi::ChangeWatch::ForEachRun(bands, shift, mDrawnOver.Width(),
                                   [&](std::int32_t left, std::int32_t right) {
                                     left = std::max(left, pX1);
                                     right = std::min(right, pX2);
                                     if (left >= right || unchanged(left, from, right, y)) return;
                                     FillRectangleDC(pHDC, left, from, right, y, pColor);
                                   });
      from = y;
    }
  }
  mDrawnOver.Clear();
  mLast = {pX1, pY1, pX2, pY2};
  mColor = pColor;
}
