// A kept fill fills again only what was drawn over since, and leaves the
// view untouched, and unmarked, while nothing was.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/ChangeWatch.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/MemoryDC.h"
#include "toolkit/graphics/KeptFill.h"
#include "toolkit/graphics/modGraphic.h"

namespace {

constexpr std::int32_t kWidth = 120;
constexpr std::int32_t kHeight = 50;
constexpr std::int32_t kGround = 0x336699;

std::uint32_t At(gdi::HBITMAP bitmap, std::int32_t x, std::int32_t y) {
  const gdi::PixelView view = gdi::BitmapPixels(bitmap);
  return static_cast<const std::uint32_t*>(view.data)[y * kWidth + x];
}

bool AnyMarked(const gdi::ChangeWatch& watch) {
  for (std::int32_t y = 0; y < kHeight; ++y) {
    if (watch.Row(y) != 0) return true;
  }
  return false;
}

TEST(KeptFill, FillsAgainOnlyWhatWasDrawnOver) {
  gdi::MemoryDC view;
  view.Hold(gdi::OwnedBitmap(gdi::CreateCompatibleBitmap(kWidth, kHeight)));
  gdi::ChangeWatch shown;  // as the presenter watches the view
  shown.Watch(view.bitmap());
  KeptFill ground;

  ground.Fill(view.dc(), 0, 30, 60, kHeight, kGround);
  EXPECT_EQ(At(view.bitmap(), 0, 30), static_cast<std::uint32_t>(kGround));
  EXPECT_EQ(At(view.bitmap(), 0, 29), 0u);

  // Nothing drawn over it: nothing written.
  shown.Clear();
  ground.Fill(view.dc(), 0, 30, 60, kHeight, kGround);
  EXPECT_FALSE(AnyMarked(shown));

  // Drawn over: only the ink is filled again.
  FillRectangleDC(view.dc(), 50, 40, 53, 42, 0xFFFFFF);
  shown.Clear();
  ground.Fill(view.dc(), 0, 30, 60, kHeight, kGround);
  EXPECT_EQ(At(view.bitmap(), 51, 41), static_cast<std::uint32_t>(kGround));
  EXPECT_TRUE(AnyMarked(shown));

  // Drawn beside it, in the same band of columns: nothing to fill again.
  FillRectangleDC(view.dc(), 60, 30, 64, kHeight, 0xFFFFFF);
  shown.Clear();
  ground.Fill(view.dc(), 0, 30, 60, kHeight, kGround);
  EXPECT_FALSE(AnyMarked(shown));
  EXPECT_EQ(At(view.bitmap(), 60, 35), 0xFFFFFFu);

  // Another place or colour, or another view, is filled whole.
  ground.Fill(view.dc(), 0, 25, kWidth, kHeight, 0x00FF00);
  EXPECT_EQ(At(view.bitmap(), 119, 25), 0x00FF00u);
  EXPECT_EQ(At(view.bitmap(), 119, 49), 0x00FF00u);
  gdi::MemoryDC other;
  other.Hold(gdi::OwnedBitmap(gdi::CreateCompatibleBitmap(kWidth, kHeight)));
  ground.Fill(other.dc(), 0, 25, kWidth, kHeight, 0x00FF00);
  EXPECT_EQ(At(other.bitmap(), 7, 33), 0x00FF00u);
}

}  // namespace
