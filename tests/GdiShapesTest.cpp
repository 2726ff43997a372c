// Shapes of the drawing layer, checked pixel by pixel against small pictures:
// '#' is the pen, 'o' the brush, '.' untouched.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace {

// Render maps these two colours to '#' and 'o' and the value 0 to '.', so the cases expect
// untouched pixels to read 0.
constexpr gdi::COLORREF kPen = 0x0000FF;
constexpr gdi::COLORREF kBrush = 0x00FF00;

// Render takes the bitmap's size from expected: the first row's length is the width and the row
// count is the height.
struct ShapeCase {
  const char* name;
  int penStyle;  // gdi::PS_SOLID or gdi::PS_NULL
  int penWidth;
  std::function<void(gdi::HDC)> draw;
  std::vector<std::string> expected;
};

// Builds a bitmap of the picture's size, selects the case's pen and a solid brush, runs draw, then
// turns each pixel into a character; any other colour becomes '?', so stray colours fail the
// comparison.
std::vector<std::string> Render(const ShapeCase& c) {
  const int w = static_cast<int>(c.expected[0].size());
  const int h = static_cast<int>(c.expected.size());
  gdi::HDC dc = gdi::CreateCompatibleDC();
  gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(w, h);
  gdi::HBITMAP oldBitmap = gdi::SelectBitmap(dc, bitmap);
  gdi::HPEN pen = gdi::CreatePen(static_cast<gdi::PenStyle>(c.penStyle), c.penWidth, kPen);
  gdi::HBRUSH brush = gdi::CreateSolidBrush(kBrush);
  gdi::HPEN oldPen = gdi::SelectPen(dc, pen);
  gdi::HBRUSH oldBrush = gdi::SelectBrush(dc, brush);
  c.draw(dc);
  std::vector<std::string> picture(h, std::string(w, '?'));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const gdi::COLORREF p = gdi::GetPixel(dc, x, y);
      picture[y][x] = p == kPen ? '#' : p == kBrush ? 'o' : p == 0 ? '.' : '?';
    }
  }
  // The DC's earlier objects go back in before deletion, so none of the deleted pen, brush or
  // bitmap stays selected.
  gdi::SelectPen(dc, oldPen);
  gdi::SelectBrush(dc, oldBrush);
  gdi::SelectBitmap(dc, oldBitmap);
  gdi::DeletePen(pen);
  gdi::DeleteBrush(brush);
  gdi::DeleteBitmap(bitmap);
  gdi::DeleteDC(dc);
  return picture;
}

// Returns a closure holding the end points by value, so a case table can store the drawing in a
// std::function.
auto Line(int x1, int y1, int x2, int y2) {
  return [=](gdi::HDC dc) {
    gdi::MoveTo(dc, x1, y1);
    gdi::LineTo(dc, x2, y2);
  };
}

auto Rect(int l, int t, int r, int b) {
  return [=](gdi::HDC dc) { gdi::Rectangle(dc, l, t, r, b); };
}

TEST(GdiShapes, ExactPixels) {
  // Traces: Line(0,1,5,1) fills x 0..4 and leaves the end point out. Rect(1,1,5,4) puts its border
  // on columns 1 and 4 and rows 1 and 3, with the brush at x 2..3 on row 2. A pen width of 3
  // pushes the outline one pixel outward on each side, to columns 1..8 and rows 1..7.
  const ShapeCase cases[] = {
      {"horizontal line, end point excluded",
       gdi::PS_SOLID,
       1,
       Line(0, 1, 5, 1),
       {"......", "#####.", "......"}},
      {"vertical line upwards", gdi::PS_SOLID, 1, Line(1, 3, 1, 0), {"...", ".#.", ".#.", ".#."}},
      {"diagonal", gdi::PS_SOLID, 1, Line(0, 0, 3, 3), {"#...", ".#..", "..#.", "...."}},
      {"line of a null pen", gdi::PS_NULL, 1, Line(0, 0, 3, 0), {"....", "...."}},
      {"three wide line, round ends",
       gdi::PS_SOLID,
       3,
       Line(2, 2, 5, 2),
       {"........", ".######.", ".######.", ".######.", "........"}},
      {"two wide line covers two rows, round ends",
       gdi::PS_SOLID,
       2,
       Line(2, 2, 6, 2),
       {"........", ".######.", ".######.", "........"}},
      {"rectangle, pen width 1: [left, right) x [top, bottom)",
       gdi::PS_SOLID,
       1,
       Rect(1, 1, 5, 4),
       {"......", ".####.", ".#oo#.", ".####.", "......"}},
      {"rectangle corners given backwards",
       gdi::PS_SOLID,
       1,
       Rect(5, 4, 1, 1),
       {"......", ".####.", ".#oo#.", ".####.", "......"}},
      {"rectangle, null pen: one pixel less each way",
       gdi::PS_NULL,
       1,
       Rect(1, 1, 5, 4),
       {"......", ".ooo..", ".ooo..", "......", "......"}},
      {"empty rectangle", gdi::PS_SOLID, 1, Rect(2, 1, 2, 4), {"....", "....", "....", "...."}},
      {"rectangle, pen width 3",
       gdi::PS_SOLID,
       3,
       Rect(2, 2, 8, 7),
       {"..........", ".########.", ".########.", ".########.", ".###oo###.", ".########.",
        ".########.", ".########.", ".........."}},
      {"ellipse",
       gdi::PS_SOLID,
       1,
       [](gdi::HDC dc) { gdi::Ellipse(dc, 0, 0, 7, 7); },
       {"..###..", ".#ooo#.", "#ooooo#", "#ooooo#", "#ooooo#", ".#ooo#.", "..###.."}},
      {"polygon, pixel centres on the edge stay out",
       gdi::PS_NULL,
       1,
       [](gdi::HDC dc) {
         // A pixel's centre (x+0.5, y+0.5) is inside when x + y + 1 < 6, so centres on the
         // hypotenuse, such as (5,0), stay out and row 0 gets five 'o'.
         const gdi::Point triangle[] = {{0, 0}, {6, 0}, {0, 6}};
         gdi::Polygon(dc, triangle, 3);
       },
       {"ooooo.", "oooo..", "ooo...", "oo....", "o.....", "......"}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> got = Render(c);
    EXPECT_EQ(got, c.expected);
  }
}

TEST(GdiShapes, LineToMovesTheCurrentPosition) {
  gdi::HDC dc = gdi::CreateCompatibleDC();
  // No bitmap is selected; only the current position is checked. MoveTo returns the old position,
  // so x = 7 shows that LineTo left it at its end point.
  gdi::MoveTo(dc, 1, 2);
  gdi::LineTo(dc, 7, 8);
  EXPECT_EQ(gdi::MoveTo(dc, 0, 0).x, 7);
  gdi::DeleteDC(dc);
}

TEST(GdiShapes, HugeLinesCrossTheBitmapWhereTheyShould) {
  // The first line spans 4,000,000,000 units, beyond the 32-bit int range, so these pictures catch
  // any overflow in the line arithmetic before clipping.
  const ShapeCase cases[] = {
      {"horizontal from far left to far right",
       gdi::PS_SOLID,
       1,
       Line(-2000000000, 1, 2000000000, 1),
       {"....", "####", "...."}},
      {"vertical from far below upwards",
       gdi::PS_SOLID,
       1,
       Line(2, 2000000000, 2, -5),
       {"..#.", "..#.", "..#."}},
      {"diagonal through the corner",
       gdi::PS_SOLID,
       1,
       Line(-1000000, -1000000, 1000000, 1000000),
       {"#...", ".#..", "..#."}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Render(c), c.expected);
  }
}

TEST(GdiShapes, HugeCoordinatesAreClippedWithoutTrouble) {
  // A null pen leaves only the brush, so every pixel of the 3x2 bitmap must come out as 'o'.
  const ShapeCase c{
      "huge",
      gdi::PS_NULL,
      1,
      [](gdi::HDC dc) { gdi::Rectangle(dc, -2000000000, -2000000000, 2000000000, 2000000000); },
      {"ooo", "ooo"}};
  EXPECT_EQ(Render(c), c.expected);
}

}  // namespace
