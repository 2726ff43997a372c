/*
 * Every override calls the same member of inner_ with the same arguments and returns its result,
 * so a derived class changes a service by overriding just that member. The wrapped host is held by
 * reference, not owned, so it must outlive the wrapper. SleepUntil and FrameSpinMargin are
 * forwarded as well, so the inner host's own versions apply rather than Host's defaults. Calls
 * that the inner host makes on itself, such as its SleepUntil reading its own clock, reach the
 * inner host's members, not the wrapper's overrides.
 */
#pragma once
// A host that hands every call to another one. Derive from it to change one
// service of a running host and keep the rest, as a replay does with the
// keyboard.

#include "platform/host/Host.h"

namespace platform {

class ForwardingHost : public Host {
 public:
  // Stores only a reference; nothing here checks that inner is a different object from this one.
  explicit ForwardingHost(Host& inner) : inner_(inner) {}

  std::int32_t ScreenWidth() const override { return inner_.ScreenWidth(); }
  std::int32_t ScreenHeight() const override { return inner_.ScreenHeight(); }
  std::string ProgramFolder() const override { return inner_.ProgramFolder(); }
  std::int32_t TimeGetTime() override { return inner_.TimeGetTime(); }
  void Sleep(std::int32_t milliseconds) override { inner_.Sleep(milliseconds); }
  void TimeBeginPeriod(std::int32_t milliseconds) override { inner_.TimeBeginPeriod(milliseconds); }
  // Forwarded whole: an override of TimeGetTime or Sleep in a derived class does not change how
  // the inner host waits here.
  void SleepUntil(std::int32_t wakeTime) override { inner_.SleepUntil(wakeTime); }
  std::int32_t FrameSpinMargin() const override { return inner_.FrameSpinMargin(); }
  double Now() override { return inner_.Now(); }
  ScreenPoint GetCursorPos() override { return inner_.GetCursorPos(); }
  std::int32_t ShowCursor(bool show) override { return inner_.ShowCursor(show); }
  void GetKeyboardState(std::uint8_t (&state)[256]) override { inner_.GetKeyboardState(state); }
  void SetKeyboardState(const std::uint8_t (&state)[256]) override {
    inner_.SetKeyboardState(state);
  }
  void DoEvents() override { inner_.DoEvents(); }
  bool QuitRequested() const override { return inner_.QuitRequested(); }
  void MessageBox(const std::string& text) override { inner_.MessageBox(text); }
  // The handlers are moved on, so the inner host receives the same functions without another copy
  // being made here.
  void LoadWindow(const std::string& name, WindowHandlers handlers) override {
    inner_.LoadWindow(name, std::move(handlers));
  }
  void ShowWindow(const std::string& name) override { inner_.ShowWindow(name); }
  void CloseWindow(const std::string& name) override { inner_.CloseWindow(name); }
  std::int32_t OpenWindowCount() const override { return inner_.OpenWindowCount(); }
  std::string OpenWindowName(std::int32_t index) const override {
    return inner_.OpenWindowName(index);
  }
  void MoveWindow(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width,
                  std::int32_t height) override {
    inner_.MoveWindow(name, left, top, width, height);
  }
  void PlaceView(std::int32_t left, std::int32_t top, std::int32_t outerWidth,
                 std::int32_t outerHeight) override {
    inner_.PlaceView(left, top, outerWidth, outerHeight);
  }
  gdi::HDC ViewDC() override { return inner_.ViewDC(); }
  std::int32_t ViewInnerWidth() const override { return inner_.ViewInnerWidth(); }
  std::int32_t ViewInnerHeight() const override { return inner_.ViewInnerHeight(); }
  void SetViewBackColor(gdi::COLORREF colour) override { inner_.SetViewBackColor(colour); }
  void RefreshView() override { inner_.RefreshView(); }

 protected:
  // Protected so that a derived class can reach the services it does not replace, or call the
  // inner one from its own override.
  Host& inner_;
};

}  // namespace platform
