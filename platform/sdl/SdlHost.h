#pragma once
// The host for playing, on SDL2: the game window is one borderless window
// that covers the desktop (never a video-mode change), black, with the view's
// image presented on refresh through a streaming texture, without vsync: the
// game paces itself.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/HostBase.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlKeyMap.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform {

class SdlHost final : public HostBase {
 public:
  // Null, with a one-line reason in *error, when there is no display.
  static std::unique_ptr<SdlHost> Create(std::string* error);
  ~SdlHost() override;

  std::int32_t ScreenWidth() const override { return screenWidth_; }
  std::int32_t ScreenHeight() const override { return screenHeight_; }
  std::string ProgramFolder() const override { return programFolder_; }

  std::int32_t TimeGetTime() override { return ClockNow(); }
  void Sleep(std::int32_t milliseconds) override;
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
  bool Open(std::string* error);
  void Handle(const SDL_Event& event);
  void Present();
  bool InsideView(std::int32_t x, std::int32_t y) const;

  bool started_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::int32_t textureWidth_ = 0;
  std::int32_t textureHeight_ = 0;
  bool windowShown_ = false;
  std::int32_t screenWidth_ = 0;
  std::int32_t screenHeight_ = 0;
  std::string programFolder_;
  SdlKeyMap keyMap_;
  std::unique_ptr<SdlGamepads> gamepads_;
};

// The same, as the program's host.
std::unique_ptr<Host> CreateSdlHost(std::string* error);

}  // namespace platform
