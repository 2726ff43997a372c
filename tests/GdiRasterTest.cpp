// Raster operations of the drawing layer: every operation, format conversion,
// clipping, overlapping copies, stretching, and the one-pass sprite blit
// against the two plain operations it replaces.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace {

// A memory device context owning one bitmap, released in the right order.
class Surface {
 public:
  Surface(std::int32_t width, std::int32_t height, bool monochrome = false)
      : dc_(gdi::CreateCompatibleDC()),
        bitmap_(monochrome ? gdi::CreateMonochromeBitmap(width, height)
                           : gdi::CreateCompatibleBitmap(width, height)) {
    // The bitmap that this select displaces is stored in previous_ so the destructor can reselect
    // it before bitmap_ is deleted.
    previous_ = gdi::SelectBitmap(dc_, bitmap_);
  }
  // Teardown runs in reverse: the DC's earlier bitmap goes back in first, so bitmap_ is no longer
  // selected when it is deleted, and the DC itself goes last.
  ~Surface() {
    gdi::SelectBitmap(dc_, previous_);
    gdi::DeleteBitmap(bitmap_);
    gdi::DeleteDC(dc_);
  }
  gdi::HDC dc() const { return dc_; }
  gdi::HBITMAP bitmap() const { return bitmap_; }
  // Sets pixels one at a time over the bitmap's reported size, so the cost is width times height
  // calls; the test surfaces stay small.
  void Fill(gdi::COLORREF colour) {
    const gdi::Size size = gdi::GetBitmapSize(bitmap_);
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) gdi::SetPixel(dc_, x, y, colour);
  }
  // Reads row by row, so the index of (x, y) is y * width + x: on a 3x2 surface, index 4 is (1,
  // 1).
  std::vector<gdi::COLORREF> Pixels() const {
    const gdi::Size size = gdi::GetBitmapSize(bitmap_);
    std::vector<gdi::COLORREF> all;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) all.push_back(gdi::GetPixel(dc_, x, y));
    return all;
  }

 private:
  gdi::HDC dc_;
  gdi::HBITMAP bitmap_;
  gdi::HBITMAP previous_ = nullptr;
};

// One row of the operation table: the colour to fill the destination with, the colour to fill the
// source with, the operation code, and the colour every destination pixel must hold afterwards.
struct RopCase {
  const char* name;
  std::uint32_t rop;
  gdi::COLORREF dest, src, expected;
};

TEST(GdiRaster, EachRasterOperationOnColourPixels) {
  // Worked values: AND gives 0x0F0FF0 & 0xFF00FF = 0x0F00F0; invert ignores the source and gives
  // the low 24 bits of ~0x123456, which is 0xEDCBA9; not-source-copy of 0x00FF00 is 0xFF00FF. The
  // last two operations are passed as raw codes and are judged only by their results.
  const RopCase cases[] = {
      {"copy", gdi::SRCCOPY, 0x123456, 0xABCDEF, 0xABCDEF},
      {"and", gdi::SRCAND, 0x0F0FF0, 0xFF00FF, 0x0F00F0},
      {"or", gdi::SRCPAINT, 0x0F0000, 0x0000F0, 0x0F00F0},
      {"invert", gdi::DSTINVERT, 0x123456, 0xABCDEF, 0xEDCBA9},
      {"blackness", gdi::BLACKNESS, 0x123456, 0xABCDEF, 0x000000},
      {"not source copy", 0x00330008, 0x123456, 0x00FF00, 0xFF00FF},
      {"whiteness", 0x00FF0062, 0x123456, 0x000000, 0xFFFFFF},
  };
  for (const RopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets fresh surfaces, so no result carries over into the next case; SCOPED_TRACE
    // names the failing case.
    Surface dest(3, 2), src(3, 2);
    dest.Fill(c.dest);
    src.Fill(c.src);
    // ASSERT stops this case if the blit reports failure, before any pixel is compared.
    ASSERT_TRUE(gdi::BitBlt(dest.dc(), 0, 0, 3, 2, src.dc(), 0, 0, c.rop));
    for (gdi::COLORREF pixel : dest.Pixels()) EXPECT_EQ(pixel, c.expected);
  }
}

TEST(GdiRaster, ColourToMonochromeMarksTheSourceBackgroundColour) {
  Surface colour(4, 1), mono(4, 1, true);
  const gdi::COLORREF row[] = {0x00FF00, 0x123456, 0x00FF00, 0x000000};
  for (int x = 0; x < 4; ++x) gdi::SetPixel(colour.dc(), x, 0, row[x]);
  // The background colour is set on the source DC. Pixels equal to it become white (1) in the
  // monochrome copy and all others black: 0x00FF00 maps to 0xFFFFFF, while 0x123456 and 0x000000
  // both map to 0.
  gdi::SetBkColor(colour.dc(), 0x00FF00);
  gdi::BitBlt(mono.dc(), 0, 0, 4, 1, colour.dc(), 0, 0, gdi::SRCCOPY);
  EXPECT_EQ(mono.Pixels(), (std::vector<gdi::COLORREF>{0xFFFFFF, 0, 0xFFFFFF, 0}));
}

TEST(GdiRaster, MonochromeToColourUsesTheDestinationsBackgroundAndTextColours) {
  Surface mono(3, 1, true), colour(3, 1);
  gdi::SetPixel(mono.dc(), 1, 0, 0xFFFFFF);
  // The colours come from the destination DC: 0 bits take its text colour (0x00FF00) and 1 bits
  // take its background colour (0x0000FF), so only x = 1 turns 0x0000FF.
  gdi::SetBkColor(colour.dc(), 0x0000FF);
  gdi::SetTextColor(colour.dc(), 0x00FF00);
  gdi::BitBlt(colour.dc(), 0, 0, 3, 1, mono.dc(), 0, 0, gdi::SRCCOPY);
  EXPECT_EQ(colour.Pixels(), (std::vector<gdi::COLORREF>{0x00FF00, 0x0000FF, 0x00FF00}));
  // And the operations work on the converted source: AND keeps where 1 is white.
  gdi::SetBkColor(colour.dc(), 0xFFFFFF);
  // With a white background and black text, the source converts to white at x = 1 and black
  // elsewhere, so AND keeps 0x0000FF there and clears the other pixels to 0.
  gdi::SetTextColor(colour.dc(), 0x000000);
  gdi::BitBlt(colour.dc(), 0, 0, 3, 1, mono.dc(), 0, 0, gdi::SRCAND);
  EXPECT_EQ(colour.Pixels(), (std::vector<gdi::COLORREF>{0, 0x0000FF, 0}));
}

TEST(GdiRaster, MonochromeOperations) {
  Surface a(4, 1, true), b(4, 1, true);
  gdi::SetPixel(a.dc(), 0, 0, 0xFFFFFF);
  gdi::SetPixel(a.dc(), 1, 0, 0xFFFFFF);
  gdi::SetPixel(b.dc(), 1, 0, 0xFFFFFF);
  gdi::SetPixel(b.dc(), 2, 0, 0xFFFFFF);
  // a is {1,1,0,0} and b is {0,1,1,0}, so the AND leaves {0,1,0,0}.
  gdi::BitBlt(b.dc(), 0, 0, 4, 1, a.dc(), 0, 0, gdi::SRCAND);
  EXPECT_EQ(b.Pixels(), (std::vector<gdi::COLORREF>{0, 0xFFFFFF, 0, 0}));
  // DSTINVERT reads only the destination, so a null source DC is accepted here and b becomes
  // {1,0,1,1}.
  gdi::BitBlt(b.dc(), 0, 0, 4, 1, nullptr, 0, 0, gdi::DSTINVERT);
  EXPECT_EQ(b.Pixels(), (std::vector<gdi::COLORREF>{0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF}));
}

// Every pixel of a copy lands where a naive clip of both rectangles says.
TEST(GdiRaster, CopiesAreClippedToSourceAndDestination) {
  // Destination origin and size, then the source origin.
  struct Case {
    int x, y, w, h, sx, sy;
  };
  // The cases cover negative destination and source origins, rectangles wholly off a bitmap
  // ({-10,...} ends at x = -5), a negative width and a zero width.
  const Case cases[] = {
      {0, 0, 6, 5, 0, 0},  {-2, -1, 6, 5, 0, 0}, {3, 2, 10, 10, 0, 0},     {0, 0, 6, 5, -3, -2},
      {1, 1, 4, 4, 3, 2},  {5, 4, 9, 9, 5, 4},   {-10, 0, 5, 5, 0, 0},     {0, 0, 6, 5, 6, 0},
      {2, 0, -3, 5, 0, 0}, {0, 0, 0, 5, 0, 0},   {-1, -1, 30, 30, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " from "
                                    << c.sx << "," << c.sy);
    Surface dest(6, 5), src(6, 5);
    // Each source pixel holds the distinct value 1 + x + 16 * y, for example (4, 2) holds 37, so
    // any wrong mapping shows and no value equals the 0xABCDEF fill.
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) gdi::SetPixel(src.dc(), x, y, 1 + x + 16 * y);
    dest.Fill(0xABCDEF);
    gdi::BitBlt(dest.dc(), c.x, c.y, c.w, c.h, src.dc(), c.sx, c.sy, gdi::SRCCOPY);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) {
        // Reference model: destination (x, y) reads source (x - c.x + c.sx, y - c.y + c.sy) and is
        // written only if it lies inside both the destination rectangle and the source bitmap. For
        // {1,1,4,4,3,2}, (2, 1) reads (4, 2) = 37, while (4, 1) would read x = 6 and keeps the
        // fill. For width -3, x < -1 never holds, so nothing is written.
        const int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
        const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && sx >= 0 &&
                            sx < 6 && sy >= 0 && sy < 5;
        const gdi::COLORREF expected = inside ? 1 + sx + 16 * sy : 0xABCDEF;
        EXPECT_EQ(gdi::GetPixel(dest.dc(), x, y), expected) << "at " << x << "," << y;
      }
    }
  }
}

TEST(GdiRaster, OverlappingCopyWithinOneBitmapReadsTheOriginal) {
  // The row shifts left and right inside one bitmap; for the right shift, a plain left-to-right
  // copy would read pixels it had already overwritten.
  for (int shift : {-2, 2}) {
    Surface s(8, 1);
    for (int x = 0; x < 8; ++x) gdi::SetPixel(s.dc(), x, 0, x + 1);
    gdi::BitBlt(s.dc(), shift, 0, 8, 1, s.dc(), 0, 0, gdi::SRCCOPY);
    for (int x = 0; x < 8; ++x) {
      // Pixel x should hold the original value of pixel from, which is from + 1; where from falls
      // outside the row nothing is copied and x + 1 stays. Shift 2: x = 5 gets 4 and x = 0 keeps
      // 1.
      const int from = x - shift;
      EXPECT_EQ(gdi::GetPixel(s.dc(), x, 0),
                static_cast<gdi::COLORREF>(from >= 0 && from < 8 ? from + 1 : x + 1));
    }
  }
}

TEST(GdiRaster, StretchGivesEachSourcePixelABlock) {
  // Scale is 3 across and 6 down, so destination (7, 13) shows source (2, 2) = 34.
  Surface src(10, 10), dest(30, 60);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) gdi::SetPixel(src.dc(), x, y, x + 16 * y);
  gdi::StretchBlt(dest.dc(), 0, 0, 30, 60, src.dc(), 0, 0, 10, 10, gdi::SRCCOPY);
  // ASSERT stops at the first wrong pixel instead of reporting up to 1800 failures.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 30; ++x)
      ASSERT_EQ(gdi::GetPixel(dest.dc(), x, y), static_cast<gdi::COLORREF>(x / 3 + 16 * (y / 6)));
}

TEST(GdiRaster, StretchClipsToTheSourceAndShrinksByNearestPixel) {
  Surface src(4, 1), dest(4, 1);
  for (int x = 0; x < 4; ++x) gdi::SetPixel(src.dc(), x, 0, 10 + x);
  dest.Fill(0xFFFFFF);
  // Source rectangle half outside: the outside half is not drawn.
  gdi::StretchBlt(dest.dc(), 0, 0, 4, 1, src.dc(), 2, 0, 4, 1, gdi::SRCCOPY);
  // Source columns 2..5 of a 4-wide bitmap: only 2 and 3 exist, and they land on destination 0 and
  // 1 (12 and 13); destination 2 and 3 keep the white fill.
  EXPECT_EQ(dest.Pixels(), (std::vector<gdi::COLORREF>{12, 13, 0xFFFFFF, 0xFFFFFF}));
  // 4 pixels into 2: the pixel under each destination centre.
  gdi::StretchBlt(dest.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 4, 1, gdi::SRCCOPY);
  // At a scale of 2, destination centre 0.5 maps to source 1.0, which is 11, and centre 1.5 maps
  // to 3.0, which is 13.
  EXPECT_EQ(dest.Pixels(), (std::vector<gdi::COLORREF>{11, 13, 0xFFFFFF, 0xFFFFFF}));
  // Negative sizes draw nothing.
  EXPECT_TRUE(gdi::StretchBlt(dest.dc(), 0, 0, -2, 1, src.dc(), 0, 0, 4, 1, gdi::SRCCOPY));
  // The call with a negative width still returns true, and pixel 0 keeps the 11 from before.
  EXPECT_EQ(dest.Pixels()[0], 11u);
}

TEST(GdiRaster, NothingIsWrittenIntoTheStockBitmapOrWithoutSource) {
  gdi::HDC dc = gdi::CreateCompatibleDC();
  // The fresh DC holds no bitmap of the test's own, so the blit reports failure and the pixel
  // reads 0.
  EXPECT_FALSE(gdi::BitBlt(dc, 0, 0, 1, 1, nullptr, 0, 0, gdi::DSTINVERT));
  EXPECT_EQ(gdi::GetPixel(dc, 0, 0), 0u);
  Surface s(2, 2);
  EXPECT_FALSE(gdi::BitBlt(s.dc(), 0, 0, 2, 2, nullptr, 0, 0, gdi::SRCCOPY));
  // Nothing was selected into dc by the test, so deleting the DC is all the cleanup it needs.
  gdi::DeleteDC(dc);
}

// The sprite blit must equal the mask's AND followed by the picture's OR, for
// any mask (black, white, grey), any picture, any clipping, and after either
// of them has been drawn on since the last blit.
TEST(GdiRaster, SpriteBlitEqualsAndThenOr) {
  // A fixed seed makes the random pictures, and so any failure, repeat from run to run.
  std::mt19937 random(7);
  const int w = 37, h = 23;
  Surface mask(w, h), picture(w, h);
  // The pure pass is an exact sprite: a black mask with a coloured picture where opaque, and a
  // white mask with a black picture where transparent. The other pass adds random grey mask pixels
  // (about 1 in 7) and stray picture colours (about 1 in 11), so the fused blit must also agree
  // when the inputs are not clean.
  auto paint = [&](bool pure) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Runs of opaque and transparent, with grey and stray picture colours
        // when not pure.
        const bool opaque = ((x / 5 + y / 3) % 3) != 0;
        gdi::COLORREF m = opaque ? 0 : 0xFFFFFF;
        gdi::COLORREF p = opaque ? random() & 0xFFFFFF : 0;
        if (!pure && random() % 7 == 0) m = random() & 0xFFFFFF;
        if (!pure && random() % 11 == 0) p = random() & 0xFFFFFF;
        gdi::SetPixel(mask.dc(), x, y, m);
        gdi::SetPixel(picture.dc(), x, y, p);
      }
    }
  };
  struct Place {
    int x, y, w, h, sx, sy;
  };
  // The placements are: whole, shifted, off the top-left, a sub-rectangle read from a source
  // offset, one clipped by the destination's right and bottom edges (40 + 37 > 50), and one with a
  // negative source origin.
  const Place places[] = {{0, 0, w, h, 0, 0},   {5, 3, w, h, 0, 0},   {-4, -2, w, h, 0, 0},
                          {2, 1, 20, 10, 7, 4}, {40, 30, w, h, 0, 0}, {-3, 0, 12, h, -2, 0}};
  for (bool pure : {true, false}) {
    paint(pure);
    // Round 1 changes one mask pixel and round 2 one picture pixel between blits, so a result
    // based on the sources as they were before the change would not match the plain pair.
    for (int round = 0; round < 3; ++round) {
      if (round == 1) gdi::SetPixel(mask.dc(), 6, 4, 0);  // a pixel turns opaque
      if (round == 2) gdi::SetPixel(picture.dc(), 1, 1, 0x00FF00);
      for (const Place& p : places) {
        SCOPED_TRACE(testing::Message()
                     << "pure " << pure << " round " << round << " at " << p.x << "," << p.y);
        // The destinations are larger than the sources, so the placements clip on every side.
        Surface fused(50, 40), plain(50, 40);
        for (int y = 0; y < 40; ++y) {
          for (int x = 0; x < 50; ++x) {
            // A background that differs from pixel to pixel makes any stray or missing write show
            // in the comparison.
            const gdi::COLORREF background = (x * 5 + y * 977) & 0xFFFFFF;
            gdi::SetPixel(fused.dc(), x, y, background);
            gdi::SetPixel(plain.dc(), x, y, background);
          }
        }
        gdi::SpriteBlt(fused.dc(), p.x, p.y, p.w, p.h, mask.dc(), picture.dc(), p.sx, p.sy);
        gdi::BitBlt(plain.dc(), p.x, p.y, p.w, p.h, mask.dc(), p.sx, p.sy, gdi::SRCAND);
        gdi::BitBlt(plain.dc(), p.x, p.y, p.w, p.h, picture.dc(), p.sx, p.sy, gdi::SRCPAINT);
        ASSERT_EQ(fused.Pixels(), plain.Pixels());
      }
    }
  }
}

TEST(GdiRaster, SpriteBlitOntoItsOwnPictureFallsBackToThePlainOperations) {
  Surface mask(4, 1), picture(4, 1);
  gdi::SetPixel(mask.dc(), 0, 0, 0xFFFFFF);
  for (int x = 0; x < 4; ++x) gdi::SetPixel(picture.dc(), x, 0, 0x10 * (x + 1));
  // The destination is the picture itself. AND with the mask shifted by one turns
  // {0x10,0x20,0x30,0x40} into {0x10,0x20,0,0}, with x = 4 clipped. The OR then reads that state
  // as it stood before the OR began: x1 = 0x20|0x10, x2 = 0|0x20, x3 = 0|0. This gives
  // {0x10,0x30,0x20,0}.
  gdi::SpriteBlt(picture.dc(), 1, 0, 4, 1, mask.dc(), picture.dc(), 0, 0);
  // AND with the mask shifted by one, then OR with the picture as the AND left it.
  EXPECT_EQ(picture.Pixels(), (std::vector<gdi::COLORREF>{0x10, 0x30, 0x20, 0}));
}

}  // namespace
