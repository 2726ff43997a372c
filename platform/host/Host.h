#pragma once
// The services the game takes from its desktop: the screen, the clock, the
// cursor, the keyboard table, the message pump, message boxes, the list of
// open windows, and the game window with its view. Two backends stand behind
// this one interface: SDL2 for playing and a headless one for tests and
// benchmarks. The game reaches the active one through CurrentHost().

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/time/TickMath.h"

namespace platform {

// The game window: the window system's close requests go to it, and it is the
// one window that appears on the screen.
inline constexpr char kGameWindowName[] = "frmMain";

struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// What a window of the program does when the window system talks to it. Each
// handler runs only inside DoEvents().
struct WindowHandlers {
  std::function<void()> onClose;  // runs before the window is gone; the close goes ahead
  std::function<void()> onClick;  // a click on the view
  std::function<void()> onTimer;  // every timerIntervalMs while the window is open
  std::int32_t timerIntervalMs = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // --- screen and files ---
  virtual std::int32_t ScreenWidth() const = 0;
  virtual std::int32_t ScreenHeight() const = 0;
  // The folder that holds the program, without a final slash.
  virtual std::string ProgramFolder() const = 0;

  // --- time ---
  // Milliseconds since some start, as a 32-bit value that wraps around.
  virtual std::int32_t TimeGetTime() = 0;
  virtual void Sleep(std::int32_t milliseconds) = 0;
  virtual void TimeBeginPeriod(std::int32_t milliseconds) = 0;
  // Sleeps until the clock is about to read wakeTime. A host whose timer can
  // aim at a moment does so; the plain one reads the clock and sleeps the
  // difference.
  virtual void SleepUntil(std::int32_t wakeTime) { Sleep(WrapSub(wakeTime, TimeGetTime())); }
  // Milliseconds before a deadline at which the frame wait stops sleeping and
  // spins on the clock: what this host's sleep cannot be trusted to hit.
  virtual std::int32_t FrameSpinMargin() const { return 5; }
  // The current local date-time as days since 30 December 1899, the time of
  // day as the fraction.
  virtual double Now() = 0;

  // --- cursor ---
  virtual ScreenPoint GetCursorPos() = 0;
  // Adds one to (show) or takes one from (hide) the cursor's display counter
  // and returns the new counter; the cursor is visible while it is 0 or more.
  virtual std::int32_t ShowCursor(bool show) = 0;

  // --- keyboard: bit 7 while a key is down, bit 0 flipped on every press ---
  virtual void GetKeyboardState(std::uint8_t (&state)[256]) = 0;
  virtual void SetKeyboardState(const std::uint8_t (&state)[256]) = 0;

  // --- the message pump: handles every pending event once and returns ---
  // A close request (the window's close command, Alt+F4, SIGTERM, SIGINT or
  // SIGHUP)
  // runs the onClose handler of the game window and removes the window. When
  // the game window is not open, the request waits and goes to it in the
  // first DoEvents in which it is open.
  virtual void DoEvents() = 0;
  // Whether a close request has arrived during the run.
  virtual bool QuitRequested() const = 0;

  // --- a message with an OK button; returns when it is closed ---
  virtual void MessageBox(const std::string& text) = 0;

  // --- windows of the program, by name, in the order they were loaded ---
  // Loading an open window gives it the new handlers (its timer starts again).
  virtual void LoadWindow(const std::string& name, WindowHandlers handlers) = 0;
  // Showing or moving a window that is not open loads it with no handlers.
  virtual void ShowWindow(const std::string& name) = 0;
  // Closes a window without running its close handler (the program closes it).
  virtual void CloseWindow(const std::string& name) = 0;
  virtual std::int32_t OpenWindowCount() const = 0;
  virtual std::string OpenWindowName(std::int32_t index) const = 0;
  virtual void MoveWindow(const std::string& name, std::int32_t left, std::int32_t top,
                          std::int32_t width, std::int32_t height) = 0;

  // --- the game window's view: a picture box with a one-pixel border whose
  // drawing goes into a persistent image that reaches the screen on refresh.
  // Placed by its outer rectangle; drawing uses inner coordinates.
  virtual void PlaceView(std::int32_t left, std::int32_t top, std::int32_t outerWidth,
                         std::int32_t outerHeight) = 0;
  virtual gdi::HDC ViewDC() = 0;
  virtual std::int32_t ViewInnerWidth() const = 0;
  virtual std::int32_t ViewInnerHeight() const = 0;
  // Clears the image to the colour.
  virtual void SetViewBackColor(gdi::COLORREF colour) = 0;
  virtual void RefreshView() = 0;
};

// The active host. The program installs one before it runs the game.
Host& CurrentHost();
void SetCurrentHost(Host* host);
bool HasCurrentHost();

}  // namespace platform
