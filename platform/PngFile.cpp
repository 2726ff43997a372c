#include "platform/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace platform {

bool SavePixelsAsPng(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                     std::int32_t strideBytes, const std::string& path, std::string* message,
                     bool blackIsSeeThrough) {
  const auto fail = [&](const std::string& text) {
    if (message != nullptr) *message = text;
    return false;
  };
  if (pixels == nullptr || width <= 0 || height <= 0 || strideBytes < width * 4) {
    return fail("Can't write '" + path + "': there is no picture to write");
  }
  // Our pixel is the byte order R, G, B, A of ABGR8888 on a little-endian
  // machine; its top byte is 0, so it is copied with alpha set to opaque
  // (black alone left see-through when asked).
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
  if (surface == nullptr) return fail("Can't write '" + path + "': " + SDL_GetError());
  SDL_LockSurface(surface);
  for (std::int32_t y = 0; y < height; ++y) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(
        reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::size_t>(y) * strideBytes);
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                static_cast<std::size_t>(y) * surface->pitch);
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t colour = from[x] & 0xFFFFFFu;
      to[x] = blackIsSeeThrough && colour == 0 ? 0u : colour | 0xFF000000u;
    }
  }
  SDL_UnlockSurface(surface);
  const bool written = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!written) return fail("Can't write '" + path + "': " + IMG_GetError());
  return true;
}

}  // namespace platform
