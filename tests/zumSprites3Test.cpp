// The sprite strip: grid size, tiles filled from a stretched picture, pixel
// reads and rectangles found by division at tile borders, drawing every tile,
// and that nothing leaks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/GameError.h"
#include "platform/gdi/Gdi.h"
#include "toolkit/graphics/zumSprite3.h"
#include "toolkit/graphics/zumSprites3.h"

namespace {

// Paint colour for the rectangle tests; GetPixel must give it back unchanged on every painted
// pixel.
constexpr std::int32_t kRed = 0x0000FF;

// A colour of its own for nearly every pixel, never black.
std::int32_t Pattern(std::int32_t x, std::int32_t y) {
  // Multiplies x and y each by its own constant, xors them, keeps the low 24 bits and then ORs in
  // a nonzero bit, so the result is never 0 and neighbouring pixels almost always differ, which
  // makes a misplaced tile or offset show up as a wrong colour.
  return static_cast<std::int32_t>(((static_cast<std::uint32_t>(x) * 2654435761u) ^
                                    (static_cast<std::uint32_t>(y) * 40503u)) &
                                   0xFFFFFF) |
         0x010000;
}
// Makes about one pixel in seven a hole, for example (0, 0), (2, 1) and (1, 4), so every row of 7
// or more pixels has transparent pixels for the mask to be checked on.
bool PatternHole(std::int32_t x, std::int32_t y) {
  return (x * 3 + y) % 7 == 0;
}

// A sprite painted pixel by pixel: Pattern where opaque, holes transparent.
std::unique_ptr<zumSprite3> PatternSprite(std::int32_t width, std::int32_t height) {
  auto sprite = std::make_unique<zumSprite3>();
  sprite->Initialize(true, width, height, 0, "", 0);  // black, wholly transparent
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      if (PatternHole(x, y)) continue;
      // Only opaque pixels are written: the colour goes into the main picture and 0 into the mask,
      // while hole pixels keep the black, wholly transparent start.
      gdi::SetPixel(sprite->MainHDC(), x, y, static_cast<gdi::COLORREF>(Pattern(x, y)));
      gdi::SetPixel(sprite->MaskHDC(), x, y, 0);
    }
  }
  return sprite;
}

// The value the strip should read at a fill pixel: holes come back as kTransparent rather than
// black, because reads go through the mask.
std::int32_t Expected(std::int32_t x, std::int32_t y) {
  return PatternHole(x, y) ? zumSprite3::kTransparent : Pattern(x, y);
}

// Records the live gdi object count before each test and compares it after the shared strip is
// terminated, so every test also checks that its tiles are released.
class zumSprites3Test : public ::testing::Test {
 protected:
  void SetUp() override { liveBefore_ = gdi::LiveObjectCount(); }
  void TearDown() override {
    // Terminate has to run before the count is compared, because the strip's tiles are live until
    // then and would show up as a leak.
    strip_.Terminate();
    EXPECT_EQ(gdi::LiveObjectCount(), liveBefore_) << "objects leaked";
  }

  zumSprites3 strip_;
  std::int64_t liveBefore_ = 0;
};

// RoundUp rounds upward at a step of ten to the minus decimals: 601 / 300 is about 2.003 and
// becomes 3, -1.5 becomes -1, and with -2 decimals 1234 becomes the next multiple of 100, 1300.
TEST(RoundUpTest, RoundsTowardsPlusInfinityToTheDecimals) {
  const struct {
    double value;
    std::int32_t decimals;
    double expected;
  } cases[] = {{2.0, 0, 2.0},  {601 / 300.0, 0, 3.0}, {0.001, 0, 1.0},    {-1.5, 0, -1.0},
               {-0.9, 0, 0.0}, {1.231, 2, 1.24},      {-1.239, 2, -1.23}, {1234.0, -2, 1300.0}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(RoundUp(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
  }
}

// The cases expect the column count to be the width over 300 rounded up, with the last column
// taking what is left: 601 gives 3 columns and a last width of 601 - 600 = 1, and 301 rows give 2
// rows with a last height of 1.
TEST_F(zumSprites3Test, TheGridHasTilesOfAtMost300WithTheRestInTheLastColumnAndRow) {
  const struct {
    std::int32_t width, height, columns, rows, lastWidth, lastHeight;
  } cases[] = {{600, 900, 2, 3, 300, 300},
               {601, 900, 3, 3, 1, 300},
               {300, 300, 1, 1, 300, 300},
               {1200, 3600, 4, 12, 300, 300},
               {7, 301, 1, 2, 7, 1}};
  for (const auto& c : cases) {
    // The same strip is initialized again for every case, so each call has to replace the previous
    // grid entirely.
    strip_.Initialize(true, c.width, c.height, nullptr);
    EXPECT_EQ(strip_.Width(), c.width);
    EXPECT_EQ(strip_.Height(), c.height);
    ASSERT_EQ(strip_.ColumnCount(), c.columns) << c.width;
    ASSERT_EQ(strip_.RowCount(), c.rows) << c.height;
    // Tile indices start at 1: Tile(1, 1) is the top left and Tile(columns, rows) the bottom
    // right.
    for (std::int32_t i = 1; i <= c.columns; ++i) {
      for (std::int32_t j = 1; j <= c.rows; ++j) {
        EXPECT_EQ(strip_.Tile(i, j).Width(), i == c.columns ? c.lastWidth : 300);
        EXPECT_EQ(strip_.Tile(i, j).Height(), j == c.rows ? c.lastHeight : 300);
      }
    }
  }
}

TEST_F(zumSprites3Test, WithoutAFillTheStripIsBlankAndATileOutsideTheGridIsAnError) {
  strip_.Initialize(true, 601, 900, nullptr);
  // The origin, a point just above the first tile border and the far corner all read kTransparent
  // when a transparent strip gets no fill.
  for (auto [x, y] : {std::pair{0, 0}, {300, 299}, {600, 899}}) {
    EXPECT_EQ(strip_.GetPixel(x, y), zumSprite3::kTransparent);
  }
  zumSprites3 plain;
  // With false as the first argument the strip reports Sprite() false and an unfilled pixel reads
  // as 0 instead of kTransparent.
  plain.Initialize(false, 601, 900, nullptr);
  EXPECT_FALSE(plain.Sprite());
  EXPECT_EQ(plain.GetPixel(600, 899), 0);  // black

  // Column 0, column 4 and row 4 all lie outside the 3 x 3 grid of 601 x 900, and Tile must throw
  // GameError with this number rather than clamp the index.
  for (auto [i, j] : {std::pair{0, 1}, {4, 1}, {1, 4}}) {
    try {
      strip_.Tile(i, j);
      // Reached only when Tile returns instead of throwing.
      ADD_FAILURE() << i << ", " << j;
    } catch (const GameError& error) {
      EXPECT_EQ(error.number, static_cast<std::int32_t>(0x80040001u));
    }
  }
}

TEST_F(zumSprites3Test, GetPixelFindsItsTileByDivisionAndReadsThroughTheMask) {
  // Fill and strip of one size: every strip pixel is the fill's pixel.
  const std::unique_ptr<zumSprite3> fill = PatternSprite(601, 900);
  strip_.Initialize(true, 601, 900, fill.get());
  // Coordinates are doubles rounded half to even, so 299.5 reads pixel 300 in tile 2 and 599.5
  // reads 600, while -0.6 rounds to -1 and 899.5 to 900, both outside the strip; NaN, negative and
  // huge values must read kTransparent rather than wrap into a tile.
  const struct {
    double x, y;
    std::int32_t expected;
  } cases[] = {
      {0, 0, Expected(0, 0)},
      {299, 0, Expected(299, 0)},
      {300, 0, Expected(300, 0)},
      {299, 299, Expected(299, 299)},
      {300, 300, Expected(300, 300)},
      {600, 899, Expected(600, 899)},
      // A point reads the pixel it rounds to (halves to even), in that
      // pixel's tile.
      {299.5, 0, Expected(300, 0)},
      {299.4, 299.6, Expected(299, 300)},
      {599.5, 1.4, Expected(600, 1)},
      {-0.2, 1, Expected(0, 1)},
      {1, -0.5, Expected(1, 0)},
      {-0.6, 0, zumSprite3::kTransparent},
      {0, 899.5, zumSprite3::kTransparent},
      {std::nan(""), 0, zumSprite3::kTransparent},
      {-3, 0, zumSprite3::kTransparent},
      {0, -6, zumSprite3::kTransparent},
      {601, 0, zumSprite3::kTransparent},  // inside the last tile's square, beyond its 1 pixel
      {900, 0, zumSprite3::kTransparent},
      {0, 900, zumSprite3::kTransparent},
      {1e300, 0, zumSprite3::kTransparent},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(strip_.GetPixel(c.x, c.y), c.expected) << c.x << ", " << c.y;
  }
  // The second tile of the top row starts at strip x 300.
  EXPECT_EQ(strip_.GetPixel(300, 0),
            static_cast<std::int32_t>(gdi::GetPixel(strip_.Tile(2, 1).MainHDC(), 0, 0)));
}

TEST_F(zumSprites3Test, ASmallPictureIsStretchedSoThatEachPixelBecomesABlock) {
  // 200 x 150 into 600 x 900: a tile spans 100 x 50 picture pixels, and
  // tile (2, 1) shows picture pixels 100 to 199 across and 0 to 49 down.
  const std::unique_ptr<zumSprite3> fill = PatternSprite(200, 150);
  strip_.Initialize(true, 600, 900, fill.get());
  ASSERT_EQ(strip_.ColumnCount(), 2);
  ASSERT_EQ(strip_.RowCount(), 3);
  std::int32_t wrong = 0;
  for (std::int32_t y = 0; y < 900; ++y) {
    for (std::int32_t x = 0; x < 600; ++x) {
      // A strip pixel maps to picture pixel (x / 3, y / 6), because 600 / 200 = 3 and 900 / 150 =
      // 6; only the first five mismatches are reported, so a broken stretch still gives a short,
      // readable failure.
      if (strip_.GetPixel(x, y) != Expected(x / 3, y / 6) && ++wrong <= 5) {
        ADD_FAILURE() << "strip pixel " << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  const zumSprite3& tile = strip_.Tile(2, 1);
  // Tile (2, 1) starts at strip (300, 0), so its pixel (4, 7) is strip (304, 7), which is picture
  // (101, 1); that pixel is opaque because 3 * 101 + 1 = 304 leaves 3 when divided by 7.
  EXPECT_EQ(gdi::GetPixel(tile.MainHDC(), 4, 7), static_cast<gdi::COLORREF>(Pattern(101, 1)));
}

// Rectangles exclude x2 and y2 and are clipped to the tile holding (x1, y1): the one from 299 to
// 302 paints only column 299, because columns 300 and 301 belong to tile (2, 1).
TEST_F(zumSprites3Test, ARectangleIsPaintedOpaqueIntoTheOneTileThatHoldsItsCorner) {
  const struct {
    std::int32_t x1, y1, x2, y2;
    std::int32_t left, top, right, bottom;  // the strip pixels painted, right and bottom excluded
  } cases[] = {
      {297, 0, 300, 6, 297, 0, 300, 6},
      {299, 0, 302, 6, 299, 0, 300, 6},  // nothing of tile (2, 1)
      {300, 294, 303, 300, 300, 294, 303, 300},
      {297, 297, 300, 303, 297, 297, 300, 300},  // nothing of tile (1, 2)
      {-3, 0, 0, 6, 0, 0, 0, 0},                 // outside the grid: nothing
      {600, 0, 603, 6, 0, 0, 0, 0},              // beyond the last column: nothing
  };
  for (const auto& c : cases) {
    // Re-initialized for every case so that earlier rectangles are gone; the scanned window of x
    // 280 to 319 and y 0 to 309 straddles both the column border at 300 and the row border at 300.
    strip_.Initialize(true, 600, 900, nullptr);
    strip_.DrawRectangle(c.x1, c.y1, c.x2, c.y2, kRed);
    for (std::int32_t y = 0; y < 310; ++y) {
      for (std::int32_t x = 280; x < 320; ++x) {
        const bool painted = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        ASSERT_EQ(strip_.GetPixel(x, y), painted ? kRed : zumSprite3::kTransparent)
            << "rectangle from " << c.x1 << ", " << c.y1 << " at " << x << ", " << y;
      }
    }
  }
}

// The strip is drawn at (5, -7) into a 700 x 1000 view filled with kBack, so view pixel (x, y)
// shows strip pixel (x - 5, y + 7) where that pixel lies in the strip and is opaque, and keeps
// kBack everywhere else.
TEST_F(zumSprites3Test, BitBltDrawsEveryTileAtItsPlaceThroughTheMasks) {
  const std::unique_ptr<zumSprite3> fill = PatternSprite(601, 900);
  strip_.Initialize(true, 601, 900, fill.get());
  constexpr std::int32_t kBack = 0x203040;
  zumSprite3 view;
  view.Initialize(false, 700, 1000, kBack, "", 0);
  constexpr std::int32_t kLeft = 5;
  // A negative top means strip rows 0 to 6 fall above the view and must be cut off rather than
  // shifted down.
  constexpr std::int32_t kTop = -7;
  strip_.BitBlt(view.MainHDC(), nullptr, kLeft, kTop);
  std::int32_t wrong = 0;
  for (std::int32_t y = 0; y < 1000; ++y) {
    for (std::int32_t x = 0; x < 700; ++x) {
      const std::int32_t sx = x - kLeft;
      const std::int32_t sy = y - kTop;
      const bool inside = sx >= 0 && sx < 601 && sy >= 0 && sy < 900;
      const std::int32_t fromStrip = inside ? Expected(sx, sy) : zumSprite3::kTransparent;
      const std::int32_t expected = fromStrip == zumSprite3::kTransparent ? kBack : fromStrip;
      if (view.GetPixel(x, y) != expected && ++wrong <= 5) {
        ADD_FAILURE() << "view pixel " << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Nine 300 x 300 tiles cover 900 x 900, so after re-initializing to one tile the live count must
// be a ninth of it; that holds only if the old tiles were freed and the fill, destroyed at the
// closing brace, left nothing behind in the strip.
TEST_F(zumSprites3Test, ANewInitializeReleasesThePreviousTilesAndTheFillIsNotKept) {
  const std::int64_t before = gdi::LiveObjectCount();
  {
    const std::unique_ptr<zumSprite3> fill = PatternSprite(20, 20);
    strip_.Initialize(true, 900, 900, fill.get());
  }
  const std::int64_t nineTiles = gdi::LiveObjectCount() - before;
  strip_.Initialize(true, 300, 300, nullptr);
  EXPECT_EQ(gdi::LiveObjectCount() - before, nineTiles / 9);
  strip_.Terminate();
  // After Terminate the grid is empty and GetPixel returns kTransparent instead of failing.
  EXPECT_EQ(strip_.ColumnCount(), 0);
  EXPECT_EQ(strip_.GetPixel(0, 0), zumSprite3::kTransparent);
  EXPECT_EQ(gdi::LiveObjectCount(), before);
}

// sameAsAbove has one entry per strip row and is nonzero when the row matches the row above in
// both colour and mask; row 0 always counts as different. A rectangle over rows 100 to 105 makes
// row 100 differ from row 99 and row 106 differ from row 105.
TEST_F(zumSprites3Test, ARowRepeatsTheRowAboveOnlyWhereItsPixelsAndMaskAreTheSame) {
  const struct {
    std::int32_t x1, y1, x2, y2, colour;
    std::vector<std::int32_t> rowsThatDiffer;  // from the row above, besides row 0
  } cases[] = {
      {10, 100, 13, 106, kRed, {100, 106}},
      {10, 100, 13, 106, 0, {100, 106}},       // black, opaque: only the mask differs
      {0, 300, 3, 301, kRed, {300, 301}},      // a tile's first row against the tile above
      {300, 299, 303, 300, kRed, {299, 300}},  // the second column's last row of a tile
      {597, 609, 600, 610, kRed, {609}},       // the last row
  };
  for (const auto& c : cases) {
    // A height of 610 gives a third tile row of only 10 pixels, so the last case checks a short
    // final row, where row 609 has no following row to differ.
    strip_.Initialize(true, 600, 610, nullptr);
    strip_.DrawRectangle(c.x1, c.y1, c.x2, c.y2, c.colour);
    const std::vector<std::uint8_t>& same = strip_.Opaque().sameAsAbove;
    ASSERT_EQ(same.size(), 610u);
    for (std::int32_t y = 0; y < 610; ++y) {
      const bool differs =
          y == 0 || std::ranges::find(c.rowsThatDiffer, y) != c.rowsThatDiffer.end();
      EXPECT_EQ(same[static_cast<std::size_t>(y)] == 0, differs)
          << "rectangle from " << c.x1 << ", " << c.y1 << ", row " << y;
    }
  }
}

}  // namespace
