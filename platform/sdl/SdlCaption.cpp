/*
 * Paints a line of text into a memory bitmap with the GDI-style calls, then keeps that bitmap
 * until the text or the height changes. Texture copies the bitmap's pixels into an SDL texture and
 * remembers which renderer owns it. Each new Paint drops both the bitmap and the texture, so the
 * next Texture call uploads the fresh pixels.
 */
#include "platform/sdl/SdlCaption.h"

#include <SDL.h>

#include <algorithm>

#include "platform/gdi/GdiHandles.h"

namespace platform {

namespace {

constexpr gdi::COLORREF kPanel = 0x302018;  // dark blue, 0x00BBGGRR
constexpr gdi::COLORREF kBorder = 0xC0C0C0;
constexpr gdi::COLORREF kText = 0xFFFFFF;

}  // namespace

void SdlCaption::DropTexture() {
  texture_.reset();
  textureRenderer_ = nullptr;
}

void SdlCaption::Paint(const std::string& text, std::int32_t letterHeight) {
  // Any height below 8, including zero or a negative value, becomes 8, which keeps the font and
  // the margin sensible.
  letterHeight = std::max<std::int32_t>(letterHeight, 8);
  // The bitmap check means that a Paint whose bitmap could not be made is tried again, even for
  // the same text.
  if (text == text_ && letterHeight == letterHeight_ && image_.bitmap()) return;
  text_ = text;
  letterHeight_ = letterHeight;
  DropTexture();
  image_.Release();
  gdi::LogFont description;
  description.height = -letterHeight;
  description.weight = 700;
  description.faceName = "Arial";
  const gdi::HDC dc = image_.dc();
  // The font is selected before measuring, so the measured extent and the later DrawText use the
  // same letters. It stays selected until Paint returns.
  const gdi::OwnedSelection font(dc, gdi::CreateFontIndirect(description));
  const gdi::Size extent = gdi::GetTextExtent(dc, text);
  // For letterHeight 20 the margin is 10: width is the text width plus 20, and height is the text
  // height plus 10, half above and half below the centred line.
  const std::int32_t margin = std::max<std::int32_t>(4, letterHeight / 2);
  const std::int32_t width = extent.cx + 2 * margin;
  const std::int32_t height = extent.cy + margin;
  image_.Hold(gdi::OwnedBitmap(gdi::CreateCompatibleBitmap(width, height)));
  if (!image_.bitmap()) return;
  {
    // The pen and brush live only in this block. The rectangle gets a kBorder outline and a kPanel
    // fill before the text is drawn.
    const gdi::OwnedSelection pen(dc, gdi::CreatePen(gdi::PS_SOLID, 1, kBorder));
    const gdi::OwnedSelection brush(dc, gdi::CreateSolidBrush(kPanel));
    gdi::Rectangle(dc, 0, 0, width, height);
  }
  // With a transparent background the letters lie straight on the panel, without boxes of their
  // own.
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  gdi::SetTextColor(dc, kText);
  gdi::Rect place{0, 0, width, height};
  gdi::DrawText(dc, text, place, gdi::DT_SINGLELINE | gdi::DT_CENTER | gdi::DT_VCENTER);
}

gdi::PixelView SdlCaption::Pixels() const {
  return image_.bitmap() ? gdi::GetBitmapPixels(image_.bitmap()) : gdi::PixelView{};
}

SDL_Texture* SdlCaption::Texture(SDL_Renderer* renderer) {
  // A cached texture is reused only for the renderer it was made for; any other renderer gets a
  // new one.
  if (texture_ && textureRenderer_ == renderer) return texture_.get();
  DropTexture();
  const gdi::PixelView pixels = Pixels();
  // A monochrome bitmap does not have the 32-bit layout the texture expects, so no texture is made
  // from it.
  if (!pixels.data || pixels.monochrome) return nullptr;
  // 0x00BBGGRR in a 32-bit word is SDL's XBGR8888.
  texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STATIC,
                                   pixels.width, pixels.height));
  if (!texture_) return nullptr;
  textureRenderer_ = renderer;
  SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
  // The bitmap's own stride is passed, so padded rows upload correctly.
  SDL_UpdateTexture(texture_.get(), nullptr, pixels.data, pixels.strideBytes);
  return texture_.get();
}

}  // namespace platform
