#include "platform/gdi/ChangeWatch.h"

#include "platform/gdi/GdiObjects.h"

namespace gdi {

ChangeWatch::~ChangeWatch() {
  Watch(nullptr);
}

void ChangeWatch::Watch(HBITMAP bitmap) {
  if (bitmap_ != nullptr) std::erase(bitmap_->watches, this);
  bitmap_ = bitmap;
  width_ = bitmap != nullptr ? bitmap->width : 0;
  height_ = bitmap != nullptr ? bitmap->height : 0;
  // The narrowest power-of-two band that cuts a row into 64 bands or fewer,
  // and no narrower than 16 pixels, so that a row's bands are few runs.
  shift_ = 4;
  while ((std::int64_t{width_} + (std::int64_t{1} << shift_) - 1) >> shift_ > 64) ++shift_;
  rows_.assign(static_cast<std::size_t>(height_), ~std::uint64_t{0});
  if (bitmap != nullptr) bitmap->watches.push_back(this);
}

void ChangeWatch::Mark(const Rect& area) {
  const std::int32_t left = std::max(area.left, 0);
  const std::int32_t right = std::min(area.right, width_);
  const std::int32_t top = std::max(area.top, 0);
  const std::int32_t bottom = std::min(area.bottom, height_);
  if (left >= right || top >= bottom) return;
  const std::uint64_t bands = Bands(left, right, shift_);
  for (std::int32_t y = top; y < bottom; ++y) rows_[static_cast<std::size_t>(y)] |= bands;
}

}  // namespace gdi
