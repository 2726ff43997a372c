#pragma once
// What both hosts share: the list of open windows with their handlers and
// timers, the key table, the cursor's display counter, the pending close
// request, and the view with its persistent image. A backend adds the screen,
// the clock, the event source and the presentation.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/MemoryDC.h"
#include "platform/host/Host.h"
#include "platform/input/KeyTable.h"

namespace platform {

class HostBase : public Host {
 public:
  // Drawn around the view's image, one pixel wide.
  static constexpr gdi::COLORREF kViewBorderColour = 0x404040;

  struct ViewRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t outerWidth = 0;
    std::int32_t outerHeight = 0;
  };

  ~HostBase() override;
  HostBase(const HostBase&) = delete;
  HostBase& operator=(const HostBase&) = delete;

  std::int32_t ShowCursor(bool show) override;
  void GetKeyboardState(std::uint8_t (&state)[256]) override;
  void SetKeyboardState(const std::uint8_t (&state)[256]) override;
  bool QuitRequested() const override { return quitRequested_; }

  void LoadWindow(const std::string& name, WindowHandlers handlers) override;
  void ShowWindow(const std::string& name) override;
  void CloseWindow(const std::string& name) override;
  std::int32_t OpenWindowCount() const override;
  std::string OpenWindowName(std::int32_t index) const override;
  void MoveWindow(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width,
                  std::int32_t height) override;

  void PlaceView(std::int32_t left, std::int32_t top, std::int32_t outerWidth,
                 std::int32_t outerHeight) override;
  gdi::HDC ViewDC() override { return viewImage_.dc(); }
  std::int32_t ViewInnerWidth() const override { return innerWidth_; }
  std::int32_t ViewInnerHeight() const override { return innerHeight_; }
  void SetViewBackColor(gdi::COLORREF colour) override;

  // For tests and the backends.
  std::int32_t CursorCounter() const { return cursorCounter_; }
  bool CursorVisible() const { return cursorCounter_ >= 0; }
  bool IsWindowOpen(const std::string& name) const;
  bool IsWindowShown(const std::string& name) const;
  const ViewRect& ViewPlacement() const { return view_; }

 protected:
  HostBase();

  // The clock as TimeGetTime reads it, without side effects; timers run on it.
  virtual std::int32_t ClockNow() const = 0;
  virtual void OnCursorVisibilityChanged(bool /*visible*/) {}
  virtual void OnWindowShown(const std::string& /*name*/) {}
  virtual void OnWindowClosed(const std::string& /*name*/) {}

  KeyTable& Keys() { return keys_; }
  // The window system asks the game window to close.
  void RequestClose();
  // A click on the view goes to the game window.
  void ClickView();
  // The end of every DoEvents: a waiting close request, then the timers that
  // are due.
  void FinishEvents();
  // The view's image, for reading; no pixels while the view is not placed.
  gdi::PixelView ViewPixels() const;
  gdi::HBITMAP ViewBitmap() const { return viewImage_.bitmap(); }

 private:
  struct Window {
    std::uint64_t id = 0;
    std::string name;
    // Shared so that a handler survives its window closing while it runs.
    std::shared_ptr<const WindowHandlers> handlers;
    bool shown = false;
    std::int32_t nextTick = 0;
  };

  Window* Find(const std::string& name);
  const Window* Find(const std::string& name) const;
  Window* FindId(std::uint64_t id);
  void Remove(std::uint64_t id);
  void StartTimer(Window& window);
  void TickTimers();

  std::vector<Window> windows_;
  std::vector<std::uint64_t> tickIds_;  // reused by TickTimers
  std::uint64_t nextId_ = 1;
  KeyTable keys_;
  std::int32_t cursorCounter_ = 0;
  bool closePending_ = false;
  bool quitRequested_ = false;
  ViewRect view_;
  std::int32_t innerWidth_ = 0;
  std::int32_t innerHeight_ = 0;
  gdi::MemoryDC viewImage_;  // the view's context and, once placed, its image
};

}  // namespace platform
