/*
 * Paints one program icon several times, once per size in kSizes into the icons folder and once at
 * kWindowIconSize into images/Icon.png. Each painting makes a square PictureCanvas and wraps it in
 * Scaled, so the fixed 256-unit drawing coordinates are scaled to the pixel size. Shapes are drawn
 * in order from the background forward, then the canvas is saved as PNG. No state is kept between
 * paintings.
 */
#include "tools/modPaintIcons.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/ColourClass.h"
#include "tools/PictureCanvas.h"

namespace {

constexpr std::int32_t kSky = RGB(38, 46, 84);
constexpr std::int32_t kRock = RGB(96, 104, 140);
constexpr std::int32_t kSnow = RGB(226, 230, 240);
// The monster on the icon wears the game's colours.
constexpr std::int32_t kFlesh = ColourClass::kFleshSample;
constexpr std::int32_t kArmour = ColourClass::kCutYellowSample;
constexpr std::int32_t kDanger = ColourClass::kDeadlyRedSample;
constexpr std::int32_t kEye = RGB(20, 20, 28);
constexpr std::int32_t kStone = RGB(166, 148, 124);
constexpr std::int32_t kHero = RGB(120, 200, 255);
constexpr std::int32_t kBlade = RGB(236, 236, 246);

constexpr std::int32_t kSizes[] = {32, 48, 64, 128, 256};
constexpr std::int32_t kWindowIconSize = 64;

// The icon is drawn on a 256-unit square and scaled to the size asked for.
class Scaled {
 public:
  // The scale is size/256, so at size 48 it is 0.1875 and 40 units becomes lround(7.5) = 8, since
  // lround rounds halves away from zero.
  Scaled(PictureCanvas& canvas, std::int32_t size) : mCanvas(canvas), mScale(size / 256.0) {}
  std::int32_t operator()(double units) const {
    return static_cast<std::int32_t>(std::lround(units * mScale));
  }
  void Rect(double x1, double y1, double x2, double y2, std::int32_t colour) {
    mCanvas.Rect((*this)(x1), (*this)(y1), (*this)(x2), (*this)(y2), colour);
  }
  void Ellipse(double cx, double cy, double rx, double ry, std::int32_t colour) {
    // Radii are held to at least 1 pixel, because small sizes can round them to zero.
    mCanvas.Ellipse((*this)(cx), (*this)(cy), std::max(1, (*this)(rx)), std::max(1, (*this)(ry)),
                    colour);
  }
  void Polygon(std::initializer_list<std::pair<double, double>> points, std::int32_t colour) {
    std::vector<gdi::Point> scaled;
    for (const auto& [x, y] : points) scaled.push_back({(*this)(x), (*this)(y)});
    mCanvas.Polygon(scaled, colour);
  }
  void Line(double x1, double y1, double x2, double y2, std::int32_t colour, double width) {
    // Line width is also held to at least 1: width 6 at size 32 gives lround(0.75) = 1.
    mCanvas.Line((*this)(x1), (*this)(y1), (*this)(x2), (*this)(y2), colour,
                 std::max(1, (*this)(width)));
  }

 private:
  PictureCanvas& mCanvas;
  double mScale;
};

void PaintIcon(const std::string& path, std::int32_t size) {
  PictureCanvas canvas(size, size);
  Scaled s(canvas, size);
  // A rounded square of night sky, so the icon reads on light and dark panels.
  s.Rect(8, 40, 248, 216, kSky);
  // Two crossed rectangles plus four circles of radius 32 at the corners make a rounded square
  // reaching 8 to 248 on both axes.
  s.Rect(40, 8, 216, 248, kSky);
  for (const auto& [cx, cy] : {std::pair{40, 40}, {216, 40}, {40, 216}, {216, 216}}) {
    s.Ellipse(cx, cy, 32, 32, kSky);
  }
  // Mountains behind.
  s.Polygon({{12, 190}, {70, 96}, {120, 170}, {170, 80}, {244, 190}}, kRock);
  // Each snow triangle starts at a peak vertex of the rock polygon, (70, 96) here and (170, 80)
  // below.
  s.Polygon({{70, 96}, {84, 118}, {58, 116}}, kSnow);
  s.Polygon({{170, 80}, {186, 106}, {155, 104}}, kSnow);
  // The monster: white flesh, yellow armour across it, red claws.
  s.Ellipse(150, 126, 70, 82, kFlesh);
  s.Rect(86, 146, 214, 170, kArmour);
  s.Ellipse(126, 106, 12, 14, kEye);
  s.Ellipse(174, 106, 12, 14, kEye);
  s.Polygon({{82, 190}, {100, 176}, {104, 214}}, kDanger);
  s.Polygon({{218, 190}, {200, 176}, {196, 214}}, kDanger);
  // The ground and the swordsman, sword raised.
  s.Rect(16, 212, 240, 232, kStone);
  s.Rect(52, 176, 70, 212, kHero);
  s.Ellipse(61, 168, 9, 9, kHero);
  s.Line(68, 184, 100, 140, kBlade, 6);
  canvas.SavePng(path);
}

}  // namespace

void PaintIcons(const std::string& root) {
  const std::filesystem::path icons = std::filesystem::path(root) / "icons";
  std::filesystem::create_directories(icons);
  for (const std::int32_t size : kSizes) {
    // For example, size 128 is painted to icons/128.png.
    PaintIcon((icons / (std::to_string(size) + ".png")).string(), size);
  }
  PaintIcon((std::filesystem::path(root) / "images" / "Icon.png").string(), kWindowIconSize);
}
