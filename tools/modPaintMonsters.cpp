#include "tools/modPaintMonsters.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/PictureCanvas.h"

// Every monster is painted in world cells. A cell is drawn three pixels wide
// and six high, so a shape that should look round is twice as wide as high.
//
// The colours are the game's rules: white flesh is gripped and wounded, light
// yellow is gripped, strong yellow is armour the sword cuts, pure red kills,
// and colours with no channel above 165 are shadows the swordsman passes
// through. Each monster has three flesh places far apart (one per phase of
// hit points) and a rim of grip that leads from the ground to each of them.

namespace {

constexpr std::int32_t kFlesh = Rgb(255, 255, 255);
constexpr std::int32_t kGrip = Rgb(230, 230, 60);
constexpr std::int32_t kArmour = Rgb(255, 255, 0);
constexpr std::int32_t kDeadly = Rgb(255, 0, 0);
constexpr std::int32_t kPupil = Rgb(30, 20, 40);
constexpr std::int32_t kMouth = Rgb(96, 32, 44);

std::string Gif(const std::string& folder, const std::string& name) {
  return folder + "/" + name + ".gif";
}

// A white eye with a dark pupil looking towards dx.
void Eye(PictureCanvas& c, int cx, int cy, int rx, int dx) {
  const int ry = std::max(1, rx / 2);
  c.Ellipse(cx, cy, rx, ry, kFlesh);
  const int pr = std::max(1, rx / 3);
  c.Ellipse(cx + dx * (rx - pr) / 2, cy, pr, std::max(1, pr / 2), kPupil);
}

// A red thorn: base from (x1, y1) to (x2, y2), point at (tx, ty).
void Thorn(PictureCanvas& c, int x1, int y1, int x2, int y2, int tx, int ty) {
  c.Polygon({{x1, y1}, {x2, y2}, {tx, ty}}, kDeadly);
}

// The rim of the picture inside the box becomes grip, leaving the colours
// that have their own job alone.
void GripRim(PictureCanvas& c, int x1, int y1, int x2, int y2) {
  c.Rim(x1, y1, x2, y2, kGrip, {kFlesh, kDeadly, kArmour, kGrip});
}

// 60 x 80: a small, upright mud imp with a single big eye.
void PaintMudImp(const std::string& path) {
  constexpr std::int32_t kMud = Rgb(198, 150, 108);
  constexpr std::int32_t kMudDark = Rgb(140, 100, 70);
  PictureCanvas c(60, 80);
  // Legs and feet.
  c.Line(23, 56, 19, 75, kMud, 7);
  c.Line(37, 56, 41, 75, kMud, 7);
  c.Ellipse(16, 77, 7, 2, kMud);
  c.Ellipse(44, 77, 7, 2, kMud);
  // Arms hanging down to big hands.
  c.Line(17, 38, 8, 54, kMud, 5);
  c.Line(43, 38, 52, 54, kMud, 5);
  c.Ellipse(7, 56, 4, 3, kMud);
  c.Ellipse(53, 56, 4, 3, kMud);
  // Pot belly and head.
  c.Ellipse(30, 45, 16, 14, kMud);
  c.Ellipse(30, 17, 14, 10, kMud);
  c.Rect(25, 25, 36, 33, kMud);
  // Horns that kill.
  Thorn(c, 20, 10, 25, 8, 13, 0);
  Thorn(c, 35, 8, 40, 10, 47, 0);
  // Face: one eye near the left cheek, a wide dark mouth with a pale tooth.
  Eye(c, 23, 15, 6, -1);
  c.Ellipse(37, 14, 3, 1, kMudDark);
  c.Line(22, 22, 38, 23, kMouth, 2);
  c.Rect(26, 22, 28, 24, Rgb(236, 230, 200));
  // Shoulder pads and a belt of armour.
  c.Ellipse(19, 35, 5, 2, kArmour);
  c.Ellipse(41, 35, 5, 2, kArmour);
  c.Rect(16, 55, 45, 58, kArmour);
  // Mud spots (shadows).
  c.Ellipse(36, 44, 3, 2, kMudDark);
  c.Ellipse(28, 52, 2, 1, kMudDark);
  // Flesh: a bare patch on the left flank and a bare left knee.
  c.Ellipse(16, 46, 3, 2, kFlesh);
  c.Ellipse(16, 75, 2, 1, kFlesh);
  // Its left side is caked with dry, grippable mud.
  GripRim(c, 0, 10, 30, 80);
  c.Save(path);
}

// 84 x 52: a squat toad with a warty back, facing left.
void PaintPebbleToad(const std::string& path) {
  constexpr std::int32_t kToad = Rgb(128, 192, 96);
  constexpr std::int32_t kBelly = Rgb(178, 222, 150);
  constexpr std::int32_t kSpot = Rgb(70, 110, 60);
  PictureCanvas c(84, 52);
  c.Ellipse(66, 38, 16, 10, kToad);  // haunch
  c.Ellipse(40, 32, 36, 16, kToad);  // body
  c.Ellipse(38, 41, 28, 7, kBelly);
  c.Line(18, 40, 12, 49, kToad, 6);  // front leg
  c.Ellipse(10, 50, 8, 1, kToad);
  c.Ellipse(70, 50, 13, 1, kToad);  // hind foot
  // Eye bump and eye.
  c.Ellipse(20, 18, 8, 4, kToad);
  Eye(c, 20, 17, 5, -1);
  c.Line(5, 30, 28, 32, kMouth, 1);
  // Dark spots, armoured warts and a crest of thorns in the middle of the back.
  c.Ellipse(50, 28, 3, 1, kSpot);
  c.Ellipse(62, 34, 2, 1, kSpot);
  c.Ellipse(36, 24, 4, 2, kArmour);
  c.Ellipse(46, 21, 3, 1, kArmour);
  Thorn(c, 32, 17, 36, 17, 33, 11);
  Thorn(c, 38, 16, 42, 16, 40, 10);
  // Flesh: the eye, a pale chin and a bare wart on the back.
  c.Ellipse(15, 47, 3, 1, kFlesh);
  c.Ellipse(57, 18, 3, 2, kFlesh);
  GripRim(c, 0, 0, 30, 52);
  GripRim(c, 52, 0, 84, 52);
  c.Save(path);
}

}  // namespace

void PaintMonsters(const std::string& folder) {
  PaintMudImp(Gif(folder, "01 Mud_Imp 0-1-10"));
  PaintPebbleToad(Gif(folder, "02 Pebble_Toad 1-10-12"));
}
