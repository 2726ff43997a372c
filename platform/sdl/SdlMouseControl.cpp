#include "platform/sdl/SdlMouseControl.h"

#include <SDL.h>

namespace platform {

ScreenPoint SdlMouseControl::CursorPos() {
  int x = 0;
  int y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  return {x, y};
}

void SdlMouseControl::SetCursorPos(std::int32_t x, std::int32_t y) {
  SDL_WarpMouseGlobal(x, y);
}

void SdlMouseControl::PostLeftButton(bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.timestamp = SDL_GetTicks();
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  // Asked of the window system, not of SDL's last motion event: the pointer
  // may have been set a moment ago.
  int x = 0;
  int y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  if (SDL_Window* window = SDL_GetMouseFocus()) {
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(window, &left, &top);
    event.button.windowID = SDL_GetWindowID(window);
    x -= left;
    y -= top;
  }
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

}  // namespace platform
