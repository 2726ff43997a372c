/*
 * Draws one frame at a time from a zumSprite3 divided into a frame grid. Initialize takes the
 * sheet's NumberX and NumberY, Refresh derives the frame size from the sheet's size, and Draw
 * copies the frame chosen by the current column and row. Positions are stored in 1/10000 of a
 * frame, so a speed can move less than a frame per Rotate, and the whole-frame column and row come
 * from dividing. The sheet is held by pointer only and is never released here.
 */
#include "toolkit/graphics/zumAnimation3.h"

#include <string>

#include "base/GameError.h"
#include "base/Numbers.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

// These are the codes of the GameErrors that Refresh throws: when the sheet does not divide
// evenly, and when a frame count is 0.
constexpr std::int32_t kSheetSizeError = kObjectErrorBase + 2;
constexpr std::int32_t kFramesError = kObjectErrorBase + 3;

// A frame index wrapped into 0 to limit - 1, as a position. A sheet without
// frames has only position 0.
std::int32_t WrappedPosition(std::int32_t index, std::int32_t limit) {
  if (limit == 0) return 0;
  // For example, index -1 with limit 4 leaves -1 from %, which wraps to 3, so the position is
  // 30000.
  std::int64_t wrapped = static_cast<std::int64_t>(index) % limit;
  if (index < 0 && wrapped != 0) wrapped += limit;
  return static_cast<std::int32_t>(wrapped * zumAnimation3::kPositionsPerFrame);
}

// A position advanced by a speed and brought back into the sheet's cycle.
std::int32_t Advanced(std::int32_t position, std::int32_t speed, std::int32_t limit) {
  const std::int64_t cycle = static_cast<std::int64_t>(limit) * zumAnimation3::kPositionsPerFrame;
  if (cycle == 0) return 0;
  std::int64_t moved = static_cast<std::int64_t>(position) + speed;
  // The 64-bit sum cannot overflow, and a negative one is wrapped up from the cycle's end.
  // Position 5000, speed -15000 and limit 4 give -10000, then 40000 - 10000 = 30000, which is
  // frame 3.
  if (moved < 0) {
    const std::int64_t rest = moved % cycle;
    moved = rest == 0 ? 0 : cycle + rest;
  } else if (moved >= cycle) {
    moved %= cycle;
  }
  return static_cast<std::int32_t>(moved);
}

// The speed that goes pRotate / 10000 of the whole sheet per Rotate.
std::int32_t Speed(std::int32_t rotate, std::int32_t limit) {
  const std::int64_t cycle = static_cast<std::int64_t>(limit) * zumAnimation3::kPositionsPerFrame;
  // The expression comes to rotate * limit, worked in floating point and rounded. Rotate 2500 with
  // limit 4 gives 50000 - 40000 = 10000, one frame per Rotate; 10000 gives 40000, the whole cycle.
  const std::int64_t whole =
      RoundToEven((static_cast<double>(rotate) + 10000) / 20000 * 10000 * limit * 2);
  return static_cast<std::int32_t>(whole - cycle);
}

}  // namespace

zumAnimation3::~zumAnimation3() {
  Terminate();
}

void zumAnimation3::RotateSet(std::int32_t pRotateX, std::int32_t pRotateY) {
  // Speeds depend on the frame counts, so RotateSet must follow Initialize. Set before it, with
  // counts of 0, both speeds come out 0.
  mRotateX = Speed(pRotateX, mSpriteXLimit);
  mRotateY = Speed(pRotateY, mSpriteYLimit);
}

void zumAnimation3::Rotate() {
  mSpriteX = Advanced(mSpriteX, mRotateX, mSpriteXLimit);
  mSpriteY = Advanced(mSpriteY, mRotateY, mSpriteYLimit);
}

void zumAnimation3::SpriteSet(std::int32_t pSpriteX, std::int32_t pSpriteY) {
  mSpriteX = WrappedPosition(pSpriteX, mSpriteXLimit);
  mSpriteY = WrappedPosition(pSpriteY, mSpriteYLimit);
}

void zumAnimation3::SpriteX(std::int32_t pSpriteX) {
  mSpriteX = WrappedPosition(pSpriteX, mSpriteXLimit);
}

void zumAnimation3::SpriteY(std::int32_t pSpriteY) {
  mSpriteY = WrappedPosition(pSpriteY, mSpriteYLimit);
}

void zumAnimation3::Refresh() {
  // These checks come first, so the modulo below never divides by 0.
  if (mSpriteXLimit == 0) {
    throw GameError(kFramesError,
                    "Sprite passed to zumAnimation did not have NumberX initialized.");
  }
  if (mSpriteYLimit == 0) {
    throw GameError(kFramesError,
                    "Sprite passed to zumAnimation did not have NumberY initialized.");
  }
  // Once the sheet is let go, it counts as an empty one.
  const std::int32_t sheetWidth = mSprite ? mSprite->Width() : 0;
  const std::int32_t sheetHeight = mSprite ? mSprite->Height() : 0;
  if (static_cast<std::int64_t>(sheetWidth) % mSpriteXLimit != 0) {
    throw GameError(kSheetSizeError, "Can't divide bitmap width '" + std::to_string(sheetWidth) +
                                         "' evenly into '" + std::to_string(mSpriteXLimit) +
                                         "' sprites.");
  }
  if (static_cast<std::int64_t>(sheetHeight) % mSpriteYLimit != 0) {
    throw GameError(kSheetSizeError, "Can't divide bitmap height '" + std::to_string(sheetHeight) +
                                         "' evenly into '" + std::to_string(mSpriteYLimit) +
                                         "' sprites.");
  }
  // A sheet 256 wide with 8 frames across gives frames 32 wide. If any check above throws, mWidth
  // and mHeight keep what they had.
  mWidth = static_cast<std::int32_t>(static_cast<std::int64_t>(sheetWidth) / mSpriteXLimit);
  mHeight = static_cast<std::int32_t>(static_cast<std::int64_t>(sheetHeight) / mSpriteYLimit);
}

void zumAnimation3::Draw(gdi::HDC dest, gdi::HDC destMask, std::int32_t left, std::int32_t top,
                         std::int32_t width, std::int32_t height, bool stretch) {
  // Without a sheet that is a sprite there is nothing to draw.
  if (mSprite == nullptr || mSprite->MaskHDC() == nullptr) return;
  // The frame's column and row on the sheet.
  const std::int32_t srcLeft = mWidth * (mSpriteX / kPositionsPerFrame);
  const std::int32_t srcTop = mHeight * (mSpriteY / kPositionsPerFrame);
  auto copy = [&](gdi::HDC to, gdi::HDC from, std::uint32_t rop) {
    if (stretch) {
      gdi::StretchBlt(to, left, top, width, height, from, srcLeft, srcTop, mWidth, mHeight, rop);
    } else {
      gdi::BitBlt(to, left, top, width, height, from, srcLeft, srcTop, rop);
    }
  };
  // destMask gets the mask's AND as well, and dest gets it below in either branch.
  if (destMask != nullptr) copy(destMask, mSprite->MaskHDC(), gdi::SRCAND);
  if (stretch) {
    copy(dest, mSprite->MaskHDC(), gdi::SRCAND);
    // ANDing the mask clears the opaque pixels, and ORing the picture, which is black where
    // transparent, then sets them and leaves the rest as it was.
    copy(dest, mSprite->MainHDC(), gdi::SRCPAINT);
  } else {
    // The mask's AND and the picture's OR in one pass.
    gdi::SpriteBlt(dest, left, top, width, height, mSprite->MaskHDC(), mSprite->MainHDC(), srcLeft,
                   srcTop);
  }
}

void zumAnimation3::BitBlt(gdi::HDC pHDC, gdi::HDC pMaskHDC, std::int32_t pLeft,
                           std::int32_t pTop) {
  Draw(pHDC, pMaskHDC, pLeft, pTop, mWidth, mHeight, false);
}

void zumAnimation3::StretchBlt(gdi::HDC pHDC, gdi::HDC pMaskHDC, std::int32_t pLeft,
                               std::int32_t pTop, std::int32_t pWidth, std::int32_t pHeight) {
  Draw(pHDC, pMaskHDC, pLeft, pTop, pWidth, pHeight, true);
}

void zumAnimation3::Initialize(zumSprite3& pSprite) {
  // mSprite is set before Refresh runs, so a sheet with a frame count of 0 stays attached after
  // Refresh throws.
  mSprite = &pSprite;
  mSpriteXLimit = pSprite.NumberX();
  mSpriteYLimit = pSprite.NumberY();
  Refresh();
}

void zumAnimation3::Terminate() {
  // Only the pointer goes: frame size and positions stay, and Draw then does nothing.
  mSprite = nullptr;
}

gdi::HDC zumAnimation3::MainHDC() const {
  return mSprite ? mSprite->MainHDC() : nullptr;
}

gdi::HDC zumAnimation3::MaskHDC() const {
  return mSprite ? mSprite->MaskHDC() : nullptr;
}

void zumAnimation3::Width(std::int32_t pWidth) {
  // The written value lasts only when Refresh throws; otherwise the sheet's size replaces it.
  mWidth = pWidth;
  Refresh();
}

void zumAnimation3::Height(std::int32_t pHeight) {
  mHeight = pHeight;
  Refresh();
}

void zumAnimation3::Size(std::int32_t pWidth, std::int32_t pHeight) {
  mWidth = pWidth;
  mHeight = pHeight;
  Refresh();
}
