/*
 * Drives the headless host's virtual clock and its frame-keyed event script. TimeGetTime and Sleep
 * share readsInARow_. MoveClock advances both the wrapping 32-bit clock and the 64-bit elapsed
 * count that Now turns into days. DoEvents drains script_ up to the current frame, then runs
 * device input and FinishEvents. RefreshView can keep a copy of the view so that PresentedPixel
 * can answer later.
 */
#include "platform/headless/HeadlessHost.h"

#include <cstring>

#include "platform/files/DataFolder.h"
#include "platform/time/DayLength.h"
#include "platform/time/TickMath.h"

namespace platform {

HeadlessHost::HeadlessHost() : HeadlessHost(Options{}) {}

// Trailing slashes are trimmed, but a lone "/" is kept.
HeadlessHost::HeadlessHost(const Options& options) : options_(options), clock_(options.clockStart) {
  if (options_.programFolder.empty()) options_.programFolder = ExecutableFolder();
  while (options_.programFolder.size() > 1 && options_.programFolder.back() == '/') {
    options_.programFolder.pop_back();
  }
}

void HeadlessHost::MoveClock(std::int64_t milliseconds) {
  // The clock wraps like a 32-bit millisecond counter through WrapAdd, while elapsed_ keeps the
  // unwrapped total for Now.
  clock_ = WrapAdd(clock_, static_cast<std::int32_t>(milliseconds));
  elapsed_ += milliseconds;
}

std::int32_t HeadlessHost::TimeGetTime() {
  // The 16th read in a row moves the clock before returning, so from clock 0 reads 1-15 see 0 and
  // the 16th sees 1.
  if (++readsInARow_ >= kReadsPerSpinMillisecond) {
    readsInARow_ = 0;
    MoveClock(1);
  }
  return clock_;
}

void HeadlessHost::Sleep(std::int32_t milliseconds) {
  // Any sleep, even of zero, restarts the spin count; only a positive one moves the clock.
  readsInARow_ = 0;
  if (milliseconds > 0) MoveClock(milliseconds);
}

void HeadlessHost::Advance(std::int32_t milliseconds) {
  Sleep(milliseconds);
}

double HeadlessHost::Now() {
  // Elapsed milliseconds are turned into days and added to the start date.
  return options_.startDate + elapsed_ / kMillisecondsPerDay;
}

void HeadlessHost::Schedule(std::int32_t frame, const Event& event) {
  script_.emplace(frame, event);
}

void HeadlessHost::ScheduleKeyPress(std::int32_t frame, std::uint8_t code) {
  Schedule(frame, {EventKind::KeyPress, code, {}});
}

void HeadlessHost::ScheduleKeyRelease(std::int32_t frame, std::uint8_t code) {
  Schedule(frame, {EventKind::KeyRelease, code, {}});
}

void HeadlessHost::ScheduleCursorMove(std::int32_t frame, ScreenPoint position) {
  Schedule(frame, {EventKind::CursorMove, 0, position});
}

void HeadlessHost::ScheduleCloseRequest(std::int32_t frame) {
  Schedule(frame, {EventKind::CloseRequest, 0, {}});
}

void HeadlessHost::ScheduleFocusLoss(std::int32_t frame) {
  Schedule(frame, {EventKind::FocusLoss, 0, {}});
}

void HeadlessHost::ScheduleClick(std::int32_t frame) {
  Schedule(frame, {EventKind::Click, 0, {}});
}

void HeadlessHost::Deliver(const Event& event) {
  switch (event.kind) {
    case EventKind::KeyPress:
      Keys().Press(event.code);
      break;
    case EventKind::KeyRelease:
      Keys().Release(event.code);
      break;
    case EventKind::CursorMove:
      cursor_ = event.position;
      break;
    case EventKind::CloseRequest:
      RequestClose();
      break;
    case EventKind::FocusLoss:
      Keys().ReleaseAll();
      break;
    case EventKind::Click:
      ClickView();
      break;
  }
}

void HeadlessHost::DoEvents() {
  ++frame_;
  // The frame is counted before delivery, so the first call delivers frame 1. Events scheduled for
  // earlier frames come out now, and those of one frame come in the order they were scheduled,
  // since a multimap keeps equal keys in insertion order.
  while (!script_.empty() && script_.begin()->first <= frame_) {
    // Copied out and erased before Deliver, so Deliver holds no reference into script_.
    const Event event = script_.begin()->second;
    script_.erase(script_.begin());
    Deliver(event);
  }
  // Device input runs after the scripted events, so it sees the keys the script has just set.
  if (options_.deviceInput) options_.deviceInput(Keys(), frame_, clock_);
  FinishEvents();
}

void HeadlessHost::RefreshView() {
  ++refreshCount_;
  if (!options_.keepPresentedFrames) return;
  presentedView_ = ViewPlacement();
  const gdi::PixelView pixels = ViewPixels();
  presentedWidth_ = pixels.width;
  presentedHeight_ = pixels.height;
  // Copied row by row because the source stride may be longer than a row of pixels; presented_ is
  // packed at width pixels per row.
  presented_.resize(static_cast<std::size_t>(pixels.width) *
                    static_cast<std::size_t>(pixels.height));
  const auto* row = static_cast<const std::uint8_t*>(pixels.data);
  for (std::int32_t y = 0; y < pixels.height; ++y, row += pixels.strideBytes) {
    std::memcpy(&presented_[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width)],
                row, static_cast<std::size_t>(pixels.width) * sizeof(gdi::COLORREF));
  }
}

gdi::COLORREF HeadlessHost::PresentedPixel(std::int32_t x, std::int32_t y) const {
  // Off-screen coordinates give kInvalidColour, which is distinct from the black outside the view.
  if (x < 0 || y < 0 || x >= ScreenWidth() || y >= ScreenHeight()) return gdi::kInvalidColour;
  const ViewRect& view = presentedView_;
  const std::int32_t right = view.left + view.outerWidth;
  const std::int32_t bottom = view.top + view.outerHeight;
  if (x < view.left || y < view.top || x >= right || y >= bottom) return 0;
  // The view's outer rectangle has a one-pixel border, so the image starts at left + 1, top + 1:
  // for a view at left 10, image column 0 is at x 11.
  if (x == view.left || y == view.top || x == right - 1 || y == bottom - 1) {
    return kViewBorderColour;
  }
  const std::int32_t innerX = x - view.left - 1;
  const std::int32_t innerY = y - view.top - 1;
  // Parts of the view beyond the stored image read black.
  if (innerX >= presentedWidth_ || innerY >= presentedHeight_) return 0;
  return presented_[static_cast<std::size_t>(innerY) * static_cast<std::size_t>(presentedWidth_) +
                    static_cast<std::size_t>(innerX)];
}

}  // namespace platform
