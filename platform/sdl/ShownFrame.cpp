/*
 * Keep copies a whole frame into shown_ as the one on the display, so that a later Update compares
 * against it.
 */
#include "platform/sdl/ShownFrame.h"

namespace platform {

void ShownFrame::Keep(const gdi::PixelView& pixels) {
  // A frame that can't be kept clears valid_, so Comparable fails and the next frame goes up
  // whole.
  if (pixels.data == nullptr || pixels.monochrome || pixels.width <= 0 || pixels.height <= 0) {
    valid_ = false;
    return;
  }
  if (pixels.width != width_ || pixels.height != height_) {
    width_ = pixels.width;
    height_ = pixels.height;
    shown_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    // Never more than one rectangle a band.
    changed_.clear();
    changed_.reserve(static_cast<std::size_t>(height_ / kBandRows + 1));
  }
  const auto* source = static_cast<const std::uint8_t*>(pixels.data);
  for (std::int32_t y = 0; y < height_; ++y) {
    // Copies row by row because a source row is strideBytes long, which may exceed width_ colours.
    std::memcpy(shown_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
                source + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.strideBytes),
                static_cast<std::size_t>(width_) * sizeof(gdi::COLORREF));
  }
  valid_ = true;
}

}  // namespace platform
