#include "toolkit/graphics/KeptFill.h"

#include <algorithm>

#include "toolkit/graphics/modGraphic.h"

void KeptFill::Fill(gdi::HDC pHDC, std::int32_t pX1, std::int32_t pY1, std::int32_t pX2,
                    std::int32_t pY2, std::int32_t pColor) {
  const gdi::HBITMAP bitmap = gdi::GetSelectedBitmap(pHDC);
  const gdi::Rect place{pX1, pY1, pX2, pY2};
  const bool same = mDrawnOver.Watching(bitmap) && pColor == mColor && place == mLast;
  if (!same) {
    // Only writes over the rectangle matter to it.
    mDrawnOver.Watch(bitmap, place);
    FillRectangleDC(pHDC, pX1, pY1, pX2, pY2, pColor);
  } else {
    // The bands drawn over, one rectangle for each run of rows marked alike.
    // A band is shared with what lies beside the fill, so a mark may come
    // from there: a rectangle still wholly in the colour is left alone, or
    // the fill and its neighbour would mark each other every frame.
    const gdi::PixelView pixels = gdi::BitmapPixels(bitmap);
    const auto colour = static_cast<std::uint32_t>(pColor) & 0xFFFFFFu;
    const auto unchanged = [&](const gdi::Rect& area) {
      if (pixels.monochrome || pixels.data == nullptr) return false;
      for (std::int32_t y = area.top; y < area.bottom; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(pixels.data) +
            static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.strideBytes));
        if (std::any_of(row + area.left, row + area.right,
                        [&](std::uint32_t p) { return p != colour; })) {
          return false;
        }
      }
      return true;
    };
    gdi::ChangeWatch::ForEachRectangle(
        mDrawnOver.Rows(), std::max(pY1, 0), std::min(pY2, mDrawnOver.Height()),
        mDrawnOver.BandShift(), mDrawnOver.Width(), [&](gdi::Rect area) {
          area.left = std::max(area.left, pX1);
          area.right = std::min(area.right, pX2);
          if (area.left >= area.right || unchanged(area)) {
            return;
          }
          FillRectangleDC(pHDC, area.left, area.top, area.right, area.bottom, pColor);
        });
  }
  mDrawnOver.Clear();
  mLast = place;
  mColor = pColor;
}
