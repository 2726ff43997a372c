#include "platform/sdl/SdlHost.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_TIMER;
constexpr char kTitle[] = "Morrowgate";
// Days from 30 December 1899 to 1 January 1970.
constexpr double kUnixEpochDays = 25569.0;
constexpr int kEventBatch = 64;

constexpr char kNeedDisplay[] =
    ": Morrowgate needs a graphical display; set DISPLAY, or run it on a virtual one with "
    "`xvfb-run ./morrowgate`";

std::string NoDisplayMessage(const char* what) {
  return std::string(what) + " (" + SDL_GetError() + ")" + kNeedDisplay;
}

std::string BaseFolder() {
  std::string folder;
  if (char* base = SDL_GetBasePath()) {
    folder = base;
    SDL_free(base);
  } else {
    std::error_code error;
    folder = std::filesystem::current_path(error).string();
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::Create(std::string* error) {
  std::unique_ptr<SdlHost> host(new SdlHost());
  std::string reason;
  if (!host->Open(&reason)) {
    if (error) *error = reason;
    return nullptr;
  }
  return host;
}

std::unique_ptr<Host> CreateSdlHost(std::string* error) {
  return SdlHost::Create(error);
}

bool SdlHost::Open(std::string* error) {
  // The game paces itself; a window of its own closes through the game
  // window's handler, never straight to a quit.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !wanted) {
    *error = std::string("cannot open a display (neither DISPLAY nor WAYLAND_DISPLAY is set)") +
             kNeedDisplay;
    return false;
  }
  // With only an X display about, ask for X11 alone: probing Wayland adds noise.
  if (!wanted && !SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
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

  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    *error = NoDisplayMessage("cannot read the size of the screen");
    return false;
  }
  screenWidth_ = mode.w;
  screenHeight_ = mode.h;

  window_ =
      SDL_CreateWindow(kTitle, 0, 0, screenWidth_, screenHeight_,
                       SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  if (!window_) {
    *error = NoDisplayMessage("cannot open the game window");
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    *error = NoDisplayMessage("cannot draw into the game window");
    return false;
  }
  // Keys only: no input method between the keyboard and the game.
  SDL_StopTextInput();
  gamepads_ = std::make_unique<SdlGamepads>();
  programFolder_ = BaseFolder();
  return true;
}

SdlHost::~SdlHost() {
  gamepads_.reset();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (started_) {
    SDL_QuitSubSystem(kSubsystems);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
}

std::int32_t SdlHost::ClockNow() const {
  return static_cast<std::int32_t>(SDL_GetTicks());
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
  std::tm local{};
  localtime_r(&seconds, &local);
  const double localMs = static_cast<double>(sinceEpoch) + local.tm_gmtoff * 1000.0;
  return kUnixEpochDays + localMs / 86400000.0;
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
  if (name != kGameWindowName || !window_) return;
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  windowShown_ = true;
  Present();
}

void SdlHost::OnWindowClosed(const std::string& name) {
  if (name != kGameWindowName || !window_) return;
  SDL_HideWindow(window_);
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
  gamepads_->Update(ClockNow(), Keys());
  FinishEvents();
}

void SdlHost::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      RequestClose();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        RequestClose();
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        Keys().ReleaseAll();
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED && windowShown_) {
        Present();
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      const bool repeat = event.key.repeat != 0;
      // Without a window manager nobody else turns Alt+F4 into a close.
      if (key.sym == SDLK_F4 && (key.mod & KMOD_ALT) && !repeat) RequestClose();
      if (const std::uint8_t code = keyMap_.VirtualKey(key.scancode)) Keys().Press(code, repeat);
      break;
    }
    case SDL_KEYUP:
      if (const std::uint8_t code = keyMap_.VirtualKey(event.key.keysym.scancode)) {
        Keys().Release(code);
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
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

bool SdlHost::InsideView(std::int32_t x, std::int32_t y) const {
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
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, kTitle, text.c_str(),
                           windowShown_ ? window_ : nullptr);
}

void SdlHost::RefreshView() {
  Present();
}

void SdlHost::Present() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);

  const ViewRect& view = ViewPlacement();
  if (view.outerWidth > 0 && view.outerHeight > 0) {
    SDL_SetRenderDrawColor(renderer_, kViewBorderColour & 0xFF, (kViewBorderColour >> 8) & 0xFF,
                           (kViewBorderColour >> 16) & 0xFF, SDL_ALPHA_OPAQUE);
    const SDL_Rect outer{view.left, view.top, view.outerWidth, view.outerHeight};
    SDL_RenderDrawRect(renderer_, &outer);
  }

  const gdi::PixelView pixels = ViewPixels();
  if (pixels.data && !pixels.monochrome) {
    if (!texture_ || textureWidth_ != pixels.width || textureHeight_ != pixels.height) {
      if (texture_) SDL_DestroyTexture(texture_);
      // 0x00BBGGRR in a 32-bit word is SDL's XBGR8888: no conversion.
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING,
                                   pixels.width, pixels.height);
      textureWidth_ = pixels.width;
      textureHeight_ = pixels.height;
      if (texture_) {
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
      } else {
        std::fprintf(stderr, "morrowgate: cannot show a view of %d x %d pixels (%s)\n",
                     pixels.width, pixels.height, SDL_GetError());
      }
    }
    if (texture_) {
      SDL_UpdateTexture(texture_, nullptr, pixels.data, pixels.strideBytes);
      const SDL_Rect inner{view.left + 1, view.top + 1, pixels.width, pixels.height};
      SDL_RenderCopy(renderer_, texture_, nullptr, &inner);
    }
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace platform
