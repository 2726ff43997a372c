/*
 * Paints on one toolkit surface that starts black, with shape helpers, text that must fit its box,
 * and pixel passes that read colours back through At. Measure and Text share the process-wide form
 * font, so measuring changes that font's settings. Save and SavePng write whatever bitmap is
 * selected into the surface's main device context.
 */
#include "tools/PictureCanvas.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/gdi/FormFont.h"
#include "platform/picture/PictureFile.h"

PictureCanvas::PictureCanvas(std::int32_t width, std::int32_t height)
    : mWidth(width), mHeight(height) {
  // Background colour 0, so every pixel not yet painted reads back as 0.
  mSurface.Initialize(false, width, height, 0, "", -1);
}

void PictureCanvas::Rect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                         std::int32_t colour) {
  mSurface.DrawRectangle(x1, y1, x2, y2, colour);
}

void PictureCanvas::Ellipse(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry,
                            std::int32_t colour) {
  // The toolkit's bounding box excludes its right and bottom edges, hence the +1: cx 10 and rx 3
  // give 7 to 14, which covers pixels 7 through 13.
  mSurface.DrawEllipse(cx - rx, cy - ry, cx + rx + 1, cy + ry + 1, colour);
}

void PictureCanvas::Polygon(std::initializer_list<gdi::Point> points, std::int32_t colour) {
  Polygon(std::vector<gdi::Point>(points), colour);
}

void PictureCanvas::Polygon(const std::vector<gdi::Point>& points, std::int32_t colour) {
  // Outline and fill use the same colour, with a pen of width 1.
  mSurface.DrawPolygon(points, colour, 1, colour);
}

void PictureCanvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                         std::int32_t colour, std::int32_t width) {
  mSurface.DrawLine(x1, y1, x2, y2, colour, width);
  // The pen leaves the end point out; a limb should reach it.
  if (width <= 1) {
    Pixel(x2, y2, colour);
  } else {
    // A disc of half the width rounds each end: width 5 gives radius 2.
    const std::int32_t r = width / 2;
    Ellipse(x2, y2, r, r, colour);
    Ellipse(x1, y1, r, r, colour);
  }
}

void PictureCanvas::Pixel(std::int32_t x, std::int32_t y, std::int32_t colour) {
  mSurface.DrawPixel(x, y, colour);
}

std::int32_t PictureCanvas::At(std::int32_t x, std::int32_t y) {
  // Returning 0 outside makes Rim treat the picture's border as unpainted.
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
  return mSurface.GetPixel(x, y);
}

gdi::Size PictureCanvas::Measure(const std::string& text, double points, bool bold,
                                 std::int32_t width, std::uint32_t format) {
  // The toolkit's sprites take their font from the same place.
  platform::FormFont& form = platform::FormFont::Instance();
  form.Set("Arial", points, bold, false);
  gdi::Rect rect{0, 0, width, 0};
  // DT_CALCRECT only grows rect to the laid-out size without drawing; `width` is the box that
  // wrapped lines must fit.
  gdi::DrawText(form.Hdc(), text, rect, format | gdi::DT_CALCRECT | gdi::DT_NOCLIP);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void PictureCanvas::Text(const std::string& text, double points, bool bold, std::int32_t left,
                         std::int32_t top, std::int32_t right, std::int32_t bottom,
                         std::int32_t colour, std::uint32_t format) {
  // Measured in a box of the given width, so wrapped text reports its true height.
  const gdi::Size size = Measure(text, points, bold, right - left, format);
  // The check comes before any drawing, so a throw leaves the picture untouched.
  if (size.cx > right - left || size.cy > bottom - top) {
    throw std::runtime_error("the text '" + text + "' needs " + std::to_string(size.cx) + " x " +
                             std::to_string(size.cy) + " pixels, but its box is " +
                             std::to_string(right - left) + " x " + std::to_string(bottom - top));
  }
  mSurface.Font("Arial", points, bold, false);
  mSurface.DrawText(text, left, top, colour, static_cast<std::int32_t>(format), 0, right, bottom, 0,
                    0);
}

void PictureCanvas::ShadowText(const std::string& text, double points, bool bold, std::int32_t left,
                               std::int32_t top, std::int32_t right, std::int32_t bottom,
                               std::int32_t colour, std::int32_t shadow, std::uint32_t format) {
  // The shadow goes first, shifted two pixels right and down, so the main text is painted over it.
  Text(text, points, bold, left + 2, top + 2, right + 2, bottom + 2, shadow, format);
  Text(text, points, bold, left, top, right, bottom, colour, format);
}

void PictureCanvas::Rim(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        std::int32_t colour, std::initializer_list<std::int32_t> keep) {
  // Decide from the picture as it was, so the new rim does not feed itself.
  std::vector<gdi::Point> rim;
  // Only pixels already in the picture are tested, and all marks are gathered before painting, so
  // a newly painted rim pixel never makes its neighbour a rim pixel.
  for (std::int32_t y = y1; y < y2; ++y) {
    for (std::int32_t x = x1; x < x2; ++x) {
      const std::int32_t c = At(x, y);
      // Shadows stay shadows.
      if (std::max({c & 255, (c >> 8) & 255, (c >> 16) & 255}) < 166) continue;
      bool kept = false;
      for (std::int32_t k : keep) kept = kept || c == k;
      if (kept) continue;
      // Only the four edge neighbours count, not diagonal ones, and only exact colour 0 counts as
      // unpainted.
      if (At(x - 1, y) == 0 || At(x + 1, y) == 0 || At(x, y - 1) == 0 || At(x, y + 1) == 0) {
        rim.push_back({x, y});
      }
    }
  }
  for (const gdi::Point& p : rim) Pixel(p.x, p.y, colour);
}

void PictureCanvas::Replace(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                            std::int32_t from, std::int32_t to) {
  // Each pixel is read once, so painting as it goes cannot repaint a pixel twice.
  for (std::int32_t y = y1; y < y2; ++y) {
    for (std::int32_t x = x1; x < x2; ++x) {
      if (At(x, y) == from) Pixel(x, y, to);
    }
  }
}

void PictureCanvas::SavePng(const std::string& path) {
  std::string message;
  if (!platform::SavePictureAsPng(gdi::GetSelectedBitmap(mSurface.MainHDC()), path, &message)) {
    throw std::runtime_error("Can't write '" + path + "': " + message);
  }
}

void PictureCanvas::Save(const std::string& path) {
  std::string message;
  if (!platform::SavePictureAsGif(gdi::GetSelectedBitmap(mSurface.MainHDC()), path, &message)) {
    throw std::runtime_error("Can't write '" + path + "': " + message);
  }
}
