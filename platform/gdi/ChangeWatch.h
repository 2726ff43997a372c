#pragma once
// Where a bitmap was drawn on since the watch was last cleared, so that what
// is painted again, or handed to the display, each frame can leave out what
// stayed the same. Each row is cut into at most 64 bands of one width (a
// power of two); a write marks every band it touches in every row it touches.
// Every drawing operation of this layer marks what it wrote; writing through
// GetBitmapPixels marks the whole bitmap, and a caller that writes through
// BitmapPixels reports what it wrote (ReportWritten). Marking costs an OR a
// row; nothing allocates after Watch.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace gdi {

class ChangeWatch {
 public:
  ChangeWatch() = default;
  ~ChangeWatch();
  ChangeWatch(const ChangeWatch&) = delete;
  ChangeWatch& operator=(const ChangeWatch&) = delete;

  // Watches bitmap from now on (null: none), all of it marked, since what was
  // drawn on it before is not known. With pArea, only writes there are
  // marked, which costs the writes elsewhere next to nothing.
  void Watch(HBITMAP bitmap);
  void Watch(HBITMAP bitmap, const Rect& pArea);
  // Whether this is the bitmap watched; false once it is deleted.
  bool Watching(HBITMAP bitmap) const { return bitmap != nullptr && bitmap == bitmap_; }

  void Clear() { std::fill(rows_.begin(), rows_.end(), 0); }
  void MarkAll() { std::fill(rows_.begin(), rows_.end(), ~std::uint64_t{0}); }
  // Marks [left, right) x [top, bottom), clipped to the bitmap.
  void Mark(const Rect& area);

  // The bands marked in row y: bit i stands for the pixels from
  // i << BandShift() up to the next band.
  std::uint64_t Row(std::int32_t y) const { return rows_[static_cast<std::size_t>(y)]; }
  std::span<const std::uint64_t> Rows() const { return rows_; }
  std::int32_t BandShift() const { return shift_; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

  // The bands that pixels [pLeft, pRight) of a row touch, the pixels inside
  // the row.
  static std::uint64_t Bands(std::int32_t pLeft, std::int32_t pRight, std::int32_t pShift) {
    if (pLeft >= pRight) return 0;
    const std::int32_t last = (pRight - 1) >> pShift;
    const std::uint64_t upTo = last >= 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << last) - 1;
    return upTo & (~std::uint64_t{0} << (pLeft >> pShift));
  }

  // Calls pRun(from, to) for each run of bands set in pBands, as the pixels
  // [from, to) of a row pWidth wide, left to right.
  template <typename Run>
  static void ForEachRun(std::uint64_t pBands, std::int32_t pShift, std::int32_t pWidth,
                         Run&& pRun) {
    while (pBands != 0) {
      const int first = std::countr_zero(pBands);
      const int count = std::countr_one(pBands >> first);
      const std::int32_t from = first << pShift;
      const std::int32_t to = std::min(pWidth, (first + count) << pShift);
      if (from < to) pRun(from, to);
      if (first + count >= 64) break;
      pBands &= ~std::uint64_t{0} << (first + count);
    }
  }

  // Calls pRect(area) for each run of bands in rows [pTop, pBottom) of
  // pRows, the rows marked alike taken together, top to bottom, as pixels of
  // rows pWidth wide.
  template <typename Each>
  static void ForEachRectangle(std::span<const std::uint64_t> pRows, std::int32_t pTop,
                               std::int32_t pBottom, std::int32_t pShift, std::int32_t pWidth,
                               Each&& pRect) {
    std::int32_t top = pTop;
    for (std::int32_t y = pTop + 1; y <= pBottom; ++y) {
      const std::uint64_t bands = pRows[static_cast<std::size_t>(top)];
      if (y < pBottom && pRows[static_cast<std::size_t>(y)] == bands) continue;
      ForEachRun(bands, pShift, pWidth, [&](std::int32_t from, std::int32_t to) {
        pRect(Rect{from, top, to, y});
      });
      top = y;
    }
  }

 private:
  friend struct Bitmap;  // a bitmap deleted leaves its watches watching nothing

  Bitmap* bitmap_ = nullptr;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  Rect area_;  // within the bitmap
  std::int32_t shift_ = 0;
  std::vector<std::uint64_t> rows_;
};

}  // namespace gdi
