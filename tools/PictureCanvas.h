#pragma once
// A picture being painted by the default-picture tool: a plain surface of the
// sprite toolkit, black where nothing is painted (black is see-through in
// every picture the game loads), with a few painting helpers on top of the
// toolkit's own drawing operations, and a way to write it as a GIF.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "toolkit/graphics/modGraphic.h"  // RGB, for the painters
#include "toolkit/graphics/zumSprite3.h"

class PictureCanvas {
 public:
  PictureCanvas(std::int32_t width, std::int32_t height);

  std::int32_t Width() const { return mWidth; }
  std::int32_t Height() const { return mHeight; }
  zumSprite3& Surface() { return mSurface; }

  // Fills [x1, x2) x [y1, y2).
  void Rect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
            std::int32_t colour);
  // The ellipse centred on (cx, cy) with radii rx and ry, filled.
  void Ellipse(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry,
               std::int32_t colour);
  void Polygon(std::initializer_list<gdi::Point> points, std::int32_t colour);
  void Polygon(const std::vector<gdi::Point>& points, std::int32_t colour);
  // A line with both end points painted.
  void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t colour,
            std::int32_t width = 1);
  void Pixel(std::int32_t x, std::int32_t y, std::int32_t colour);
  // The colour at a pixel; 0 (see-through) outside.
  std::int32_t At(std::int32_t x, std::int32_t y);

  // The size of a text laid out by the DT_* flags in a box `width` wide: its
  // widest line and the height of all its lines.
  static gdi::Size Measure(const std::string& text, double points, bool bold, std::int32_t width,
                           std::uint32_t format);
  // Text laid out by the DT_* flags in the box (left, top)-(right, bottom);
  // throws std::runtime_error when it does not fit there, so that no card is
  // painted with a line cut off or running into the next.
  void Text(const std::string& text, double points, bool bold, std::int32_t left, std::int32_t top,
            std::int32_t right, std::int32_t bottom, std::int32_t colour, std::uint32_t format);
  // The same text twice: one pixel down and right in the shadow colour, then
  // in the colour, so it reads over any scenery.
  void ShadowText(const std::string& text, double points, bool bold, std::int32_t left,
                  std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t colour,
                  std::int32_t shadow, std::uint32_t format);

  // Repaints, inside [x1, x2) x [y1, y2), every light pixel (a channel above
  // 165) that touches an unpainted one across an edge (the silhouette's rim)
  // with the colour, except pixels of a colour in keep.
  void Rim(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t colour,
           std::initializer_list<std::int32_t> keep);
  // Repaints every pixel of colour from inside the box with colour to.
  void Replace(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
               std::int32_t from, std::int32_t to);

  // Writes the picture as a GIF; throws std::runtime_error when it cannot.
  void Save(const std::string& path);
  // Writes the picture as a PNG with black transparent; throws the same way.
  void SavePng(const std::string& path);

 private:
  std::int32_t mWidth;
  std::int32_t mHeight;
  zumSprite3 mSurface;
};
