// Objects of the drawing layer: defaults, selection, deletion rules, the live
// count and the size limits of bitmaps.

#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"

namespace {

// Exercises the gdi drawing layer's object rules through its free functions. It covers a new
// device context's defaults, Select calls that hand back the object they replace, and deletion
// that fails while an object is still selected. Most tests sample LiveObjectCount first and check
// that it returns to that value. Stock objects stay outside that count, and bitmap creation
// refuses zero, negative and oversized sides.
TEST(GdiObjects, NewDeviceContextDefaults) {
  gdi::HDC dc = gdi::CreateCompatibleDC();
  EXPECT_EQ(gdi::GetBkColor(dc), 0xFFFFFFu);
  EXPECT_EQ(gdi::GetBkMode(dc), gdi::OPAQUE);
  EXPECT_EQ(gdi::GetTextColor(dc), 0u);
  EXPECT_EQ(gdi::GetBitmapSize(gdi::GetSelectedBitmap(dc)).cx, 1);
  // MoveTo returns the previous position: a new DC starts at (0, 0), and the second call gets back
  // the (4, 5) set by the first.
  const gdi::Point position = gdi::MoveTo(dc, 4, 5);
  EXPECT_EQ(position.x, 0);
  EXPECT_EQ(gdi::MoveTo(dc, 0, 0).y, 5);
  gdi::DeleteDC(dc);
}

TEST(GdiObjects, SelectingReturnsTheReplacedObjectAndTheCountBalances) {
  const auto before = gdi::LiveObjectCount();
  gdi::HDC dc = gdi::CreateCompatibleDC();
  gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(4, 4);
  gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 2, 0xFF);
  gdi::HBRUSH brush = gdi::CreateSolidBrush(0xFF00);
  gdi::HFONT font = gdi::CreateFontIndirect({});
  // Each of the five creations adds one to the count, the DC included.
  EXPECT_EQ(gdi::LiveObjectCount(), before + 5);

  gdi::HBITMAP oldBitmap = gdi::SelectBitmap(dc, bitmap);
  gdi::HPEN oldPen = gdi::SelectPen(dc, pen);
  gdi::HBRUSH oldBrush = gdi::SelectBrush(dc, brush);
  gdi::HFONT oldFont = gdi::SelectFont(dc, font);
  // Selecting the saved originals back returns the test's objects and leaves them unselected, so
  // the deletes below succeed and the count returns to before.
  EXPECT_EQ(gdi::SelectBitmap(dc, oldBitmap), bitmap);
  EXPECT_EQ(gdi::SelectPen(dc, oldPen), pen);
  EXPECT_EQ(gdi::SelectBrush(dc, oldBrush), brush);
  EXPECT_EQ(gdi::SelectFont(dc, oldFont), font);

  EXPECT_TRUE(gdi::DeleteBitmap(bitmap));
  EXPECT_TRUE(gdi::DeletePen(pen));
  EXPECT_TRUE(gdi::DeleteBrush(brush));
  EXPECT_TRUE(gdi::DeleteFont(font));
  EXPECT_TRUE(gdi::DeleteDC(dc));
  EXPECT_EQ(gdi::LiveObjectCount(), before);
}

TEST(GdiObjects, AnObjectStillSelectedIsNotDeleted) {
  const auto before = gdi::LiveObjectCount();
  gdi::HDC dc = gdi::CreateCompatibleDC();
  gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(2, 2);
  gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, 0);
  gdi::HBITMAP oldBitmap = gdi::SelectBitmap(dc, bitmap);
  gdi::HPEN oldPen = gdi::SelectPen(dc, pen);
  // Deletion reports false and leaves the object alive while a DC still selects it.
  EXPECT_FALSE(gdi::DeleteBitmap(bitmap));
  EXPECT_FALSE(gdi::DeletePen(pen));
  // A bitmap lives in one device context at a time.
  gdi::HDC other = gdi::CreateCompatibleDC();
  EXPECT_EQ(gdi::SelectBitmap(other, bitmap), nullptr);
  gdi::DeleteDC(other);
  // Only after the originals are back can the bitmap and pen be deleted.
  gdi::SelectBitmap(dc, oldBitmap);
  gdi::SelectPen(dc, oldPen);
  EXPECT_TRUE(gdi::DeleteBitmap(bitmap));
  EXPECT_TRUE(gdi::DeletePen(pen));
  gdi::DeleteDC(dc);
  EXPECT_EQ(gdi::LiveObjectCount(), before);
}

TEST(GdiObjects, StockObjectsAreNotCountedAndSurviveDeletion) {
  const auto before = gdi::LiveObjectCount();
  gdi::HFONT fixed = gdi::GetStockFixedFont();
  // Deleting a stock font reports success, yet the count does not move and the font still
  // describes itself afterwards.
  EXPECT_TRUE(gdi::DeleteFont(fixed));
  EXPECT_EQ(gdi::LiveObjectCount(), before);
  EXPECT_FALSE(gdi::GetFontDescription(fixed).faceName.empty());
}

TEST(GdiObjects, BitmapsOfImpossibleSizesAreRefused) {
  const auto before = gdi::LiveObjectCount();
  struct Case {
    std::int32_t w, h;
  };
  // Zero or negative sides, and pixel counts of 10^10 or 2^30, are refused by both kinds of bitmap
  // and leave the count unchanged.
  const Case refused[] = {{0, 10}, {10, 0}, {-1, 5}, {100000, 100000}, {1, 1 << 30}};
  for (const Case& c : refused) {
    EXPECT_EQ(gdi::CreateCompatibleBitmap(c.w, c.h), nullptr) << c.w << " x " << c.h;
    EXPECT_EQ(gdi::CreateMonochromeBitmap(c.w, c.h), nullptr) << c.w << " x " << c.h;
  }
  EXPECT_EQ(gdi::LiveObjectCount(), before);
  // A player's big picture still fits.
  gdi::HBITMAP big = gdi::CreateCompatibleBitmap(2000, 2000);
  ASSERT_NE(big, nullptr);
  gdi::DeleteBitmap(big);
}

TEST(GdiObjects, PixelsOutsideABitmapAreInvalid) {
  gdi::HDC dc = gdi::CreateCompatibleDC();
  gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(3, 2);
  gdi::HBITMAP old = gdi::SelectBitmap(dc, bitmap);
  // SetPixel returns the colour it stored, keeping only the low three bytes, so 0x7F123456 is
  // stored as 0x123456.
  EXPECT_EQ(gdi::SetPixel(dc, 2, 1, 0x7F123456), 0x123456u);  // the top byte is not a colour
  EXPECT_EQ(gdi::GetPixel(dc, 2, 1), 0x123456u);
  // The bitmap is 3 × 2, so valid x is 0 to 2 and y is 0 to 1; each pair steps one past an edge.
  for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) {
    EXPECT_EQ(gdi::GetPixel(dc, x, y), gdi::kInvalidColour);
    EXPECT_EQ(gdi::SetPixel(dc, x, y, 0), gdi::kInvalidColour);
  }
  EXPECT_EQ(gdi::GetPixel(nullptr, 0, 0), gdi::kInvalidColour);
  gdi::SelectBitmap(dc, old);
  gdi::DeleteBitmap(bitmap);
  gdi::DeleteDC(dc);
}

}  // namespace
