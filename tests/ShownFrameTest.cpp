/*
 * Tests ShownFrame. After Keep of one frame, Update against the next frame reports the changed
 * rectangles through Changed and each changed row span through its callback. A second Update with
 * the same frame reports nothing, so Update makes the new frame the one shown. Comparable guards
 * the comparison, needing a kept frame of the same size, and Forget clears what was kept.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/sdl/ShownFrame.h"

namespace {

using platform::ShownFrame;

constexpr std::int32_t kWidth = 70;
constexpr std::int32_t kHeight = 40;
constexpr std::int32_t kStride = kWidth + 3;  // rows padded, as a bitmap's may be

struct Frame {
  std::vector<std::uint32_t> pixels =
      std::vector<std::uint32_t>(static_cast<std::size_t>(kStride) * kHeight, 0x00405060);
  std::uint32_t& At(std::int32_t x, std::int32_t y) {
    return pixels[static_cast<std::size_t>(y) * kStride + static_cast<std::size_t>(x)];
  }
  // The row pitch is given in bytes, four for each 32-bit pixel, and it includes the three padding
  // pixels.
  gdi::PixelView View() { return {pixels.data(), kWidth, kHeight, kStride * 4, false}; }
};

TEST(ShownFrameTest, HandsOverOneRectangleForEachBandWithAChange) {
  struct Point {
    std::int32_t x, y;
  };
  struct Case {
    const char* what;
    std::vector<Point> changed;
    std::vector<ShownFrame::Rect> rects;
  };
  // The cases put band edges at rows 16 and 32, so the 40-row frame ends in a band of 8 rows.
  // Within a band, the rectangle (x, y, width, height) bounds every change: pixels (40, 3) and (5,
  // 10) give columns 5 to 40 and rows 3 to 10, which is 36 by 8.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one pixel", {{9, 5}}, {{9, 5, 1, 1}}},
      {"the corners of a band", {{0, 16}, {69, 31}}, {{0, 16, 70, 16}}},
      {"two rows of one band", {{40, 3}, {5, 10}}, {{5, 3, 36, 8}}},
      {"two bands", {{2, 15}, {3, 16}}, {{2, 15, 1, 1}, {3, 16, 1, 1}}},
      {"the last short band", {{69, 39}}, {{69, 39, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame before;
    ShownFrame shown;
    shown.Keep(before.View());
    // after starts as a copy of before, so only the listed pixels differ.
    Frame after = before;
    for (const Point& p : c.changed) after.At(p.x, p.y) = 0x00FFFFFF;
    ASSERT_TRUE(shown.Comparable(kWidth, kHeight));
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> copies;
    shown.Update(after.View(), nullptr, [&](std::int32_t y, std::int32_t from, std::int32_t to) {
      copies.emplace_back(y, from, to);
    });
    EXPECT_EQ(shown.Changed(), c.rects);
    // Each changed pixel is copied, each row once.
    EXPECT_LE(copies.size(), c.changed.size());
    for (const Point& p : c.changed) {
      bool copied = false;
      for (const auto& [y, from, to] : copies)
        copied = copied || (y == p.y && from <= p.x && p.x < to);
      EXPECT_TRUE(copied) << p.x << ", " << p.y;
    }
    // What was handed over is now the frame shown.
    shown.Update(after.View(), nullptr, [](std::int32_t, std::int32_t, std::int32_t) { FAIL(); });
    EXPECT_TRUE(shown.Changed().empty());
  }
}

TEST(ShownFrameTest, AForgottenOrResizedFrameIsNotCompared) {
  Frame frame;
  ShownFrame shown;
  EXPECT_FALSE(shown.Comparable(kWidth, kHeight));
  shown.Keep(frame.View());
  EXPECT_TRUE(shown.Comparable(kWidth, kHeight));
  EXPECT_FALSE(shown.Comparable(kWidth + 1, kHeight));
  EXPECT_FALSE(shown.Comparable(kWidth, kHeight - 1));
  shown.Forget();
  EXPECT_FALSE(shown.Comparable(kWidth, kHeight));
  shown.Keep({nullptr, kWidth, kHeight, kStride * 4, false});
  EXPECT_FALSE(shown.Comparable(kWidth, kHeight));
}

}  // namespace
