/*
 * Wraps two SDL surfaces behind a private struct so that callers need not include SDL. The
 * constructor copies a picture into a colour-keyed source surface and fills a destination surface;
 * Blit then repeats one keyed blit into that destination.
 */
#include "bench/SdlBlitReference.h"

#include <SDL.h>

#include <cstring>

namespace platform {

struct SdlBlitReference::Surfaces {
  SDL_Surface* source = nullptr;
  SDL_Surface* dest = nullptr;
};

SdlBlitReference::SdlBlitReference(gdi::HBITMAP picture, int destWidth, int destHeight, bool rle)
    : surfaces_(std::make_unique<Surfaces>()) {
  const gdi::PixelView view = gdi::GetBitmapPixels(picture);
  // A monochrome or unreadable picture leaves both surfaces null, so Ready is false and Blit does
  // nothing.
  if (view.data == nullptr || view.monochrome) return;
  // Our pixels are SDL's ABGR8888 (0x00BBGGRR); no alpha is used.
  surfaces_->source =
      SDL_CreateRGBSurfaceWithFormat(0, view.width, view.height, 32, SDL_PIXELFORMAT_XBGR8888);
  surfaces_->dest =
      SDL_CreateRGBSurfaceWithFormat(0, destWidth, destHeight, 32, SDL_PIXELFORMAT_XBGR8888);
  if (surfaces_->source == nullptr || surfaces_->dest == nullptr) return;
  for (int y = 0; y < view.height; ++y) {
    // Rows are copied one at a time because the surface pitch and the bitmap's stride may differ;
    // each row copies width x 4 bytes.
    std::memcpy(static_cast<Uint8*>(surfaces_->source->pixels) + y * surfaces_->source->pitch,
                static_cast<const Uint8*>(view.data) + y * view.strideBytes,
                static_cast<std::size_t>(view.width) * 4);
  }
  // Key 0 makes black source pixels leave the destination untouched.
  SDL_SetColorKey(surfaces_->source, SDL_TRUE, 0);
  if (rle) SDL_SetSurfaceRLE(surfaces_->source, 1);
  SDL_FillRect(surfaces_->dest, nullptr, 0x00808080);
  // The first blit encodes the RLE form; do it here, outside any timing.
  SDL_BlitSurface(surfaces_->source, nullptr, surfaces_->dest, nullptr);
}

SdlBlitReference::~SdlBlitReference() {
  // Only the surfaces that were actually created are freed.
  if (surfaces_->source != nullptr) SDL_FreeSurface(surfaces_->source);
  if (surfaces_->dest != nullptr) SDL_FreeSurface(surfaces_->dest);
}

bool SdlBlitReference::Ready() const {
  return surfaces_->source != nullptr && surfaces_->dest != nullptr;
}

void SdlBlitReference::Blit(int x, int y) {
  if (!Ready()) return;
  SDL_Rect at{x, y, 0, 0};
  SDL_BlitSurface(surfaces_->source, nullptr, surfaces_->dest, &at);
}

}  // namespace platform
