/*
 * A watch joins its bitmap's list of watches and records writes as set band bits, one word per
 * row. Watch first leaves the old bitmap's list, and the destructor leaves it through
 * Watch(nullptr).
 */
#include "platform/gdi/ChangeWatch.h"

#include <limits>

#include "platform/gdi/GdiObjects.h"

namespace gdi {

ChangeWatch::~ChangeWatch() {
  Watch(nullptr);
}

void ChangeWatch::Watch(HBITMAP bitmap) {
  Watch(bitmap,
        {0, 0, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()});
}

void ChangeWatch::Watch(HBITMAP bitmap, const Rect& pArea) {
  // Leaves the old bitmap's list, so that bitmap no longer marks this watch.
  if (bitmap_ != nullptr) std::erase(bitmap_->watches, this);
  bitmap_ = bitmap;
  width_ = bitmap != nullptr ? bitmap->width : 0;
  height_ = bitmap != nullptr ? bitmap->height : 0;
  area_ = {std::clamp(pArea.left, 0, width_), std::clamp(pArea.top, 0, height_),
           std::clamp(pArea.right, 0, width_), std::clamp(pArea.bottom, 0, height_)};
  // The narrowest power-of-two band that cuts a row into 64 bands or fewer,
  // and no narrower than 16 pixels, so that a row's bands are few runs.
  shift_ = 4;
  while ((std::int64_t{width_} + (std::int64_t{1} << shift_) - 1) >> shift_ > 64) ++shift_;
  // Every band starts set, so the whole bitmap first counts as changed. With a width of 2000,
  // shift 4 gives 125 bands and shift 5 gives 63, so the shift ends at 5.
  rows_.assign(static_cast<std::size_t>(height_), ~std::uint64_t{0});
  if (bitmap != nullptr) bitmap->watches.push_back(this);
}

void ChangeWatch::Mark(const Rect& area) {
  const std::int32_t left = std::max(area.left, area_.left);
  const std::int32_t right = std::min(area.right, area_.right);
  const std::int32_t top = std::max(area.top, area_.top);
  const std::int32_t bottom = std::min(area.bottom, area_.bottom);
  // Also true when no bitmap is watched, since area_ is then all zeros.
  if (left >= right || top >= bottom) return;
  const std::uint64_t bands = Bands(left, right, shift_);
  for (std::int32_t y = top; y < bottom; ++y) rows_[static_cast<std::size_t>(y)] |= bands;
}

}  // namespace gdi
