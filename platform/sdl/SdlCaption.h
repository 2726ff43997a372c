#pragma once
// A line of text painted for the window alone (a pause, a saved screenshot):
// light letters on a dark panel, in its own bitmap and, for a renderer, its
// own texture. Nothing here touches the game's picture.

#include <cstdint>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/MemoryDC.h"
#include "platform/sdl/SdlHandles.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class SdlCaption {
 public:
  SdlCaption() = default;
  SdlCaption(const SdlCaption&) = delete;
  SdlCaption& operator=(const SdlCaption&) = delete;

  // Paints the text in letters of about this many pixels; the same text at
  // the same height is not painted again.
  void Paint(const std::string& text, std::int32_t letterHeight);
  // The panel (0x00BBGGRR); no data when nothing is painted.
  gdi::PixelView Pixels() const;
  // The panel as a texture of the renderer, made on first use after painting;
  // null when it cannot be made.
  SDL_Texture* Texture(SDL_Renderer* renderer);
  // Lets the texture go: before its renderer is destroyed.
  void DropTexture();

 private:
  std::string text_;
  std::int32_t letterHeight_ = 0;
  gdi::MemoryDC image_;
  sdl::TexturePtr texture_;
  SDL_Renderer* textureRenderer_ = nullptr;
};

}  // namespace platform
