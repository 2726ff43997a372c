#include "toolkit/graphics/zumSprites3.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "base/GameError.h"
#include "base/Numbers.h"

namespace {

// A position far off any surface stays far off it instead of wrapping round.
std::int32_t Saturate(std::int64_t value) {
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value < kLow ? kLow : (value > kHigh ? kHigh : value));
}

// The tile number (from 1) that holds the coordinate; a double, so that no
// coordinate can overflow it.
double TileNumber(double coordinate) {
  return std::floor(coordinate / zumSprites3::kTileSize) + 1;
}

// The tile count along a side of pSize pixels; never below 0.
std::int32_t TileCount(std::int32_t size) {
  const std::int32_t count = RoundToEven(RoundUp(size / double{zumSprites3::kTileSize}, 0));
  return count > 0 ? count : 0;
}

}  // namespace

double RoundUp(double pValue, std::int32_t pDecimals) {
  const double p = std::pow(10.0, pDecimals);
  return -std::floor(-(pValue * p)) / p;
}

zumSprites3::~zumSprites3() {
  Terminate();
}

void zumSprites3::Initialize(bool pSprite, std::int32_t pWidth, std::int32_t pHeight,
                             const zumSprite3* pFillSprite) {
  Terminate();
  mSprite = pSprite ? -1 : 0;
  mWidth = pWidth;
  mHeight = pHeight;
  mColumnCount = TileCount(pWidth);
  mRowCount = TileCount(pHeight);

  // How many fill pixels one tile spans across and down.
  double sx = 0;
  double sy = 0;
  if (pFillSprite != nullptr) {
    sx = kTileSize / (pWidth / static_cast<double>(pFillSprite->Width()));
    sy = kTileSize / (pHeight / static_cast<double>(pFillSprite->Height()));
  }

  try {
    // Tiles are appended column by column, which is the order Index() reads.
    for (std::int32_t i = 1; i <= mColumnCount; ++i) {
      for (std::int32_t j = 1; j <= mRowCount; ++j) {
        const std::int32_t width =
            i == mColumnCount ? pWidth - kTileSize * mColumnCount + kTileSize : kTileSize;
        const std::int32_t height =
            j == mRowCount ? pHeight - kTileSize * mRowCount + kTileSize : kTileSize;
        auto tile = std::make_unique<zumSprite3>();
        tile->Initialize(Sprite(), width, height, 0, "", -1);

        TilePixels pixels;
        pixels.width = width;
        pixels.height = height;
        pixels.picture = static_cast<const std::uint32_t*>(
            gdi::GetBitmapPixels(gdi::GetSelectedBitmap(tile->MainHDC())).data);
        if (Sprite()) {
          pixels.mask = static_cast<const std::uint32_t*>(
              gdi::GetBitmapPixels(gdi::GetSelectedBitmap(tile->MaskHDC())).data);
        }

        if (pFillSprite != nullptr) {
          const std::int32_t left = RoundToEven((i - 1) * sx);
          const std::int32_t top = RoundToEven((j - 1) * sy);
          const std::int32_t spanX = RoundToEven(sx);
          const std::int32_t spanY = RoundToEven(sy);
          // The tile clips the destination: edge tiles get only their part.
          gdi::StretchBlt(tile->MainHDC(), 0, 0, kTileSize, kTileSize, pFillSprite->MainHDC(), left,
                          top, spanX, spanY, gdi::SRCCOPY);
          if (Sprite()) {
            gdi::StretchBlt(tile->MaskHDC(), 0, 0, kTileSize, kTileSize, pFillSprite->MaskHDC(),
                            left, top, spanX, spanY, gdi::SRCCOPY);
          }
        }
        mTiles.push_back(std::move(tile));
        mPixels.push_back(pixels);
      }
    }
  } catch (const GameError& error) {
    // A grid with holes must never be read.
    Terminate();
    // A tile is blank and has no name of its own: the picture it was to hold has.
    if (error.number == zumSprite3::kVideoMemoryError && pFillSprite != nullptr &&
        !pFillSprite->Path().empty()) {
      zumSprite3::RaiseVideoMemory(pFillSprite->Path());
    }
    throw;
  } catch (...) {
    Terminate();
    throw;
  }
}

std::uint64_t zumSprites3::NewContent() {
  static std::uint64_t last = 0;
  return ++last;
}

void zumSprites3::Terminate() {
  mOpaqueKnown = false;
  mContent = NewContent();
  mTiles.clear();
  mPixels.clear();
  mColumnCount = 0;
  mRowCount = 0;
}

void zumSprites3::DrawRectangle(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2,
                                std::int32_t pY2, std::int32_t pColor) {
  const double column = TileNumber(pX1);
  const double row = TileNumber(pY1);
  if (!(column >= 1 && column <= mColumnCount && row >= 1 && row <= mRowCount)) return;
  const std::int32_t x = pX1 % kTileSize;
  const std::int32_t y = pY1 % kTileSize;
  mOpaqueKnown = false;
  mContent = NewContent();
  zumSprite3& tile =
      *mTiles[Index(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row))];
  tile.DrawRectangle(x, y, Saturate(std::int64_t{x} + pX2 - pX1),
                     Saturate(std::int64_t{y} + pY2 - pY1), pColor);
}

std::int32_t zumSprites3::GetPixel(double pX, double pY) const {
  // The pixel first (nearest, halves to even), then the tile that holds it,
  // so that a point which rounds onto the next tile reads that tile. Kept as
  // doubles until inside the grid: no coordinate can overflow, and NaN is
  // outside.
  const double pixelX = std::nearbyint(pX);
  const double pixelY = std::nearbyint(pY);
  const double column = TileNumber(pixelX);
  const double row = TileNumber(pixelY);
  if (!(column >= 1 && column <= mColumnCount && row >= 1 && row <= mRowCount)) {
    return zumSprite3::kTransparent;
  }
  const TilePixels& tile =
      mPixels[Index(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row))];
  const std::int32_t x = static_cast<std::int32_t>(pixelX) % kTileSize;
  const std::int32_t y = static_cast<std::int32_t>(pixelY) % kTileSize;
  // Beyond a narrow edge tile's bitmap, as the tile itself answers there.
  if (x >= tile.width || y >= tile.height) {
    return Sprite() ? zumSprite3::kTransparent : static_cast<std::int32_t>(gdi::kInvalidColour);
  }
  const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(tile.width) +
                         static_cast<std::size_t>(x);
  if (tile.mask != nullptr && tile.mask[at] != 0) return zumSprite3::kTransparent;
  return static_cast<std::int32_t>(tile.picture[at]);
}

void zumSprites3::BitBlt(gdi::HDC pHDC, gdi::HDC pMaskHDC, std::int32_t pLeft, std::int32_t pTop) {
  // Every tile, even one wholly outside the destination: the copy clips it.
  for (std::int32_t i = 1; i <= mColumnCount; ++i) {
    for (std::int32_t j = 1; j <= mRowCount; ++j) {
      mTiles[Index(i, j)]->BitBlt(pHDC, pMaskHDC,
                                  Saturate(std::int64_t{pLeft} + kTileSize * (i - 1)),
                                  Saturate(std::int64_t{pTop} + kTileSize * (j - 1)));
    }
  }
}

const zumSprites3::OpaqueRows& zumSprites3::FindOpaque() const {
  constexpr std::uint32_t kWhite = 0x00FFFFFF;
  OpaqueRows& rows = mOpaque;
  rows.rowFirst.assign(static_cast<std::size_t>(mRowCount > 0 ? mHeight : 0) + 1, 0);
  rows.spans.clear();
  rows.clean = true;
  rows.sameAsAbove.assign(static_cast<std::size_t>(mRowCount > 0 ? mHeight : 0), 0);
  // Appends [from, to), joined to the last span when they touch (across tiles).
  auto add = [&rows](std::int32_t from, std::int32_t to, std::uint32_t rowStart) {
    if (rows.spans.size() > rowStart && rows.spans.back().to == from) {
      rows.spans.back().to = to;
    } else {
      rows.spans.push_back({from, to});
    }
  };
  for (std::int32_t y = 0; mRowCount > 0 && y < mHeight; ++y) {
    const auto rowStart = static_cast<std::uint32_t>(rows.spans.size());
    rows.rowFirst[y] = rowStart;
    const std::int32_t row = y / kTileSize + 1;
    const std::int32_t ty = y % kTileSize;
    for (std::int32_t column = 1; column <= mColumnCount; ++column) {
      const TilePixels& tile = mPixels[Index(column, row)];
      const std::int32_t left = (column - 1) * kTileSize;
      if (tile.mask == nullptr) {
        add(left, left + tile.width, rowStart);
        continue;
      }
      const std::size_t at = static_cast<std::size_t>(ty) * static_cast<std::size_t>(tile.width);
      const std::uint32_t* m = tile.mask + at;
      const std::uint32_t* p = tile.picture + at;
      std::int32_t x = 0;
      while (x < tile.width) {
        if (m[x] != 0) {
          // A white mask over a black picture leaves the pixel behind; any
          // other mask mixes with it.
          if (m[x] != kWhite || p[x] != 0) rows.clean = false;
          ++x;
          continue;
        }
        const std::int32_t start = x;
        while (x < tile.width && m[x] == 0) ++x;
        add(left + start, left + x, rowStart);
      }
    }
  }
  if (mRowCount > 0) rows.rowFirst[mHeight] = static_cast<std::uint32_t>(rows.spans.size());
  for (std::int32_t y = 1; mRowCount > 0 && y < mHeight; ++y) {
    rows.sameAsAbove[static_cast<std::size_t>(y)] = RowRepeats(y) ? 1 : 0;
  }
  mOpaqueKnown = true;
  return mOpaque;
}

bool zumSprites3::RowRepeats(std::int32_t pRow) const {
  // On a tile's first row, the row above is the last row of the tile above.
  const std::int32_t row = pRow / kTileSize + 1;
  const std::int32_t rowAbove = (pRow - 1) / kTileSize + 1;
  for (std::int32_t column = 1; column <= mColumnCount; ++column) {
    const TilePixels& tile = mPixels[Index(column, row)];
    const TilePixels& above = mPixels[Index(column, rowAbove)];
    const auto width = static_cast<std::size_t>(tile.width);
    const std::size_t at = static_cast<std::size_t>(pRow % kTileSize) * width;
    const std::size_t atAbove = static_cast<std::size_t>((pRow - 1) % kTileSize) * width;
    const std::size_t bytes = width * sizeof(std::uint32_t);
    if (std::memcmp(tile.picture + at, above.picture + atAbove, bytes) != 0) return false;
    if (tile.mask != nullptr && std::memcmp(tile.mask + at, above.mask + atAbove, bytes) != 0) {
      return false;
    }
  }
  return true;
}

const zumSprite3& zumSprites3::Tile(std::int32_t pColumn, std::int32_t pRow) const {
  if (pColumn < 1 || pColumn > mColumnCount || pRow < 1 || pRow > mRowCount) {
    throw GameError(kObjectErrorBase + 1, "Tile (" + std::to_string(pColumn) + ", " +
                                              std::to_string(pRow) + ") lies outside the grid of " +
                                              std::to_string(mColumnCount) + " x " +
                                              std::to_string(mRowCount));
  }
  return *mTiles[Index(pColumn, pRow)];
}
