#pragma once
// Owners for SDL's handles: each frees its object with SDL's own call when it
// goes, so that no way out of a function leaves one behind. A null pointer
// owns nothing. Where several are held together, they go in the order SDL
// needs (textures before their renderer, the renderer before its window):
// declare them in the opposite order, or reset them in turn.
//
// The header names SDL's types without including SDL, so that the headers of
// platform/sdl stay free of it for the code that includes them.

#include <memory>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Window;
struct SDL_RWops;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace platform::sdl {

namespace handles {

struct FreeSurface {
  void operator()(SDL_Surface* surface) const;
};
struct DestroyTexture {
  void operator()(SDL_Texture* texture) const;
};
struct DestroyRenderer {
  void operator()(SDL_Renderer* renderer) const;
};
struct DestroyWindow {
  void operator()(SDL_Window* window) const;
};
// An SDL_RWops from SDL_AllocRW whose functions are our own: freed, not closed.
struct FreeRW {
  void operator()(SDL_RWops* ops) const;
};
// An SDL_RWops from SDL_RWFrom...: closed, which frees it too.
struct CloseRW {
  void operator()(SDL_RWops* ops) const;
};
struct CloseGameController {
  void operator()(_SDL_GameController* controller) const;
};
struct CloseJoystick {
  void operator()(_SDL_Joystick* joystick) const;
};

}  // namespace handles

using SurfacePtr = std::unique_ptr<SDL_Surface, handles::FreeSurface>;
using TexturePtr = std::unique_ptr<SDL_Texture, handles::DestroyTexture>;
using RendererPtr = std::unique_ptr<SDL_Renderer, handles::DestroyRenderer>;
using WindowPtr = std::unique_ptr<SDL_Window, handles::DestroyWindow>;
using AllocatedRWopsPtr = std::unique_ptr<SDL_RWops, handles::FreeRW>;
using RWopsPtr = std::unique_ptr<SDL_RWops, handles::CloseRW>;
using GameControllerPtr = std::unique_ptr<_SDL_GameController, handles::CloseGameController>;
using JoystickPtr = std::unique_ptr<_SDL_Joystick, handles::CloseJoystick>;

}  // namespace platform::sdl
