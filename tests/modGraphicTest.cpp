// Drawing helpers and colour conversion.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/FormFont.h"
#include "platform/gdi/Gdi.h"
#include "toolkit/graphics/modGraphic.h"

namespace {

// One RGB input and the HSV result expected for it. All three HSV values run from 0 to 1.
struct HsvCase {
  double r, g, b;
  double hue, saturation, value;
};

// Value is the largest channel over 255, for example 128 / 255 = 0.501961. In the last case green
// is the largest (190) and the smallest is 57, so the spread is 133. Saturation is then 133 / 190
// = 0.7. Hue is (2 + (57 - 148) / 133) / 6 = 0.219298.
TEST(modGraphic, RGBToHSV) {
  const HsvCase cases[] = {
      {255, 0, 0, 0, 1, 1},
      {0, 255, 0, 1.0 / 3, 1, 1},
      {0, 0, 255, 2.0 / 3, 1, 1},
      {255, 0, 255, 0.833333, 1, 1},  // red wins the tie, -1/6 wraps
      {255, 255, 0, 1.0 / 6, 1, 1},   // red wins the tie with green
      {128, 128, 128, 0, 0, 0.501961},
      {0, 0, 0, 0, 0, 0},
      {300, -5, 0, 0, 1, 1},  // clamped to (255, 0, 0)
      {166, 0, 0, 0, 1, 0.650980},
      {165, 0, 0, 0, 1, 0.647059},
      {148, 190, 57, 0.219298, 0.7, 0.745098},
  };
  for (const HsvCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
    // Starting from -9 makes any output the function leaves unset fail the check.
    double h = -9, s = -9, v = -9;
    RGBToHSV(c.r, c.g, c.b, h, s, v);
    EXPECT_NEAR(h, c.hue, 1e-6);
    EXPECT_NEAR(s, c.saturation, 1e-6);
    EXPECT_NEAR(v, c.value, 1e-6);
  }
  // 165 / 255 = 0.647 and 166 / 255 = 0.651, so 0.65 falls exactly between these two reds.
  double h, s, v;
  RGBToHSV(166, 0, 0, h, s, v);
  EXPECT_GE(v, 0.65);
  RGBToHSV(165, 0, 0, h, s, v);
  EXPECT_LT(v, 0.65);
}

// Red is the low byte, green the next and blue the third: r + 256 g + 65536 b. -2 is 0xFFFFFFFE in
// 32 bits, which splits as 254, 255, 255.
TEST(modGraphic, ColorToRGB) {
  struct Case {
    std::int32_t colour;
    double r, g, b;
  };
  const Case cases[] = {
      {148 + 256 * 190 + 65536 * 57, 148, 190, 57},
      {0, 0, 0, 0},
      {0xFFFFFF, 255, 255, 255},
      {-2, 254, 255, 255},  // negative colours split by the same masks
  };
  for (const Case& c : cases) {
    double r = -1, g = -1, b = -1;
    ColorToRGB(c.colour, r, g, b);
    EXPECT_EQ(r, c.r) << c.colour;
    EXPECT_EQ(g, c.g) << c.colour;
    EXPECT_EQ(b, c.b) << c.colour;
  }
}

// A white device context to draw on, released with the test.
class modGraphicDrawTest : public ::testing::Test {
 protected:
  static constexpr int kW = 420, kH = 80;
  void SetUp() override {
    // Whatever GDI objects the form font makes on first use are in both baseline counts, so they
    // are not reported as a leak.
    platform::FormFont::Instance();
    live_ = gdi::LiveObjectCount();
    dc_ = gdi::CreateCompatibleDC();
    bitmap_ = gdi::CreateCompatibleBitmap(kW, kH);
    old_ = gdi::SelectBitmap(dc_, bitmap_);
    FillRectangleDC(dc_, 0, 0, kW, kH, 0xFFFFFF);
    // The count after setup is the one each drawing call must leave unchanged.
    drawLive_ = gdi::LiveObjectCount();
  }
  void TearDown() override {
    EXPECT_EQ(gdi::LiveObjectCount(), drawLive_) << "a drawing procedure leaked";
    // The original bitmap is selected back first, so the test's bitmap is no longer selected when
    // it is deleted.
    gdi::SelectBitmap(dc_, old_);
    gdi::DeleteBitmap(bitmap_);
    gdi::DeleteDC(dc_);
    EXPECT_EQ(gdi::LiveObjectCount(), live_);
  }
  // Pixels that are not white, as a rectangle [left, right) x [top, bottom).
  struct Box {
    // The sentinels make any inked pixel shrink left and top and grow right and bottom. With no
    // ink, count stays 0 and the edges are meaningless.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN, count = 0;
  };
  // Scans every pixel of the kW x kH bitmap and collects the pixels that are not white.
  Box Ink() const {
    Box box;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (gdi::GetPixel(dc_, x, y) != 0xFFFFFF) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
          ++box.count;
        }
    return box;
  }
  gdi::HDC dc_ = nullptr;
  gdi::HBITMAP bitmap_ = nullptr;
  gdi::HBITMAP old_ = nullptr;
  std::int64_t live_ = 0, drawLive_ = 0;
};

// The fill covers [x1, x2) x [y1, y2). For example, (0, 0) to (3, 6) inks 3 * 6 = 18 pixels.
// Corners off the bitmap are clipped: (-2, -2) to (1, 1) leaves only pixel (0, 0).
TEST_F(modGraphicDrawTest, FillRectangleFillsExactlyUpToTheSecondCorner) {
  struct Case {
    int x1, y1, x2, y2;
    int left, top, right, bottom, count;
  };
  const Case cases[] = {
      {0, 0, 3, 6, 0, 0, 3, 6, 18},
      {10, 20, 13, 26, 10, 20, 13, 26, 18},
      {5, 5, 5, 9, 0, 0, 0, 0, 0},  // x2 equal to x1: nothing
      {-2, -2, 1, 1, 0, 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    // Whitens the whole bitmap again so each case starts from clean paper.
    FillRectangleDC(dc_, 0, 0, kW, kH, 0xFFFFFF);
    FillRectangleDC(dc_, c.x1, c.y1, c.x2, c.y2, 0x0000FF);
    const Box box = Ink();
    EXPECT_EQ(box.count, c.count);
    if (c.count == 0) continue;
    EXPECT_EQ(box.left, c.left);
    EXPECT_EQ(box.top, c.top);
    EXPECT_EQ(box.right, c.right);
    EXPECT_EQ(box.bottom, c.bottom);
    // The ink count equal to the box's area shows the rectangle is solid, with no holes.
    EXPECT_EQ(box.count, (c.right - c.left) * (c.bottom - c.top));
  }
}

TEST_F(modGraphicDrawTest, DrawLineLeavesTheEndPoint) {
  // A line from x 0 to x 10 inks x 0 through 9: 10 pixels, ending just short of the second point.
  DrawLineDC(dc_, 0, 0, 10, 0, 0x00FF00, 1);
  const Box box = Ink();
  EXPECT_EQ(box.count, 10);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(gdi::GetPixel(dc_, 9, 0), 0x00FF00u);
}

TEST_F(modGraphicDrawTest, HeadsUpCaptionLandsInItsBox) {
  // As the game screen draws it: right-aligned in 400 x 25 from (10, 20).
  DrawTextDC(dc_, "Monsters left: 12", "Arial", 30.0, true, false, 10, 20, 400, 25, 0x00FFFF, 2, 0,
             0, 0, 0, 0, false);
  const Box box = Ink();
  ASSERT_GT(box.count, 100);
  EXPECT_GE(box.left, 10);
  EXPECT_LE(box.right, 410);
  // Left-aligned text this short would end far from x 400, so ink past 400 shows the right
  // alignment took effect.
  EXPECT_GT(box.right, 400);  // right-aligned: the ink reaches near the right edge
  EXPECT_GE(box.top, 20);
  EXPECT_LE(box.bottom, 20 + 45);  // a 30-point line may run past the 25-pixel box
  EXPECT_EQ(gdi::GetTextColor(dc_), 0x00FFFFu);
  EXPECT_EQ(gdi::GetBkMode(dc_), gdi::OPAQUE);  // restored
}

TEST_F(modGraphicDrawTest, ClipKeepsTheTextInsideTheBox) {
  // With the last argument true, ink is held to the 60 x 10 box at (100, 20), even though a
  // 30-point line is taller than 10.
  DrawTextDC(dc_, "Morrowgate", "Arial", 30.0, true, false, 100, 20, 60, 10, 0, 0, 0, 0, 0, 0, 0,
             true);
  const Box box = Ink();
  ASSERT_GT(box.count, 0);
  EXPECT_GE(box.left, 100);
  EXPECT_LE(box.right, 160);
  EXPECT_GE(box.top, 20);
  EXPECT_LE(box.bottom, 30);
}

TEST(modGraphic, GetLogFontReadsTheFormsFontWithoutChangingIt) {
  platform::FormFont& form = platform::FormFont::Instance();
  form.Set("Arial", 30, true, false);
  gdi::LogFont font;
  GetLogFont(form, font);
  EXPECT_EQ(font.faceName, "Arial");
  // 700 is the weight of the bold the font was set with.
  EXPECT_EQ(font.weight, 700);
  // 30 points at 96 dots per inch is 30 * 96 / 72 = 40 pixels. The negative sign gives the size as
  // a character height.
  EXPECT_EQ(font.height, -40);  // 30 points at 96 dots per inch
  EXPECT_EQ(font.escapement, 0);
  gdi::LogFont again;
  // A second read returns the same face, so reading did not change the form's font.
  GetLogFont(form, again);
  EXPECT_EQ(again.faceName, "Arial");
}

}  // namespace
