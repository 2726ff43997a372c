/*
 * Keeps the open windows in load order, each with an id from an ever-growing counter. Handlers and
 * close hooks may load or close windows, which moves or destroys entries in windows_, so code that
 * runs them copies the shared handlers first and looks the window up again by id afterwards. A
 * backend calls RequestClose and ClickView while it handles events and FinishEvents at the end of
 * each DoEvents.
 */
#include "platform/host/HostBase.h"

#include <algorithm>
#include <utility>

#include "platform/time/TickMath.h"

namespace platform {

HostBase::HostBase() = default;

HostBase::~HostBase() = default;

// Example: the counter starts at 0 (visible); a hide gives -1 and reports hidden; a second hide
// gives -2 with no report; a show gives -1, still hidden.
std::int32_t HostBase::ShowCursor(bool show) {
  const bool wasVisible = CursorVisible();
  cursorCounter_ += show ? 1 : -1;
  if (CursorVisible() != wasVisible) OnCursorVisibilityChanged(CursorVisible());
  return cursorCounter_;
}

void HostBase::GetKeyboardState(std::uint8_t (&state)[256]) {
  keys_.Read(state);
}

void HostBase::SetKeyboardState(const std::uint8_t (&state)[256]) {
  keys_.Write(state);
}

// Linear search by name; names stay unique because LoadWindow reuses an open window of the same
// name.
HostBase::Window* HostBase::Find(const std::string& name) {
  for (Window& window : windows_) {
    if (window.name == name) return &window;
  }
  return nullptr;
}

const HostBase::Window* HostBase::Find(const std::string& name) const {
  return const_cast<HostBase*>(this)->Find(name);
}

// Ids are never reused, so a window removed and loaded again under the same name does not match an
// id taken earlier.
HostBase::Window* HostBase::FindId(std::uint64_t id) {
  for (Window& window : windows_) {
    if (window.id == id) return &window;
  }
  return nullptr;
}

// Erasing shifts later windows, so any Window pointer held across this call is stale.
void HostBase::Remove(std::uint64_t id) {
  std::erase_if(windows_, [id](const Window& window) { return window.id == id; });
}

// The first tick comes one interval after loading; a window with interval 0 gets a nextTick but
// never ticks, since TickTimers skips it.
void HostBase::StartTimer(Window& window) {
  window.nextTick = WrapAdd(ClockNow(), window.handlers->timerIntervalMs);
}

void HostBase::LoadWindow(const std::string& name, WindowHandlers handlers) {
  auto shared = std::make_shared<const WindowHandlers>(std::move(handlers));
  Window* window = Find(name);
  if (!window) {
    // The pointer is taken after push_back, which may reallocate. Reloading an open window keeps
    // its id, place in the order and shown flag.
    windows_.push_back(Window{nextId_++, name, nullptr, false, 0});
    window = &windows_.back();
  }
  window->handlers = std::move(shared);
  StartTimer(*window);
}

void HostBase::ShowWindow(const std::string& name) {
  if (!Find(name)) LoadWindow(name, {});
  // Found again because the first search gave nothing when LoadWindow had to add the window.
  Find(name)->shown = true;
  OnWindowShown(name);
}

void HostBase::CloseWindow(const std::string& name) {
  const Window* window = Find(name);
  if (!window) return;
  // The name is copied because Remove destroys the Window that holds it; an unknown name does
  // nothing and calls no hook.
  const std::string closed = window->name;
  Remove(window->id);
  OnWindowClosed(closed);
}

std::int32_t HostBase::OpenWindowCount() const {
  return static_cast<std::int32_t>(windows_.size());
}

std::string HostBase::OpenWindowName(std::int32_t index) const {
  // An index out of range gives an empty name.
  if (index < 0 || index >= OpenWindowCount()) return {};
  return windows_[static_cast<std::size_t>(index)].name;
}

void HostBase::MoveWindow(const std::string& name, std::int32_t, std::int32_t, std::int32_t,
                          std::int32_t) {
  // The game window always covers the screen; the position only matters in
  // that the window must exist afterwards.
  if (!Find(name)) LoadWindow(name, {});
}

bool HostBase::IsWindowOpen(const std::string& name) const {
  return Find(name) != nullptr;
}

bool HostBase::IsWindowShown(const std::string& name) const {
  const Window* window = Find(name);
  return window && window->shown;
}

void HostBase::RequestClose() {
  // The quit flag is set even when no game window can take the request; the request then waits for
  // FinishEvents.
  quitRequested_ = true;
  Window* window = Find(kGameWindowName);
  if (!window) {
    closePending_ = true;
    return;
  }
  closePending_ = false;
  const std::uint64_t id = window->id;
  // The copy keeps onClose alive if it closes or reloads the game window; afterwards the window is
  // looked up by id because the pointer may be stale.
  const std::shared_ptr<const WindowHandlers> handlers = window->handlers;
  if (handlers->onClose) handlers->onClose();
  // The handler may have closed the window itself.
  if (FindId(id)) {
    Remove(id);
    OnWindowClosed(kGameWindowName);
  }
}

void HostBase::ClickView() {
  const Window* window = Find(kGameWindowName);
  if (!window) return;
  const std::shared_ptr<const WindowHandlers> handlers = window->handlers;
  if (handlers->onClick) handlers->onClick();
}

void HostBase::FinishEvents() {
  // The waiting close comes before the timers, so a game window closed here does not tick in the
  // same pass.
  if (closePending_ && Find(kGameWindowName)) RequestClose();
  TickTimers();
}

void HostBase::TickTimers() {
  // Due windows are listed by id first, because a handler may load or close windows while the list
  // is walked; a window loaded by a handler waits for the next pass.
  tickIds_.clear();
  for (const Window& window : windows_) {
    if (window.handlers->onTimer && window.handlers->timerIntervalMs > 0) {
      tickIds_.push_back(window.id);
    }
  }
  for (const std::uint64_t id : tickIds_) {
    Window* window = FindId(id);
    if (!window) continue;  // closed by an earlier handler
    const std::int32_t now = ClockNow();
    // Example with interval 100 and nextTick 1000: at 1030 late is 30, so nextTick becomes 1100;
    // at 1250 late is 250, a whole interval missed, so nextTick becomes 1350. A negative late
    // means not yet due.
    const std::int32_t late = WrapSub(now, window->nextTick);
    if (late < 0) continue;
    // One tick however late; the next keeps the rhythm unless a whole
    // interval has been missed.
    const std::int32_t interval = window->handlers->timerIntervalMs;
    window->nextTick =
        late >= interval ? WrapAdd(now, interval) : WrapAdd(window->nextTick, interval);
    const std::shared_ptr<const WindowHandlers> handlers = window->handlers;
    handlers->onTimer();
  }
}

void HostBase::PlaceView(std::int32_t left, std::int32_t top, std::int32_t outerWidth,
                         std::int32_t outerHeight) {
  view_ = ViewRect{left, top, outerWidth, outerHeight};
  // The inner size is the outer one minus the two border pixels, never below 0: an outer 642 by
  // 482 gives 640 by 480.
  const std::int32_t width = std::max(0, outerWidth - 2);
  const std::int32_t height = std::max(0, outerHeight - 2);
  // Same size with an image already made: the image and what was drawn on it stay; only the
  // placement changes.
  if (viewImage_.bitmap() && width == innerWidth_ && height == innerHeight_) return;
  innerWidth_ = width;
  innerHeight_ = height;
  // A new image starts black; a failed one (too large) leaves the view
  // without pixels, so drawing into it goes nowhere.
  viewImage_.Hold(gdi::OwnedBitmap(
      (width > 0 && height > 0) ? gdi::CreateCompatibleBitmap(width, height) : nullptr));
}

void HostBase::SetViewBackColor(gdi::COLORREF colour) {
  // Only the low 24 bits of the colour are kept. The rows are filled one by one using the stride,
  // so no bytes of padding at the end of a row are written.
  colour &= 0xFFFFFF;
  gdi::SetBkColor(viewImage_.dc(), colour);
  const gdi::PixelView pixels = gdi::GetBitmapPixels(viewImage_.bitmap());
  auto* row = static_cast<std::uint8_t*>(pixels.data);
  for (std::int32_t y = 0; y < pixels.height; ++y, row += pixels.strideBytes) {
    auto* line = reinterpret_cast<gdi::COLORREF*>(row);
    std::fill(line, line + pixels.width, colour);
  }
}

gdi::PixelView HostBase::ViewPixels() const {
  return gdi::BitmapPixels(viewImage_.bitmap());
}

}  // namespace platform
