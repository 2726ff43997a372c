#pragma once
// The view as it was last put on the display, so that the next frame hands
// over only what changed: what was drawn on since is compared with it, in
// bands of rows, and each band with a change gives one rectangle, from its
// first to its last changed row and from the leftmost to the rightmost
// changed pixel. Sized once per view size; comparing a frame allocates
// nothing.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/ChangeWatch.h"
#include "platform/gdi/Gdi.h"

namespace platform {

class ShownFrame {
 public:
  // Rows compared as one band, handed to the display as one rectangle.
  static constexpr std::int32_t kBandRows = 16;

  // A rectangle of view pixels.
  struct Rect {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
  };

  // Nothing is known to be shown: the next frame goes up whole.
  void Forget() { valid_ = false; }
  // Whether a frame of this size can be compared with the one shown.
  bool Comparable(std::int32_t width, std::int32_t height) const {
    return valid_ && width == width_ && height == height_;
  }
  // The frame now stands whole on the display.
  void Keep(const gdi::PixelView& pixels);

  // Compares a frame of the comparable size with the one shown, where
  // pChanges (watching the frame's bitmap) marks it changed since the last
  // Update or Keep, or everywhere without it. For each differing run of a row
  // calls pCopy(row, from, to) with the span [from, to) from its first to its
  // last differing pixel, and keeps that span as shown.
  template <typename Copy>
  void Update(const gdi::PixelView& pixels, const gdi::ChangeWatch* pChanges, Copy&& pCopy) {
    changed_.clear();
    const bool marked =
        pChanges != nullptr && pChanges->Width() == width_ && pChanges->Height() == height_;
    const std::int32_t shift = marked ? pChanges->BandShift() : 0;
    const auto* source = static_cast<const std::uint8_t*>(pixels.data);
    const auto width = static_cast<std::size_t>(width_);
    for (std::int32_t band = 0; band < height_; band += kBandRows) {
      const std::int32_t end = std::min(band + kBandRows, height_);
      std::int32_t left = width_, right = 0, top = end, bottom = band;
      for (std::int32_t y = band; y < end; ++y) {
        const std::uint64_t bands = marked ? pChanges->Row(y) : ~std::uint64_t{0};
        if (bands == 0) continue;
        const auto* from = reinterpret_cast<const gdi::COLORREF*>(
            source + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.strideBytes));
        gdi::COLORREF* kept = shown_.data() + static_cast<std::size_t>(y) * width;
        const auto compare = [&](std::int32_t runFrom, std::int32_t runTo) {
          if (std::memcmp(from + runFrom, kept + runFrom,
                          static_cast<std::size_t>(runTo - runFrom) * sizeof(gdi::COLORREF)) == 0) {
            return;
          }
          std::int32_t x0 = runFrom;
          while (from[x0] == kept[x0]) ++x0;
          std::int32_t x1 = runTo;
          while (from[x1 - 1] == kept[x1 - 1]) --x1;
          std::memcpy(kept + x0, from + x0,
                      static_cast<std::size_t>(x1 - x0) * sizeof(gdi::COLORREF));
          pCopy(y, x0, x1);
          left = std::min(left, x0);
          right = std::max(right, x1);
          top = std::min(top, y);
          bottom = y + 1;
        };
        if (marked) {
          gdi::ChangeWatch::ForEachRun(bands, shift, width_, compare);
        } else {
          compare(0, width_);
        }
      }
      if (left < right) changed_.push_back({left, top, right - left, bottom - top});
    }
  }
  // What the last Update found changed, top to bottom.
  const std::vector<Rect>& Changed() const { return changed_; }

 private:
  std::vector<gdi::COLORREF> shown_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  bool valid_ = false;
  std::vector<Rect> changed_;
};

}  // namespace platform
