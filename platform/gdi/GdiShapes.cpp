// Pixels, lines, rectangles, ellipses and polygons.
//
// Pixel centres decide: a shape covers the pixel (x, y) when the point
// (x + 0.5, y + 0.5) lies inside it. Thin lines are Bresenham lines without
// their end point; lines of a wider pen cover every pixel whose centre lies
// within half the pen width of the segment (round ends).
// Why: docs/BEHAVIOUR.md#gdi-shape-rules

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelFill.h"

namespace gdi {

namespace {

constexpr std::uint32_t kRgb = 0x00FFFFFF;
// Lines longer than this are walked only where they cross the bitmap.
constexpr std::int64_t kLongLine = 1 << 16;

// A colour drawn into a monochrome bitmap becomes the nearer of black and white.
std::uint8_t MonoOf(COLORREF colour) {
  const int sum = static_cast<int>(colour & 0xFF) + static_cast<int>((colour >> 8) & 0xFF) +
                  static_cast<int>((colour >> 16) & 0xFF);
  return sum >= 3 * 128 ? 1 : 0;
}

// Paints [x0, x1) of row y, clipped to the bitmap.
void Span(Bitmap& bitmap, std::int64_t y, std::int64_t x0, std::int64_t x1, COLORREF colour) {
  if (y < 0 || y >= bitmap.height) return;
  x0 = std::max<std::int64_t>(x0, 0);
  x1 = std::min<std::int64_t>(x1, bitmap.width);
  if (x0 >= x1) return;
  const std::size_t row = static_cast<std::size_t>(y) * bitmap.width;
  if (bitmap.monochrome) {
    std::fill(bitmap.mono.begin() + row + x0, bitmap.mono.begin() + row + x1, MonoOf(colour));
  } else {
    FillPixels(bitmap.colour.data() + row + static_cast<std::size_t>(x0),
               static_cast<std::size_t>(x1 - x0), colour & kRgb);
  }
}

void Plot(Bitmap& bitmap, std::int64_t x, std::int64_t y, COLORREF colour) {
  Span(bitmap, y, x, x + 1, colour);
}

void FillBox(Bitmap& bitmap, std::int64_t left, std::int64_t top, std::int64_t right,
             std::int64_t bottom, COLORREF colour) {
  top = std::max<std::int64_t>(top, 0);
  bottom = std::min<std::int64_t>(bottom, bitmap.height);
  for (std::int64_t y = top; y < bottom; ++y) Span(bitmap, y, left, right, colour);
}

bool Visible(const Pen* pen) {
  return pen != nullptr && pen->style != PS_NULL;
}

// [left, right) x [top, bottom) as an area written.
Rect Box(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  const auto clamp = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  };
  return {clamp(left), clamp(top), clamp(right), clamp(bottom)};
}

// What a shape inside [left, right] x [top, bottom] may paint with a pen this
// wide, with a pixel to spare, as the area written.
Rect Reach(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
           std::int64_t pen) {
  return Box(left - pen - 1, top - pen - 1, right + pen + 1, bottom + pen + 1);
}

std::int64_t PenReach(const Pen* pen) {
  return Visible(pen) ? pen->width : 0;
}

// Bresenham from (x0, y0) towards (x1, y1), the end point not painted.
void ThinLine(Bitmap& bitmap, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              COLORREF colour) {
  const std::int64_t dx = std::llabs(x1 - x0);
  const std::int64_t dy = -std::llabs(y1 - y0);
  const std::int64_t stepX = x0 < x1 ? 1 : -1;
  const std::int64_t stepY = y0 < y1 ? 1 : -1;
  std::int64_t error = dx + dy;
  const std::int64_t limit = std::max<std::int64_t>(dx, -dy);
  if (limit <= kLongLine) {
    for (std::int64_t n = 0; n < limit; ++n) {
      Plot(bitmap, x0, y0, colour);
      const std::int64_t twice = 2 * error;
      if (twice >= dy) error += dy, x0 += stepX;
      if (twice <= dx) error += dx, y0 += stepY;
    }
    return;
  }
  // A line far longer than any bitmap: only the steps whose major coordinate
  // lies on the bitmap are walked, the minor one computed by rounding.
  const bool xMajor = dx >= -dy;
  const std::int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
  const std::int64_t majorStep = xMajor ? stepX : stepY, minorStep = xMajor ? stepY : stepX;
  const std::int64_t minorLength = xMajor ? -dy : dx;
  const std::int64_t size = xMajor ? bitmap.width : bitmap.height;
  // Steps n in [0, limit) with 0 <= major0 + n * majorStep < size.
  std::int64_t first = majorStep > 0 ? -major0 : major0 - (size - 1);
  std::int64_t last = majorStep > 0 ? size - 1 - major0 : major0;
  first = std::max<std::int64_t>(first, 0);
  last = std::min<std::int64_t>(last, limit - 1);
  for (std::int64_t n = first; n <= last; ++n) {
    const auto minor = static_cast<std::int64_t>(std::floor(
        static_cast<double>(n) * static_cast<double>(minorLength) / static_cast<double>(limit) +
        0.5));
    const std::int64_t major = major0 + n * majorStep;
    const std::int64_t other = minor0 + minor * minorStep;
    Plot(bitmap, xMajor ? major : other, xMajor ? other : major, colour);
  }
}

// A pen of width w: every pixel whose centre lies within w / 2 of the segment.
// Odd widths centre the segment on pixel centres, even ones on pixel corners,
// so a width covers exactly that many rows or columns.
void WideLine(Bitmap& bitmap, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              std::int32_t width, COLORREF colour) {
  const double shift = width % 2 == 1 ? 0.5 : 0.0;
  const double ax = x0 + shift, ay = y0 + shift, bx = x1 + shift, by = y1 + shift;
  const double r = width / 2.0;
  const double r2 = r * r + 1e-9;
  const double vx = bx - ax, vy = by - ay;
  const double length2 = vx * vx + vy * vy;
  const std::int64_t top =
      std::max<std::int64_t>(static_cast<std::int64_t>(std::floor(std::min(ay, by) - r)), 0);
  const std::int64_t bottom = std::min<std::int64_t>(
      static_cast<std::int64_t>(std::ceil(std::max(ay, by) + r)), bitmap.height - 1);
  const std::int64_t left = static_cast<std::int64_t>(std::floor(std::min(ax, bx) - r));
  const std::int64_t right = static_cast<std::int64_t>(std::ceil(std::max(ax, bx) + r));
  for (std::int64_t y = top; y <= bottom; ++y) {
    std::int64_t runStart = -1;
    for (std::int64_t x = std::max<std::int64_t>(left, 0);
         x <= std::min<std::int64_t>(right, bitmap.width - 1); ++x) {
      const double px = x + 0.5 - ax, py = y + 0.5 - ay;
      double t = length2 > 0 ? (px * vx + py * vy) / length2 : 0.0;
      t = std::clamp(t, 0.0, 1.0);
      const double ex = px - t * vx, ey = py - t * vy;
      const bool inside = ex * ex + ey * ey <= r2;
      if (inside && runStart < 0) runStart = x;
      if (!inside && runStart >= 0) {
        Span(bitmap, y, runStart, x, colour);
        runStart = -1;
      }
    }
    if (runStart >= 0)
      Span(bitmap, y, runStart, std::min<std::int64_t>(right, bitmap.width - 1) + 1, colour);
  }
}

void Segment(Bitmap& bitmap, const Pen& pen, std::int64_t x0, std::int64_t y0, std::int64_t x1,
             std::int64_t y1) {
  if (pen.width <= 1) {
    ThinLine(bitmap, x0, y0, x1, y1, pen.colour);
  } else {
    WideLine(bitmap, x0, y0, x1, y1, pen.width, pen.colour);
  }
  // Marked a piece at a time along the line, so that a long slanted line
  // marks a strip around itself rather than its whole box.
  const std::int64_t length = std::max(std::llabs(x1 - x0), std::llabs(y1 - y0));
  const std::int64_t pieces = std::clamp<std::int64_t>(length / 32, 1, 256);
  for (std::int64_t i = 0; i < pieces; ++i) {
    const std::int64_t ax = x0 + (x1 - x0) * i / pieces;
    const std::int64_t ay = y0 + (y1 - y0) * i / pieces;
    const std::int64_t bx = x0 + (x1 - x0) * (i + 1) / pieces;
    const std::int64_t by = y0 + (y1 - y0) * (i + 1) / pieces;
    MarkWritten(&bitmap, Reach(std::min(ax, bx), std::min(ay, by), std::max(ax, bx),
                               std::max(ay, by), pen.width));
  }
}

void Normalise(std::int32_t& a, std::int32_t& b) {
  if (a > b) std::swap(a, b);
}

// The inclusive pixel span [x0, x1] of an ellipse's row, by pixel centres.
bool EllipseRow(double cx, double cy, double rx, double ry, std::int64_t y, std::int64_t& x0,
                std::int64_t& x1) {
  if (rx <= 0 || ry <= 0) return false;
  const double dy = (y + 0.5 - cy) / ry;
  if (dy * dy > 1.0) return false;
  const double half = rx * std::sqrt(1.0 - dy * dy);
  x0 = static_cast<std::int64_t>(std::ceil(cx - half - 0.5));
  x1 = static_cast<std::int64_t>(std::floor(cx + half - 0.5));
  return x0 <= x1;
}

thread_local std::vector<double> tCrossings;

}  // namespace

COLORREF GetPixel(HDC dc, std::int32_t x, std::int32_t y) {
  if (dc == nullptr || dc->bitmap == nullptr) return kInvalidColour;
  const Bitmap& bitmap = *dc->bitmap;
  if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return kInvalidColour;
  const std::size_t index = static_cast<std::size_t>(y) * bitmap.width + x;
  if (bitmap.monochrome) return bitmap.mono[index] ? kRgb : 0;
  return bitmap.colour[index];
}

COLORREF SetPixel(HDC dc, std::int32_t x, std::int32_t y, COLORREF colour) {
  Bitmap* bitmap = WritableBitmap(dc);
  if (bitmap == nullptr || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) {
    return kInvalidColour;
  }
  Plot(*bitmap, x, y, colour);
  MarkWritten(bitmap, {x, y, x + 1, y + 1});
  return bitmap->monochrome ? (MonoOf(colour) ? kRgb : 0) : colour & kRgb;
}

bool LineTo(HDC dc, std::int32_t x, std::int32_t y) {
  if (dc == nullptr) return false;
  const Point from = dc->position;
  dc->position = {x, y};
  Bitmap* bitmap = WritableBitmap(dc);
  if (bitmap == nullptr || !Visible(dc->pen)) return bitmap != nullptr;
  Segment(*bitmap, *dc->pen, from.x, from.y, x, y);
  return true;
}

bool Rectangle(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom) {
  Bitmap* bitmap = WritableBitmap(dc);
  if (bitmap == nullptr) return false;
  Normalise(left, right);
  Normalise(top, bottom);
  const COLORREF fill = dc->brush->colour;
  if (!Visible(dc->pen)) {
    FillBox(*bitmap, left, top, std::int64_t{right} - 1, std::int64_t{bottom} - 1, fill);
    MarkWritten(bitmap, Box(left, top, std::int64_t{right} - 1, std::int64_t{bottom} - 1));
  } else {
    // The outline lies on the outermost pixels of [left, right) x [top,
    // bottom); a wider pen grows half outwards and half inwards.
    const std::int64_t width = dc->pen->width;
    const std::int64_t out = (width - 1) / 2;
    const std::int64_t in = width - 1 - out;
    const std::int64_t l = left - out, t = top - out, r = std::int64_t{right} + out,
                       b = std::int64_t{bottom} + out;
    const std::int64_t il = std::int64_t{left} + 1 + in, it = std::int64_t{top} + 1 + in,
                       ir = std::int64_t{right} - 1 - in, ib = std::int64_t{bottom} - 1 - in;
    if (l < r && t < b) {
      const COLORREF pen = dc->pen->colour;
      if (il < ir && it < ib) {
        FillBox(*bitmap, l, t, r, it, pen);
        FillBox(*bitmap, l, ib, r, b, pen);
        FillBox(*bitmap, l, it, il, ib, pen);
        FillBox(*bitmap, ir, it, r, ib, pen);
        FillBox(*bitmap, il, it, ir, ib, fill);
      } else {
        FillBox(*bitmap, l, t, r, b, pen);
      }
    }
    MarkWritten(bitmap, Box(l, t, r, b));
  }
  return true;
}

bool Ellipse(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  Bitmap* bitmap = WritableBitmap(dc);
  if (bitmap == nullptr) return false;
  Normalise(left, right);
  Normalise(top, bottom);
  const bool outlined = Visible(dc->pen);
  const std::int64_t r = outlined ? right : std::int64_t{right} - 1;
  const std::int64_t b = outlined ? bottom : std::int64_t{bottom} - 1;
  const double cx = (left + r) / 2.0, cy = (top + b) / 2.0;
  const double rx = (r - left) / 2.0, ry = (b - top) / 2.0;
  const double penWidth = outlined ? dc->pen->width : 0;
  const std::int64_t y0 = std::max<std::int64_t>(top, 0);
  const std::int64_t y1 = std::min<std::int64_t>(b, bitmap->height);
  for (std::int64_t y = y0; y < y1; ++y) {
    std::int64_t ox0, ox1, ix0, ix1;
    if (!EllipseRow(cx, cy, rx, ry, y, ox0, ox1)) continue;
    if (!EllipseRow(cx, cy, rx - penWidth, ry - penWidth, y, ix0, ix1)) {
      Span(*bitmap, y, ox0, ox1 + 1, outlined ? dc->pen->colour : dc->brush->colour);
      continue;
    }
    if (outlined) {
      Span(*bitmap, y, ox0, ix0, dc->pen->colour);
      Span(*bitmap, y, ix1 + 1, ox1 + 1, dc->pen->colour);
    }
    Span(*bitmap, y, ix0, ix1 + 1, dc->brush->colour);
  }
  MarkWritten(bitmap, Reach(left, top, right, bottom, PenReach(dc->pen)));
  return true;
}

bool Polygon(HDC dc, const Point* points, std::int32_t count) {
  Bitmap* bitmap = WritableBitmap(dc);
  if (bitmap == nullptr || points == nullptr || count < 2) return false;
  // Inside by the even-odd rule, sampled at pixel centres.
  std::int64_t minY = points[0].y, maxY = points[0].y;
  for (std::int32_t i = 1; i < count; ++i) {
    minY = std::min<std::int64_t>(minY, points[i].y);
    maxY = std::max<std::int64_t>(maxY, points[i].y);
  }
  minY = std::max<std::int64_t>(minY, 0);
  maxY = std::min<std::int64_t>(maxY, bitmap->height);
  for (std::int64_t y = minY; y < maxY; ++y) {
    const double py = y + 0.5;
    tCrossings.clear();
    for (std::int32_t i = 0; i < count; ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % count];
      if ((a.y <= py) == (b.y <= py)) continue;
      tCrossings.push_back(a.x + (py - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
    }
    std::sort(tCrossings.begin(), tCrossings.end());
    for (std::size_t i = 0; i + 1 < tCrossings.size(); i += 2) {
      Span(*bitmap, y, static_cast<std::int64_t>(std::ceil(tCrossings[i] - 0.5)),
           static_cast<std::int64_t>(std::ceil(tCrossings[i + 1] - 0.5)), dc->brush->colour);
    }
  }
  if (Visible(dc->pen)) {
    for (std::int32_t i = 0; i < count; ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % count];
      Segment(*bitmap, *dc->pen, a.x, a.y, b.x, b.y);
    }
  }
  // The inside lies within the corners' box; the outline marked itself.
  std::int64_t minX = points[0].x, maxX = points[0].x;
  for (std::int32_t i = 1; i < count; ++i) {
    minX = std::min<std::int64_t>(minX, points[i].x);
    maxX = std::max<std::int64_t>(maxX, points[i].x);
  }
  MarkWritten(bitmap, Reach(minX, minY, maxX, maxY, 0));
  return true;
}

}  // namespace gdi
