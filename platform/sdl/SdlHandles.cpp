/*
 * Each deleter passes its pointer to SDL's matching free, destroy or close call, and the owner
 * aliases in the header use them. std::unique_ptr never calls its deleter for a null pointer, so
 * each call here gets a live object. SDL.h is included only in this file.
 */
#include "platform/sdl/SdlHandles.h"

#include <SDL.h>

namespace platform::sdl::handles {

void FreeSurface::operator()(SDL_Surface* surface) const {
  SDL_FreeSurface(surface);
}

void DestroyTexture::operator()(SDL_Texture* texture) const {
  SDL_DestroyTexture(texture);
}

void DestroyRenderer::operator()(SDL_Renderer* renderer) const {
  SDL_DestroyRenderer(renderer);
}

void DestroyWindow::operator()(SDL_Window* window) const {
  SDL_DestroyWindow(window);
}

void FreeRW::operator()(SDL_RWops* ops) const {
  SDL_FreeRW(ops);
}

void CloseRW::operator()(SDL_RWops* ops) const {
  SDL_RWclose(ops);
}

void CloseGameController::operator()(SDL_GameController* controller) const {
  SDL_GameControllerClose(controller);
}

void CloseJoystick::operator()(SDL_Joystick* joystick) const {
  SDL_JoystickClose(joystick);
}

}  // namespace platform::sdl::handles
