#pragma once
// One large picture held as a grid of zumSprite3 tiles of at most 300 x 300
// pixels, so that no single bitmap of it is larger than that. The grid is
// numbered from 1: tile (i, j) covers x from (i - 1) * 300 and y from
// (j - 1) * 300; only the last column and the last row are narrower.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "toolkit/graphics/zumSprite3.h"

// The value rounded up, towards plus infinity, to pDecimals decimals; with 0
// decimals the ceiling. The strip sizes its grid with it.
double RoundUp(double pValue, std::int32_t pDecimals);

class zumSprites3 {
 public:
  static constexpr std::int32_t kTileSize = 300;
  // Runs up to this long are copied pixel by pixel.
  static constexpr std::int32_t kShortRun = 16;

  zumSprites3() = default;
  ~zumSprites3();
  zumSprites3(const zumSprites3&) = delete;
  zumSprites3& operator=(const zumSprites3&) = delete;

  // Builds the grid for a picture of pWidth x pHeight pixels. Every tile starts
  // black (and, for a sprite, wholly transparent); with pFillSprite the fill's
  // picture, and for a sprite its mask, are stretched over the whole grid. The
  // strip does not keep the fill.
  void Initialize(bool pSprite, std::int32_t pWidth, std::int32_t pHeight,
                  const zumSprite3* pFillSprite);
  // Releases every tile.
  void Terminate();

  // Paints the rectangle into the one tile that holds (pX1, pY1); what lies
  // beyond that tile is not painted. Outside the grid nothing happens.
  void DrawRectangle(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                     std::int32_t pColor);
  // The colour at the pixel, or zumSprite3::kTransparent outside the grid or where a sprite is
  // transparent. Reads the tile's pixels directly: asked many times a frame.
  std::int32_t GetPixel(double pX, double pY) const;
  // Draws every tile at its place, (pLeft, pTop) being the strip's top-left.
  void BitBlt(gdi::HDC pHDC, gdi::HDC pMaskHDC, std::int32_t pLeft, std::int32_t pTop);

  // A run [from, to) of strip columns.
  struct Span {
    std::int32_t from = 0;
    std::int32_t to = 0;
  };
  // Where the strip hides what lies behind it, row by row: the pixels its
  // BitBlt copies, as opposed to those it leaves alone.
  struct OpaqueRows {
    // Row r's spans are spans[rowFirst[r]] up to spans[rowFirst[r + 1]].
    std::vector<std::uint32_t> rowFirst;
    std::vector<Span> spans;
    // No pixel mixes with what lies behind it: each either hides it or leaves
    // it alone, so drawing only the spans gives exactly what BitBlt gives.
    bool clean = true;
    // Row r paints exactly what row r - 1 paints (never so for row 0): an
    // enlarged picture repeats each of its rows.
    std::vector<std::uint8_t> sameAsAbove;
  };
  // Found on first asking and kept until the strip is drawn on or rebuilt, so
  // a picture's spans are found once, when it is first needed.
  // Inline: asked for every copy of a strip a frame.
  const OpaqueRows& Opaque() const { return mOpaqueKnown ? mOpaque : FindOpaque(); }
  // Names what the strip holds: no other strip, and no earlier state of this
  // one, has the same number. Changes where the spans are forgotten.
  std::uint64_t Content() const { return mContent; }
  // Copies columns [pFrom, pTo) of row pRow, all inside one opaque span, to
  // pDest as BitBlt would paint them. Inline: called for every run a frame.
  void CopyRow(std::int32_t pRow, std::int32_t pFrom, std::int32_t pTo,
               std::uint32_t* pDest) const {
    const std::int32_t row = pRow / kTileSize + 1;
    const auto ty = static_cast<std::size_t>(pRow % kTileSize);
    while (pFrom < pTo) {
      const std::int32_t column = pFrom / kTileSize + 1;
      const std::int32_t left = (column - 1) * kTileSize;
      const TilePixels& tile = mPixels[Index(column, row)];
      const std::int32_t to = pTo < left + tile.width ? pTo : left + tile.width;
      const std::uint32_t* from =
          tile.picture + ty * static_cast<std::size_t>(tile.width) + (pFrom - left);
      if (to - pFrom <= kShortRun) {
        // Cheaper than a call for the few pixels of a fine picture's run.
        for (std::int32_t i = 0; i < to - pFrom; ++i) pDest[i] = from[i];
      } else {
        std::memcpy(pDest, from, static_cast<std::size_t>(to - pFrom) * sizeof(std::uint32_t));
      }
      pDest += to - pFrom;
      pFrom = to;
    }
  }

  std::int32_t Width() const { return mWidth; }
  std::int32_t Height() const { return mHeight; }
  bool Sprite() const { return mSprite != 0; }

  std::int32_t ColumnCount() const { return mColumnCount; }
  std::int32_t RowCount() const { return mRowCount; }
  // Tile (pColumn, pRow), both from 1; read-only, so its bitmaps stay the ones
  // the strip reads.
  const zumSprite3& Tile(std::int32_t pColumn, std::int32_t pRow) const;

 private:
  // Where a tile's pixels lie, taken once when the tile is built.
  struct TilePixels {
    const std::uint32_t* picture = nullptr;
    const std::uint32_t* mask = nullptr;  // none for a strip without masks
    std::int32_t width = 0;
    std::int32_t height = 0;
  };

  const OpaqueRows& FindOpaque() const;
  // Row pRow (from 1) has the same pixels, and the same mask, as the row
  // above it.
  bool RowRepeats(std::int32_t pRow) const;

  std::size_t Index(std::int32_t column, std::int32_t row) const {
    return static_cast<std::size_t>(column - 1) * static_cast<std::size_t>(mRowCount) +
           static_cast<std::size_t>(row - 1);
  }

  std::int16_t mSprite = 0;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  std::int32_t mColumnCount = 0;
  std::int32_t mRowCount = 0;
  // Column by column: tile (i, j) is mTiles[(i - 1) * mRowCount + j - 1].
  std::vector<std::unique_ptr<zumSprite3>> mTiles;
  std::vector<TilePixels> mPixels;
  mutable OpaqueRows mOpaque;
  mutable bool mOpaqueKnown = false;
  std::uint64_t mContent = NewContent();

  static std::uint64_t NewContent();
};
