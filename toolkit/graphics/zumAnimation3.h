#pragma once
// Draws one frame at a time from a sprite sheet: a zumSprite3 whose picture is
// a grid of equal frames, NumberX across and NumberY down. The current column
// and row are kept in 1/10000 of a frame and can advance by a speed on every
// Rotate, wrapping around the sheet: for rotating objects and looping
// animations. The sheet must be a sprite and must outlive its attachment.

#include <cstdint>

#include "platform/gdi/Gdi.h"

class zumSprite3;

class zumAnimation3 {
 public:
  static constexpr std::int32_t kPositionsPerFrame = 10000;

  zumAnimation3() = default;
  ~zumAnimation3();
  zumAnimation3(const zumAnimation3&) = delete;
  zumAnimation3& operator=(const zumAnimation3&) = delete;

  // Speeds in 1/10000 of the whole sheet per Rotate: 10000 is one full cycle
  // forwards, -10000 one backwards.
  void RotateSet(std::int32_t pRotateX, std::int32_t pRotateY);
  void Rotate();
  // Any frame index, wrapped into the sheet.
  void SpriteSet(std::int32_t pSpriteX, std::int32_t pSpriteY);
  // Checks that the sheet divides into its frames and takes the frame size.
  void Refresh();
  // The current frame at (pLeft, pTop). The destination always receives the
  // mask too; pMaskHDC (null for none) also gains the frame's opaque pixels.
  void BitBlt(gdi::HDC pHDC, gdi::HDC pMaskHDC, std::int32_t pLeft, std::int32_t pTop);
  void StretchBlt(gdi::HDC pHDC, gdi::HDC pMaskHDC, std::int32_t pLeft, std::int32_t pTop,
                  std::int32_t pWidth, std::int32_t pHeight);
  void Initialize(zumSprite3& pSprite);
  // Lets go of the sheet; its bitmaps stay with it.
  void Terminate();

  std::int32_t SpriteXLimit() const { return mSpriteXLimit; }
  std::int32_t SpriteYLimit() const { return mSpriteYLimit; }
  std::int32_t SpriteX() const { return mSpriteX / kPositionsPerFrame; }
  void SpriteX(std::int32_t pSpriteX);
  std::int32_t SpriteY() const { return mSpriteY / kPositionsPerFrame; }
  void SpriteY(std::int32_t pSpriteY);
  gdi::HDC MainHDC() const;
  gdi::HDC MaskHDC() const;
  // Writing stores the size and refreshes, which takes it from the sheet again.
  std::int32_t Width() const { return mWidth; }
  void Width(std::int32_t pWidth);
  std::int32_t Height() const { return mHeight; }
  void Height(std::int32_t pHeight);
  void Size(std::int32_t pWidth, std::int32_t pHeight);

 private:
  // Draws the frame's mask (SRCAND) and picture (SRCPAINT) into the rectangle.
  void Draw(gdi::HDC dest, gdi::HDC destMask, std::int32_t left, std::int32_t top,
            std::int32_t width, std::int32_t height, bool stretch);

  zumSprite3* mSprite = nullptr;
  std::int32_t mSpriteXLimit = 0;
  std::int32_t mSpriteYLimit = 0;
  std::int32_t mSpriteX = 0;  // in 1/10000 of a frame
  std::int32_t mSpriteY = 0;
  std::int32_t mRotateX = 0;  // in 1/10000 of a frame per Rotate
  std::int32_t mRotateY = 0;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
};
