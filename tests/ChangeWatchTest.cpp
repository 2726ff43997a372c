// What a watch on a bitmap marks: every pixel each drawing operation changes,
// and not the rows it leaves alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/ChangeWatch.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/MemoryDC.h"

namespace {

constexpr std::int32_t kWidth = 200;
constexpr std::int32_t kHeight = 40;

std::vector<std::uint32_t> Pixels(gdi::HBITMAP bitmap) {
  const gdi::PixelView view = gdi::BitmapPixels(bitmap);
  const auto* data = static_cast<const std::uint32_t*>(view.data);
  return {data, data + static_cast<std::size_t>(kWidth) * kHeight};
}

// Each Row(y) is a mask with one bit per band of pixels, and x >> BandShift() picks the band. With
// 16-pixel bands, x = 150 falls in band 9, so bit 9 is tested.
bool Marked(const gdi::ChangeWatch& watch, std::int32_t x, std::int32_t y) {
  return (watch.Row(y) >> (x >> watch.BandShift()) & 1) != 0;
}

// Every pixel that differs between the two views is marked on the watch.
void ExpectChangesMarked(const std::vector<std::uint32_t>& before,
                         const std::vector<std::uint32_t>& after, const gdi::ChangeWatch& watch) {
  // Only changed pixels must be marked. A mark on an unchanged pixel is allowed, because marks
  // cover whole bands and the rows near a change.
  for (std::int32_t y = 0; y < kHeight; ++y) {
    for (std::int32_t x = 0; x < kWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
      if (before[i] != after[i]) {
        // A fatal assertion stops at the first unmarked pixel instead of reporting thousands.
        // Callers wrap this helper in ASSERT_NO_FATAL_FAILURE so that the case stops too.
        ASSERT_TRUE(Marked(watch, x, y)) << x << ", " << y;
      }
    }
  }
}

TEST(ChangeWatch, MarksWhatEachOperationChangesAndNoOtherRows) {
  gdi::MemoryDC source;
  source.Hold(gdi::OwnedBitmap(gdi::CreateCompatibleBitmap(30, 30)));
  gdi::MemoryDC mask;
  mask.Hold(gdi::OwnedBitmap(gdi::CreateCompatibleBitmap(30, 30)));
  // Red is selected as the brush and then fills all of the source, so every copy and sprite case
  // carries ink that differs from the grey view. The mask is left as it was created.
  const gdi::OwnedSelection red(source.dc(), gdi::CreateSolidBrush(0x0000FF));
  gdi::Rectangle(source.dc(), 0, 0, 30, 30);

  struct Case {
    const char* what;
    std::int32_t top, bottom;  // the rows it may reach
    void (*draw)(gdi::HDC view, gdi::HDC source, gdi::HDC mask);
  };
  const Case cases[] = {
      {"a pixel", 7, 8, [](gdi::HDC v, gdi::HDC, gdi::HDC) { gdi::SetPixel(v, 150, 7, 0xFF); }},
      {"a line", 4, 30,
       [](gdi::HDC v, gdi::HDC, gdi::HDC) {
         gdi::MoveTo(v, 10, 5);
         gdi::LineTo(v, 120, 28);
       }},
      {"a rectangle", 10, 20,
       [](gdi::HDC v, gdi::HDC, gdi::HDC) { gdi::Rectangle(v, 40, 10, 90, 20); }},
      {"an ellipse", 2, 40,
       [](gdi::HDC v, gdi::HDC, gdi::HDC) { gdi::Ellipse(v, 60, 2, 199, 45); }},
      {"a polygon", 3, 37,
       [](gdi::HDC v, gdi::HDC, gdi::HDC) {
         const gdi::Point points[] = {{5, 3}, {190, 20}, {30, 36}};
         gdi::Polygon(v, points, 3);
       }},
      {"a copy half outside", 0, 12,
       [](gdi::HDC v, gdi::HDC s, gdi::HDC) {
         // Thirty rows drawn from y = -18 reach only rows 0 to 11, so this case has a bottom of
         // 12.
         gdi::BitBlt(v, -10, -18, 30, 30, s, 0, 0, gdi::SRCCOPY);
       }},
      {"a stretched copy", 20, 40,
       [](gdi::HDC v, gdi::HDC s, gdi::HDC) {
         // Twenty-five rows starting at row 20 would reach row 44, but the view stops at row 40.
         gdi::StretchBlt(v, 100, 20, 90, 25, s, 0, 0, 30, 30, gdi::SRCCOPY);
       }},
      {"a sprite", 15, 40,
       [](gdi::HDC v, gdi::HDC s, gdi::HDC m) { gdi::SpriteBlt(v, 170, 15, 30, 30, m, s, 0, 0); }},
      {"text", 0, 40,
       [](gdi::HDC v, gdi::HDC, gdi::HDC) {
         gdi::Rect rect{20, 0, 180, 40};
         gdi::DrawText(v, "Morrowgate", rect, gdi::DT_LEFT);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gdi::MemoryDC view;
    view.Hold(gdi::OwnedBitmap(gdi::CreateCompatibleBitmap(kWidth, kHeight)));
    // Grey, so that black and white ink both show.
    const gdi::PixelView pixels = gdi::GetBitmapPixels(view.bitmap());
    // Setting every byte to 0x80 makes each pixel mid grey 0x808080. This write goes through
    // GetBitmapPixels before the watch exists.
    std::memset(pixels.data, 0x80, static_cast<std::size_t>(kWidth) * kHeight * 4);
    gdi::ChangeWatch watch;
    watch.Watch(view.bitmap());
    watch.Clear();
    const std::vector<std::uint32_t> before = Pixels(view.bitmap());
    c.draw(view.dc(), source.dc(), mask.dc());
    const std::vector<std::uint32_t> after = Pixels(view.bitmap());
    // Each case must really change something; otherwise the mark checks would pass with nothing
    // drawn.
    EXPECT_NE(before, after);
    for (std::int32_t y = 0; y < kHeight; ++y) {
      // For "a pixel" (rows 7 to 8), rows 5 through 9 may be marked and every other row must be
      // zero.
      if (y < c.top - 2 || y >= c.bottom + 2) {
        EXPECT_EQ(watch.Row(y), 0u) << "row " << y;
      }
    }
    ASSERT_NO_FATAL_FAILURE(ExpectChangesMarked(before, after, watch));
  }
}

TEST(ChangeWatch, PixelsAskedForWritingMarkAllAndReportsMarkTheirArea) {
  gdi::MemoryDC view;
  view.Hold(gdi::OwnedBitmap(gdi::CreateCompatibleBitmap(kWidth, kHeight)));
  gdi::ChangeWatch watch;
  EXPECT_FALSE(watch.Watching(view.bitmap()));
  watch.Watch(view.bitmap());
  EXPECT_TRUE(watch.Watching(view.bitmap()));
  EXPECT_EQ(watch.Row(kHeight - 1), ~std::uint64_t{0});  // what came before is not known

  watch.Clear();
  gdi::BitmapPixels(view.bitmap());
  for (std::int32_t y = 0; y < kHeight; ++y) EXPECT_EQ(watch.Row(y), 0u);
  gdi::ReportWritten(view.bitmap(), {33, 5, 64, 6});
  // The area {33, 5, 64, 6} covers x 33 to 63 on row 5 only. That is band 2 (pixels 32 to 47) and
  // band 3 (pixels 48 to 63), giving 0b1100.
  EXPECT_EQ(watch.Row(5), 0b1100u);  // bands of 16 pixels: 2 and 3
  EXPECT_EQ(watch.Row(4) | watch.Row(6), 0u);
  gdi::GetBitmapPixels(view.bitmap());
  EXPECT_EQ(watch.Row(0), ~std::uint64_t{0});

  // A run of bands as the pixels of a row, cut at its width.
  std::vector<std::pair<std::int32_t, std::int32_t>> runs;
  // Bits 1 and 2 become pixels 16 to 48 and bits 6 and 7 become 96 to 128. With a shift of 4, bit
  // 63 would start at pixel 1008, past the width of 200, so it gives no run.
  gdi::ChangeWatch::ForEachRun(
      0b1100'0110u | (std::uint64_t{1} << 63), 4, kWidth,
      [&](std::int32_t from, std::int32_t to) { runs.emplace_back(from, to); });
  EXPECT_EQ(runs, (std::vector<std::pair<std::int32_t, std::int32_t>>{{16, 48}, {96, 128}}));

  // Watching an area: writes elsewhere leave no mark.
  watch.Watch(view.bitmap(), {100, 10, 150, 20});
  watch.Clear();
  // The right and bottom edges are excluded, so this write covers columns 0 to 98 and just misses
  // column 100. The next write starts at row 21, just past the watched rows 10 to 19.
  gdi::ReportWritten(view.bitmap(), {0, 0, 99, kHeight});
  gdi::ReportWritten(view.bitmap(), {0, 21, kWidth, kHeight});
  for (std::int32_t y = 0; y < kHeight; ++y) EXPECT_EQ(watch.Row(y), 0u);
  // The area {0, 0, 101, 11} overlaps the watched area only at pixel (100, 10), so only row 10
  // gets the single band holding x = 100.
  gdi::ReportWritten(view.bitmap(), {0, 0, 101, 11});
  EXPECT_EQ(watch.Row(10), std::uint64_t{1} << (100 >> watch.BandShift()));

  gdi::HBITMAP gone = nullptr;
  {
    const gdi::OwnedBitmap bitmap(gdi::CreateCompatibleBitmap(8, 8));
    // The handle is kept after the OwnedBitmap deletes the bitmap at the end of the block.
    gone = bitmap.get();
    watch.Watch(gone);
    EXPECT_TRUE(watch.Watching(gone));
  }
  // Deleted: another bitmap made at the same address is not watched.
  EXPECT_FALSE(watch.Watching(gone));
}

TEST(ChangeWatch, ASpriteBlittedAgainMarksOnlyTheRowsItsRunsWrite) {
  // A 30 x 30 sprite, see-through but for rows 10 to 14, columns 5 to 24,
  // and rows 15 to 19, columns 5 to 28.
  gdi::MemoryDC source;
  source.Hold(gdi::OwnedBitmap(gdi::CreateCompatibleBitmap(30, 30)));
  gdi::MemoryDC mask;
  mask.Hold(gdi::OwnedBitmap(gdi::CreateCompatibleBitmap(30, 30)));
  // Both pixel writes go through GetBitmapPixels. The picture is red where it is opaque and black
  // elsewhere. The mask is black where the sprite is opaque and white elsewhere.
  auto* const picture = static_cast<std::uint32_t*>(gdi::GetBitmapPixels(source.bitmap()).data);
  auto* const cutout = static_cast<std::uint32_t*>(gdi::GetBitmapPixels(mask.bitmap()).data);
  for (std::int32_t y = 0; y < 30; ++y) {
    for (std::int32_t x = 0; x < 30; ++x) {
      const bool opaque = y >= 10 && y < 20 && x >= 5 && x < (y < 15 ? 25 : 29);
      picture[y * 30 + x] = opaque ? 0x0000FFu : 0u;
      cutout[y * 30 + x] = opaque ? 0u : 0xFFFFFFu;
    }
  }

  gdi::MemoryDC view;
  view.Hold(gdi::OwnedBitmap(gdi::CreateCompatibleBitmap(kWidth, kHeight)));
  gdi::ChangeWatch watch;
  watch.Watch(view.bitmap());
  // The first blits find the sprite unchanged and its runs; later ones use them.
  for (int blit = 0; blit < 3; ++blit) {
    SCOPED_TRACE(blit);
    const gdi::PixelView pixels = gdi::GetBitmapPixels(view.bitmap());
    std::memset(pixels.data, 0x80, static_cast<std::size_t>(kWidth) * kHeight * 4);
    watch.Clear();
    const std::vector<std::uint32_t> before = Pixels(view.bitmap());
    // Drawn at y = 5, the opaque sprite rows 10 to 19 land on view rows 15 to 24, and columns 5 to
    // 28 land on 105 to 128.
    gdi::SpriteBlt(view.dc(), 100, 5, 30, 30, mask.dc(), source.dc(), 0, 0);
    ASSERT_NO_FATAL_FAILURE(ExpectChangesMarked(before, Pixels(view.bitmap()), watch));
    // Only the third blit, which reuses the runs found earlier, must leave rows outside 15 to 24
    // untouched. The first two blits need only mark every change.
    for (std::int32_t y = 0; y < kHeight && blit == 2; ++y) {
      if (y < 15 || y >= 25) {
        EXPECT_EQ(watch.Row(y), 0u) << "row " << y;
      }
    }
  }
}

}  // namespace
