#pragma once
// The host for playing, on SDL2: the game window is one window, borderless
// over the whole desktop (never a video-mode change) or a resizable window,
// black, with the view's image presented on refresh by SdlPresenter, without
// vsync: the game paces itself, on the system's precise timer. While the
// window is minimised or has lost the focus the game pauses inside DoEvents.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/ChangeWatch.h"
#include "platform/host/HostBase.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlKeyMap.h"
#include "platform/sdl/SdlPresenter.h"
#include "platform/time/PreciseClock.h"

union SDL_Event;

namespace platform {

class SdlHost final : public HostBase {
 public:
  struct Options {
    SdlPresenter::Options presentation;
    bool pauseWhenInactive = true;  // --no-pause turns it off
    bool verbose = false;           // says on stderr how the picture is shown
    // The player's settings folder, for keys.ini and gamecontrollerdb.txt;
    // empty: none.
    std::string settingsFolder;
    // While it says yes, Start on the controller presses Enter (play again)
    // instead of pausing.
    std::function<bool()> startPlaysAgain;
  };

  // Null, with a one-line reason in *error, when there is no display.
  static std::unique_ptr<SdlHost> Create(const Options& options, std::string* error);
  ~SdlHost() override;

  // The game screen, which may be smaller than the display (--scale).
  std::int32_t ScreenWidth() const override { return presenter_->GameWidth(); }
  std::int32_t ScreenHeight() const override { return presenter_->GameHeight(); }
  // The folder of the game files: the program's own, or the installed data
  // folder (platform/files/DataFolder.h).
  std::string ProgramFolder() const override { return programFolder_; }

  std::int32_t TimeGetTime() override { return ClockNow(); }
  void Sleep(std::int32_t milliseconds) override;
  void SleepUntil(std::int32_t wakeTime) override { clock_.SleepUntil(wakeTime); }
  // The precise timer wakes within its latency, which SleepUntil allows for.
  std::int32_t FrameSpinMargin() const override { return 0; }
  void TimeBeginPeriod(std::int32_t) override {}
  double Now() override;

  ScreenPoint GetCursorPos() override;
  void DoEvents() override;
  void MessageBox(const std::string& text) override;
  void RefreshView() override;

  // The player's key map (keys.ini) and controller mappings
  // (gamecontrollerdb.txt) from their settings folder; what cannot be used
  // goes into messages and leaves the defaults.
  void LoadInputSettings(const std::string& folder, std::vector<std::string>& messages);

 protected:
  std::int32_t ClockNow() const override;
  void OnCursorVisibilityChanged(bool visible) override;
  void OnWindowShown(const std::string& name) override;
  void OnWindowClosed(const std::string& name) override;

 private:
  SdlHost() = default;
  bool Open(const Options& options, std::string* error);
  void Handle(const SDL_Event& event);
  // Handles the desktop's own keys (full screen, screenshot); true when the
  // key was one of them and is not the game's.
  bool HandleDesktopKey(const SDL_Event& event);
  bool Inactive() const { return !focused_ || minimised_; }
  bool Paused() const { return padPaused_ || (pauseWhenInactive_ && Inactive()); }
  // Waits on events, without frames, until the window is active again or a
  // close request comes.
  void PauseWhileInactive();
  // A closed terminal (SIGHUP) seen: the game is asked to close, as at
  // SIGTERM. True when there was one.
  bool TakeHangUp();
  void Present();
  void SaveScreenshot();
  bool InsideView(std::int32_t x, std::int32_t y) const;

  bool started_ = false;
  bool catchingEnds_ = false;
  bool endedFromOutside_ = false;  // by a signal: nobody may be there to answer
  PreciseClock clock_;
  std::unique_ptr<SdlPresenter> presenter_;
  gdi::ChangeWatch shownChanges_;  // the view drawn on since the last Present
  bool windowShown_ = false;
  bool pauseWhenInactive_ = true;
  bool verbose_ = false;
  bool padPaused_ = false;  // by Start on the controller
  std::function<bool()> startPlaysAgain_;
  bool focused_ = true;
  bool minimised_ = false;
  double pausedDays_ = 0;  // time spent paused, which the game's date-time leaves out
  std::string programFolder_;
  SdlKeyMap keyMap_;
  std::unique_ptr<SdlGamepads> gamepads_;
};

// The same, as the program's host.
std::unique_ptr<Host> CreateSdlHost(const SdlHost::Options& options, std::string* error);

}  // namespace platform
