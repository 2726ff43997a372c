#include "platform/sdl/SdlHost.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/files/DataFolder.h"
#include "platform/files/PicturesFolder.h"
#include "platform/files/Utf8Path.h"
#include "platform/host/EndsFromOutside.h"
#include "platform/input/VirtualKeys.h"
#include "platform/sdl/SdlMessageScreen.h"
#include "platform/time/DayLength.h"
#include "platform/time/LocalTime.h"

namespace platform {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_TIMER;
constexpr char kTitle[] = "Morrowgate";
#ifndef MORROWGATE_APP_ID
#define MORROWGATE_APP_ID "morrowgate"
#endif
// Why: docs/BEHAVIOUR.md#window-in-task-bar
// The window's class on X11 and its application id on Wayland: the desktop
// entry of the same name gives the window its name and icon in task switchers.
constexpr char kWindowClass[] = MORROWGATE_APP_ID;
// The window's own icon, painted by the build beside the other pictures.
constexpr char kWindowIcon[] = "/images/Icon.png";
// Days from 30 December 1899 to 1 January 1970.
constexpr double kUnixEpochDays = 25569.0;
constexpr int kEventBatch = 64;
constexpr int kPausedPumpMs = 250;
constexpr char kPausedTitle[] = "Morrowgate (Paused)";
constexpr std::uint32_t kScreenshotNoticeMs = 2000;

// Why: docs/BEHAVIOUR.md#window-no-display
#ifdef _WIN32
constexpr char kNeedDisplay[] =
    ": Morrowgate needs the Windows desktop; start it from a signed-in desktop session, not "
    "from a service or a remote shell without one";
#else
constexpr char kNeedDisplay[] =
    ": Morrowgate needs a graphical display; set DISPLAY, or run it on a virtual one with "
    "`xvfb-run ./morrowgate`";
#endif

std::string NoDisplayMessage(const char* what) {
  return std::string(what) + " (" + SDL_GetError() + ")" + kNeedDisplay;
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::Create(const Options& options, std::string* error) {
  std::unique_ptr<SdlHost> host(new SdlHost());
  std::string reason;
  if (!host->Open(options, &reason)) {
    if (error) *error = reason;
    return nullptr;
  }
  return host;
}

std::unique_ptr<Host> CreateSdlHost(const SdlHost::Options& options, std::string* error) {
  return SdlHost::Create(options, error);
}

bool SdlHost::Open(const Options& options, std::string* error) {
  // The game paces itself; a window of its own closes through the game
  // window's handler, never straight to a quit.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
#ifndef _WIN32
  // Windows always has its desktop, and no X11 or Wayland: it keeps SDL's
  // own choice of driver.
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !wanted) {
    *error = std::string("cannot open a display (neither DISPLAY nor WAYLAND_DISPLAY is set)") +
             kNeedDisplay;
    return false;
  }
  // A class the player set in the environment wins.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
  // With only an X display about, ask for X11 alone: probing Wayland adds noise.
  if (!wanted && !SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
  // The program keeps its own main on every system.
  SDL_SetMainReady();
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    *error = NoDisplayMessage("cannot open a display");
    return false;
  }
  started_ = true;
  // With no display SDL falls back to drivers that show nothing; the player
  // would face an invisible game. Only take them when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string driverName = driver ? driver : "";
  if ((driverName == "offscreen" || driverName == "dummy") && !(wanted && driverName == wanted)) {
    *error = std::string("cannot open a display (no X11 or Wayland display found)") + kNeedDisplay;
    return false;
  }

  presenter_ = SdlPresenter::Open(options.presentation, kTitle, error);
  if (!presenter_) return false;
  if (options.verbose) std::fprintf(stderr, "morrowgate: %s\n", presenter_->Description().c_str());
  verbose_ = options.verbose;
  pauseWhenInactive_ = options.pauseWhenInactive;
  startPlaysAgain_ = options.startPlaysAgain;
  // Keys only: no input method between the keyboard and the game.
  SDL_StopTextInput();
  gamepads_ = std::make_unique<SdlGamepads>();
  if (!options.settingsFolder.empty()) {
    std::vector<std::string> messages;
    LoadInputSettings(options.settingsFolder, messages);
    for (const std::string& message : messages)
      std::fprintf(stderr, "morrowgate: %s\n", message.c_str());
  }
  programFolder_ = FindDataFolder(ExecutableFolder());
  // A missing or broken icon leaves the window system's own; the game plays on.
  if (const sdl::SurfacePtr icon{IMG_Load((programFolder_ + kWindowIcon).c_str())}) {
    SDL_SetWindowIcon(presenter_->Window(), icon.get());
  }
  CatchEndsFromOutside();
  catchingEnds_ = true;
  return true;
}

SdlHost::~SdlHost() {
  gamepads_.reset();
  if (catchingEnds_) ReleaseEndsFromOutside();
  if (verbose_ && presenter_ && presenter_->Presents() > 0) {
    std::fprintf(
        stderr, "morrowgate: presented %llu bytes in %llu frames, %llu per frame\n",
        static_cast<unsigned long long>(presenter_->BytesPresented()),
        static_cast<unsigned long long>(presenter_->Presents()),
        static_cast<unsigned long long>(presenter_->BytesPresented() / presenter_->Presents()));
  }
  presenter_.reset();
  if (started_) {
    SDL_QuitSubSystem(kSubsystems);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
}

std::int32_t SdlHost::ClockNow() const {
  return clock_.Now();
}

void SdlHost::Sleep(std::int32_t milliseconds) {
  SDL_Delay(milliseconds > 0 ? static_cast<Uint32>(milliseconds) : 0);
}

double SdlHost::Now() {
  using std::chrono::system_clock;
  const system_clock::time_point now = system_clock::now();
  const auto sinceEpoch =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(sinceEpoch / 1000);
  const double localMs =
      static_cast<double>(sinceEpoch) + local_time::At(seconds).secondsAheadOfUtc * 1000.0;
  return kUnixEpochDays + localMs / kMillisecondsPerDay - pausedDays_;
}

ScreenPoint SdlHost::GetCursorPos() {
  int x = 0;
  int y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  return {x, y};
}

void SdlHost::OnCursorVisibilityChanged(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlHost::OnWindowShown(const std::string& name) {
  if (name != kGameWindowName) return;
  SDL_ShowWindow(presenter_->Window());
  SDL_RaiseWindow(presenter_->Window());
  windowShown_ = true;
  presenter_->Invalidate();
  Present();
}

void SdlHost::OnWindowClosed(const std::string& name) {
  if (name != kGameWindowName) return;
  SDL_HideWindow(presenter_->Window());
  windowShown_ = false;
}

void SdlHost::DoEvents() {
  // Only what is pending now: a stream of new events cannot hold the frame.
  SDL_PumpEvents();
  SDL_Event events[kEventBatch];
  for (;;) {
    const int count =
        SDL_PeepEvents(events, kEventBatch, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < count; ++i) Handle(events[i]);
    if (count < kEventBatch) break;
  }
  TakeHangUp();
  // Start on the playing controller pauses the game, and Start again goes on;
  // after a death it is Enter instead, a tap the next frame sees.
  if (gamepads_->Update(ClockNow(), Keys())) {
    if (startPlaysAgain_ && startPlaysAgain_()) {
      Keys().Press(vk::kReturn, false, KeyTable::Source::Pad);
      Keys().Release(vk::kReturn, KeyTable::Source::Pad);
    } else {
      padPaused_ = true;
    }
  }
  if (windowShown_ && Paused()) PauseWhileInactive();
  FinishEvents();
}

void SdlHost::PauseWhileInactive() {
  // Why: docs/BEHAVIOUR.md#window-pause-leaves-time-out
  // No frames run here: the keys went up when the focus went, the game's
  // state stands still, and the thread sleeps in the window system's queue.
  // The game's date-time leaves the pause out, so that timed captions go on
  // where they were.
  const double pauseStart = Now();
  const bool closeWaiting = QuitRequested();
  SDL_Event event;
  if (padPaused_) Keys().ReleaseAll();
  // The last picture stays up, dimmed, with "Paused" on it and in the title.
  presenter_->ShowPaused(true);
  SDL_SetWindowTitle(presenter_->Window(), kPausedTitle);
  Present();
  while (windowShown_ && Paused() && QuitRequested() == closeWaiting) {
    // A long timeout rather than none: some of the window system's changes
    // (a focus that comes back) are only reported when events are pumped,
    // and a closed terminal is seen within it.
    if (SDL_WaitEventTimeout(&event, kPausedPumpMs) != 0) Handle(event);
    if (presenter_->NoticeRanOut() && windowShown_) Present();
    if (TakeHangUp()) break;
  }
  presenter_->ShowPaused(false);
  SDL_SetWindowTitle(presenter_->Window(), kTitle);
  pausedDays_ += Now() - pauseStart;
  presenter_->Invalidate();
}

bool SdlHost::TakeHangUp() {
  if (!TakeHangUpSignal()) return false;
  endedFromOutside_ = true;
  RequestClose();
  return true;
}

void SdlHost::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // SDL turns SIGTERM and SIGINT into this; the window's own close
      // button comes as a window event.
      endedFromOutside_ = true;
      RequestClose();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          RequestClose();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Keys().ReleaseAll();
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          Keys().ReleaseAll();
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          minimised_ = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
          presenter_->Invalidate();
          if (windowShown_) Present();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      if (HandleDesktopKey(event)) break;
      const SDL_Keysym& key = event.key.keysym;
      const bool repeat = event.key.repeat != 0;
      // Without a window manager nobody else turns Alt+F4 into a close.
      // Why: docs/BEHAVIOUR.md#window-alt-f4-without-wm
      if (key.sym == SDLK_F4 && (key.mod & KMOD_ALT) && !repeat) RequestClose();
      if (const std::uint8_t code = keyMap_.VirtualKey(key.scancode)) Keys().Press(code, repeat);
      break;
    }
    case SDL_KEYUP:
      if (HandleDesktopKey(event)) break;
      if (const std::uint8_t code = keyMap_.VirtualKey(event.key.keysym.scancode)) {
        Keys().Release(code);
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      gamepads_->Handle(event, Keys());
      // A pause the controller asked for ends when it goes: nobody could end it.
      if (gamepads_->PlayingId() < 0) padPaused_ = false;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      // The Start that ends a pause is no press for the game: it would pause
      // again at once.
      if (padPaused_ && event.cbutton.button == SDL_CONTROLLER_BUTTON_START &&
          event.cbutton.which == gamepads_->PlayingId()) {
        padPaused_ = false;
        break;
      }
      gamepads_->Handle(event, Keys());
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && InsideView(event.button.x, event.button.y)) {
        ClickView();
      }
      break;
    default:
      break;
  }
}

bool SdlHost::HandleDesktopKey(const SDL_Event& event) {
  const SDL_Keysym& key = event.key.keysym;
  const bool fullscreenKey =
      key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT) != 0);
  if (!fullscreenKey && key.sym != SDLK_F12) return false;
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
    if (fullscreenKey) {
      presenter_->ToggleFullscreen();
    } else {
      SaveScreenshot();
    }
  }
  return true;
}

void SdlHost::SaveScreenshot() {
  const std::string folder = PicturesFolder();
  std::error_code created;
  if (!folder.empty()) std::filesystem::create_directories(PathFromUtf8(folder), created);
  if (created) {
    std::fprintf(stderr, "morrowgate: cannot save a screenshot: cannot make the folder %s (%s)\n",
                 folder.c_str(), created.message().c_str());
    return;
  }
  const std::time_t now = std::time(nullptr);
  const std::tm local = local_time::At(now).calendar;
  const std::string path =
      ScreenshotPath(folder.empty() ? "." : folder, local.tm_year + 1900, local.tm_mon + 1,
                     local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string reason;
  if (presenter_->SavePng(ViewPlacement(), ViewPixels(), path, &reason)) {
    std::fprintf(stderr, "morrowgate: screenshot saved as %s\n", path.c_str());
    // Over the window's picture only: the file holds the game's picture alone.
    presenter_->ShowNotice("Screenshot saved: " + Utf8FromPath(PathFromUtf8(path).filename()),
                           kScreenshotNoticeMs);
    // Playing, the next frame shows it; paused, no frame comes.
    if (windowShown_ && Paused()) Present();
  } else {
    std::fprintf(stderr, "morrowgate: cannot save a screenshot as %s (%s)\n", path.c_str(),
                 reason.c_str());
  }
}

bool SdlHost::InsideView(std::int32_t windowX, std::int32_t windowY) const {
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (!presenter_->ToGameScreen(windowX, windowY, &x, &y)) return false;
  const ViewRect& view = ViewPlacement();
  return x >= view.left && y >= view.top && x < view.left + view.outerWidth &&
         y < view.top + view.outerHeight;
}

void SdlHost::LoadInputSettings(const std::string& folder, std::vector<std::string>& messages) {
  keyMap_.ApplyFile(folder + "/keys.ini", messages);
  gamepads_->AddMappings(folder + "/gamecontrollerdb.txt", messages);
}

void SdlHost::MessageBox(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  // An end that came from outside (a signal, a lost display) must finish
  // before whatever comes next (the SIGKILL after a logout), so it waits for
  // nobody: the message stays on stderr. Once the display is gone no box
  // can be shown anyway.
  if (DisplayLost() || endedFromOutside_) return;
  SDL_Window* window = presenter_->Window();
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, kTitle, text.c_str(),
                               windowShown_ ? window : nullptr) == 0) {
    return;
  }
  // No system message box on this desktop: the game's own window shows it.
  const auto present = [this](const ViewRect& where, const gdi::PixelView& pixels) {
    presenter_->Invalidate();
    presenter_->Present(where, pixels);
  };
  // A closed terminal ends the message as it ends the game.
  SdlMessageScreen::Show(window, presenter_->GameWidth(), presenter_->GameHeight(), present, kTitle,
                         text, [this] { return TakeHangUp(); });
  presenter_->Invalidate();
  if (windowShown_) {
    Present();
  } else {
    SDL_HideWindow(window);
  }
}

void SdlHost::RefreshView() {
  Present();
}

void SdlHost::Present() {
  // Only what was drawn on since the last frame went up is compared with it.
  if (!shownChanges_.Watching(ViewBitmap())) shownChanges_.Watch(ViewBitmap());
  presenter_->Present(ViewPlacement(), ViewPixels(), &shownChanges_);
  shownChanges_.Clear();
}

}  // namespace platform
