#include "tools/modPaintMonsters.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/ColourClass.h"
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

constexpr std::int32_t kFlesh = ColourClass::kFleshSample;
constexpr std::int32_t kGrip = ColourClass::kGripYellowSample;
constexpr std::int32_t kArmour = ColourClass::kCutYellowSample;
constexpr std::int32_t kDeadly = ColourClass::kDeadlyRedSample;
constexpr std::int32_t kPupil = RGB(30, 20, 40);
constexpr std::int32_t kMouth = RGB(96, 32, 44);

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
  c.Rim(x1, y1, x2, y2, kGrip, {kFlesh, kDeadly, kGrip});
}

// 60 x 80: a small, upright mud imp with a single big eye.
void PaintMudImp(const std::string& path) {
  constexpr std::int32_t kMud = RGB(198, 150, 108);
  constexpr std::int32_t kMudDark = RGB(140, 100, 70);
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
  c.Rect(26, 22, 28, 24, RGB(236, 230, 200));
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
  constexpr std::int32_t kToad = RGB(128, 192, 96);
  constexpr std::int32_t kBelly = RGB(178, 222, 150);
  constexpr std::int32_t kSpot = RGB(70, 110, 60);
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

// 130 x 70: a beetle with a yellow-plated shell and thorns along its crest,
// facing right, its hind leg lifted in mid-stride.
void PaintThornbackBeetle(const std::string& path) {
  constexpr std::int32_t kChitin = RGB(150, 120, 200);
  constexpr std::int32_t kUnder = RGB(188, 166, 224);
  constexpr std::int32_t kFarLeg = RGB(92, 74, 120);
  constexpr std::int32_t kSeam = RGB(120, 100, 24);
  PictureCanvas c(130, 70);
  // The far legs are in shadow.
  c.Line(40, 50, 34, 60, kFarLeg, 2);
  c.Line(34, 60, 30, 69, kFarLeg, 2);
  c.Line(72, 52, 78, 60, kFarLeg, 2);
  c.Line(78, 60, 80, 69, kFarLeg, 2);
  c.Ellipse(62, 38, 52, 16, kChitin);
  c.Ellipse(62, 46, 44, 7, kUnder);
  // Shell plates with dark seams between them.
  c.Ellipse(60, 30, 48, 11, kArmour);
  for (int x : {30, 48, 66, 84}) c.Line(x, 20, x + 2, 38, kSeam, 1);
  c.Line(14, 36, 108, 36, kSeam, 1);
  for (int x : {24, 42, 60, 78, 96}) Thorn(c, x - 3, 21, x + 3, 21, x, 12);
  // Head, mandibles and eye.
  c.Ellipse(110, 40, 14, 9, kChitin);
  c.Polygon({{118, 44}, {129, 46}, {124, 52}, {116, 49}}, kUnder);
  c.Line(112, 47, 124, 48, kMouth, 1);
  Eye(c, 121, 37, 4, -1);
  // Near legs, hairy and grippable; the hind one is off the ground.
  c.Line(30, 48, 18, 56, kGrip, 3);
  c.Line(18, 56, 10, 62, kGrip, 3);
  c.Line(62, 52, 62, 60, kGrip, 3);
  c.Line(62, 60, 58, 69, kGrip, 3);
  c.Line(94, 48, 104, 58, kGrip, 3);
  c.Line(104, 58, 110, 69, kGrip, 3);
  // Flesh: the eye, a soft tail end and a pale patch under the belly.
  c.Ellipse(10, 40, 3, 2, kFlesh);
  c.Ellipse(44, 52, 5, 1, kFlesh);
  // Bristles under the belly, around the tail and around the head.
  GripRim(c, 0, 42, 130, 70);
  GripRim(c, 0, 30, 24, 70);
  GripRim(c, 100, 0, 130, 70);
  c.Save(path);
}

// 150 x 150: a long-legged marsh bird with an armoured wing, a thorny crest
// and a tail of red quills, facing left.
void PaintMarshStrider(const std::string& path) {
  constexpr std::int32_t kFeather = RGB(96, 190, 178);
  constexpr std::int32_t kBreast = RGB(170, 222, 214);
  constexpr std::int32_t kBeak = RGB(240, 168, 90);
  constexpr std::int32_t kShade = RGB(40, 96, 90);
  PictureCanvas c(150, 150);
  // Legs with knees bending back, toes spread on the ground.
  c.Line(70, 80, 58, 112, kGrip, 3);
  c.Line(58, 112, 50, 147, kGrip, 3);
  c.Line(92, 80, 104, 114, kGrip, 3);
  c.Line(104, 114, 96, 147, kGrip, 3);
  for (int dx : {-8, 0, 7}) {
    c.Line(50, 148, 50 + dx, 149, kGrip, 1);
    c.Line(96, 148, 96 + dx, 149, kGrip, 1);
  }
  // Tail of quills: the tips kill.
  c.Polygon({{116, 58}, {146, 44}, {148, 56}, {120, 74}}, kFeather);
  Thorn(c, 140, 44, 146, 50, 149, 38);
  Thorn(c, 142, 52, 148, 56, 149, 48);
  // Body, breast and wing plates.
  c.Ellipse(82, 66, 40, 18, kFeather);
  c.Ellipse(58, 72, 16, 10, kBreast);
  c.Ellipse(92, 58, 26, 8, kArmour);
  c.Line(70, 58, 116, 60, kShade, 1);
  c.Line(74, 63, 112, 64, kShade, 1);
  // Neck, head, beak and crest.
  c.Line(50, 60, 30, 30, kFeather, 6);
  c.Ellipse(26, 24, 10, 6, kFeather);
  c.Polygon({{17, 22}, {0, 28}, {17, 28}}, kBeak);
  c.Line(2, 27, 16, 27, kShade, 1);
  Thorn(c, 22, 19, 28, 19, 20, 8);
  Thorn(c, 28, 19, 33, 20, 34, 9);
  Eye(c, 21, 22, 4, 1);
  // Flesh: the eye, a bare patch on the breast and a bare knee.
  c.Ellipse(45, 72, 4, 3, kFlesh);
  c.Ellipse(104, 114, 3, 2, kFlesh);
  // Downy grip along the front of neck and breast and under the belly.
  GripRim(c, 0, 22, 60, 100);
  GripRim(c, 40, 76, 130, 100);
  c.Save(path);
}

// 180 x 120: a moth that hovers and drops, with dark eye-spots on its wings,
// pale wing tips and a yellow-banded body.
void PaintGloomMoth(const std::string& path) {
  constexpr std::int32_t kWing = RGB(196, 168, 228);
  constexpr std::int32_t kWingEdge = RGB(170, 140, 210);
  constexpr std::int32_t kBody = RGB(176, 150, 120);
  constexpr std::int32_t kSpot = RGB(80, 44, 100);
  PictureCanvas c(180, 120);
  // Upper wings, then lower wings hanging down to pale tips.
  c.Polygon({{84, 40}, {12, 6}, {2, 44}, {40, 64}, {84, 60}}, kWing);
  c.Polygon({{96, 40}, {168, 6}, {178, 44}, {140, 64}, {96, 60}}, kWing);
  c.Polygon({{84, 56}, {40, 62}, {12, 90}, {26, 98}, {86, 76}}, kWingEdge);
  c.Polygon({{96, 56}, {140, 62}, {168, 90}, {154, 98}, {94, 76}}, kWingEdge);
  c.Ellipse(44, 34, 10, 6, kSpot);
  c.Ellipse(136, 34, 10, 6, kSpot);
  c.Ellipse(44, 34, 4, 2, RGB(150, 90, 60));
  c.Ellipse(136, 34, 4, 2, RGB(150, 90, 60));
  // Body, head, antennae.
  c.Ellipse(90, 64, 9, 40, kBody);
  for (int y : {78, 86, 94}) c.Rect(82, y, 99, y + 3, kArmour);
  c.Ellipse(90, 22, 10, 6, kBody);
  // Antennae with stinging tips, and two big eyes.
  c.Line(86, 17, 74, 6, kBody, 1);
  c.Line(94, 17, 106, 6, kBody, 1);
  Thorn(c, 71, 6, 77, 6, 72, 0);
  Thorn(c, 103, 6, 109, 6, 108, 0);
  Eye(c, 83, 22, 4, 1);
  Eye(c, 97, 22, 4, -1);
  // Six legs dangling to the ground.
  for (int i = 0; i < 3; ++i) {
    c.Line(86, 70 + i * 8, 68 - i * 4, 119, kGrip, 2);
    c.Line(94, 70 + i * 8, 112 + i * 4, 119, kGrip, 2);
  }
  c.Ellipse(90, 103, 4, 2, kArmour);
  // Flesh: the eyes and both wing tips.
  c.Ellipse(19, 93, 5, 3, kFlesh);
  c.Ellipse(161, 93, 5, 3, kFlesh);
  // Fur under the wings and along the body.
  GripRim(c, 0, 60, 180, 120);
  GripRim(c, 76, 10, 104, 120);
  // A fringe along the outer wing edges.
  GripRim(c, 0, 0, 24, 120);
  GripRim(c, 0, 40, 60, 120);
  GripRim(c, 156, 0, 180, 120);
  GripRim(c, 120, 40, 180, 120);
  c.Save(path);
}

// 150 x 120: a jellyfish drifting in loops; its tentacles give a grip, some
// of them sting at the tip.
void PaintDriftJelly(const std::string& path) {
  constexpr std::int32_t kBell = RGB(222, 152, 232);
  constexpr std::int32_t kBellLight = RGB(240, 196, 246);
  constexpr std::int32_t kInside = RGB(130, 60, 140);
  PictureCanvas c(150, 120);
  // The bell: a dome with a frilled rim and dark inner folds.
  c.Ellipse(75, 44, 70, 38, kBell);
  c.Rect(0, 50, 150, 84, 0);
  for (int x = 8; x < 144; x += 10) c.Ellipse(x, 48, 5, 3, kBell);
  c.Ellipse(75, 24, 40, 14, kBellLight);
  for (int x : {40, 62, 88, 110}) c.Line(x, 22, x + (x < 75 ? -8 : 8), 44, kInside, 2);
  c.Ellipse(52, 14, 8, 3, kArmour);
  c.Ellipse(98, 14, 8, 3, kArmour);
  c.Ellipse(75, 8, 6, 2, kArmour);
  // Tentacles hanging from the rim and waving, down to just above the
  // ground. Every third one is shorter and stings at its tip.
  for (int i = 0; i < 11; ++i) {
    const bool stings = i % 3 == 1;
    const int x0 = 12 + i * 12;
    int px = x0;
    int py = 48;
    const int end = stings ? 100 : 117;  // 117: the ground row itself stays free
    for (int y = 52; y <= end; y = y + 6 > end && y < end ? end : y + 6) {
      const int x = x0 + static_cast<int>(std::lround(4 * std::sin(y / 9.0 + i)));
      c.Line(px, py, x, y, kGrip, 2);
      px = x;
      py = y;
    }
    if (stings) c.Rect(px - 1, py, px + 2, py + 6, kDeadly);
  }
  // Three glowing organs hang under the rim: the flesh.
  for (int x : {22, 75, 128}) c.Ellipse(x, 54, 4, 3, kFlesh);
  GripRim(c, 0, 40, 150, 60);
  c.Save(path);
}

// 110 x 270: a serpent rising out of the bog, a grippable belly on its left,
// yellow plates and red fins down its back.
void PaintBogWyrm(const std::string& path) {
  constexpr std::int32_t kScale = RGB(92, 182, 150);
  constexpr std::int32_t kScaleDark = RGB(50, 110, 90);
  constexpr std::int32_t kFang = RGB(236, 232, 214);
  PictureCanvas c(110, 270);
  // The body winds up from the bottom: its centre line.
  auto centre = [](int y) { return 62 + static_cast<int>(std::lround(20 * std::sin(y / 40.0))); };
  for (int y = 269; y >= 52; --y) c.Ellipse(centre(y), y, 15, 5, kScale);
  for (int y = 262; y >= 60; y -= 10) c.Ellipse(centre(y) + 1, y, 7, 2, kScaleDark);
  // A ridge of plates down the back, with red fins between them.
  for (int y = 262; y >= 56; y -= 6) c.Ellipse(centre(y) + 12, y, 4, 3, kArmour);
  for (int y = 246; y >= 70; y -= 34) {
    const int x = centre(y) + 16;
    Thorn(c, x, y - 4, x, y + 4, x + 10, y - 7);
  }
  // Belly scales down the left side, to hold on to.
  for (int y = 269; y >= 48; --y) c.Ellipse(centre(y) - 14, y, 2, 1, kGrip);
  // The head, facing left: skull, long jaw with fangs, horns and eye.
  c.Ellipse(54, 32, 30, 16, kScale);
  c.Polygon({{32, 24}, {2, 34}, {4, 44}, {40, 50}}, kScale);
  c.Line(8, 39, 36, 43, kMouth, 2);
  for (int x : {14, 22, 30}) c.Polygon({{x, 41}, {x + 3, 41}, {x + 1, 44}}, kFang);
  Thorn(c, 62, 18, 72, 20, 82, 0);
  Thorn(c, 72, 24, 80, 28, 98, 10);
  Eye(c, 32, 29, 5, 1);
  c.Ellipse(58, 34, 8, 3, kScaleDark);
  // Flesh: the eye and two bare wounds on the belly.
  c.Ellipse(centre(140) - 14, 140, 3, 3, kFlesh);
  c.Ellipse(centre(224) - 14, 224, 3, 3, kFlesh);
  // Warty skin under the jaw and along the snout.
  GripRim(c, 0, 20, 86, 60);
  c.Save(path);
}

// 220 x 640: a stone giant so tall that it drops in from above. Vines grow up
// its left side; its right shoulder and crown are set with red spikes.
void PaintStoneColossus(const std::string& path) {
  constexpr std::int32_t kStone = RGB(184, 178, 200);
  constexpr std::int32_t kStoneLight = RGB(206, 202, 220);
  constexpr std::int32_t kCrack = RGB(96, 90, 112);
  constexpr std::int32_t kGlow = RGB(120, 40, 30);
  PictureCanvas c(220, 640);
  // Feet and legs.
  c.Ellipse(70, 630, 28, 9, kStone);
  c.Ellipse(152, 630, 28, 9, kStone);
  c.Polygon({{58, 380}, {102, 380}, {90, 624}, {54, 624}}, kStone);
  c.Polygon({{120, 380}, {164, 380}, {168, 624}, {132, 624}}, kStone);
  c.Ellipse(76, 480, 16, 8, kStoneLight);  // knees
  c.Ellipse(148, 480, 16, 8, kStoneLight);
  c.Rect(136, 520, 166, 580, kArmour);  // shin guard
  // Torso, belt and chest plate.
  c.Polygon({{30, 200}, {190, 200}, {172, 392}, {48, 392}}, kStone);
  c.Rect(48, 370, 172, 384, kStoneLight);
  c.Polygon({{70, 230}, {150, 230}, {140, 320}, {80, 320}}, kArmour);
  c.Line(110, 232, 110, 318, kCrack, 1);
  // Arms hanging down to heavy fists.
  c.Line(36, 210, 16, 330, kStone, 18);
  c.Line(16, 330, 24, 430, kStone, 16);
  c.Ellipse(24, 440, 14, 12, kStoneLight);
  c.Line(184, 210, 204, 330, kStone, 18);
  c.Line(204, 330, 196, 430, kStone, 16);
  c.Ellipse(196, 440, 14, 12, kStoneLight);
  c.Ellipse(188, 204, 24, 12, kArmour);  // right shoulder plate
  for (int x : {176, 190, 204}) Thorn(c, x - 4, 194, x + 4, 194, x, 178);
  // Neck and head with a crown of spikes on its right half.
  c.Rect(92, 180, 128, 204, kStone);
  c.Ellipse(110, 160, 30, 22, kStone);
  for (int x : {114, 126, 136}) Thorn(c, x - 4, 142, x + 4, 142, x + 2, 126);
  Eye(c, 88, 156, 5, -1);
  c.Ellipse(124, 156, 5, 2, kGlow);
  c.Line(96, 172, 124, 172, kMouth, 2);
  // Cracks in the stone.
  for (const auto& k : std::vector<std::vector<int>>{{60, 250, 72, 300},
                                                     {150, 340, 160, 372},
                                                     {70, 420, 64, 470},
                                                     {150, 420, 156, 460},
                                                     {40, 280, 30, 320}}) {
    c.Line(k[0], k[1], k[2], k[3], kCrack, 1);
  }
  // Light from the left: the right side of each limb lies in shade.
  constexpr std::int32_t kStoneShade = RGB(150, 146, 172);
  c.Polygon({{150, 384}, {164, 384}, {168, 622}, {156, 622}}, kStoneShade);
  c.Polygon({{160, 206}, {188, 206}, {172, 368}, {152, 368}}, kStoneShade);
  c.Line(196, 222, 212, 330, kStoneShade, 6);
  c.Line(210, 334, 202, 426, kStoneShade, 5);
  c.Polygon({{118, 140}, {138, 150}, {134, 172}, {118, 178}}, kStoneShade);
  // Courses of masonry across the body.
  for (int y : {246, 290, 334}) c.Line(58, y, 160, y, kCrack, 1);
  for (int y : {420, 470, 540, 590}) {
    c.Line(66, y, 86, y, kCrack, 1);
    c.Line(134, y, 158, y, kCrack, 1);
  }
  // A heavy brow, a nose and a beard of stone.
  c.Polygon({{80, 146}, {140, 146}, {136, 152}, {84, 152}}, kStoneShade);
  c.Polygon({{108, 152}, {114, 166}, {104, 166}}, kStoneShade);
  c.Polygon({{92, 176}, {128, 176}, {118, 196}, {110, 200}, {102, 196}}, kStoneLight);
  // Belt studs and a vine with leaves winding up the left leg and body.
  for (int x = 56; x < 170; x += 14) c.Ellipse(x, 377, 3, 2, kArmour);
  int vx = 64;
  for (int y = 612; y > 220; y -= 8) {
    const int nx = 64 + static_cast<int>(std::lround(10 * std::sin(y / 23.0)));
    c.Line(vx, y, nx, y - 8, kGrip, 2);
    if (y % 24 == 12) c.Ellipse(nx + 3, y - 4, 3, 1, kGrip);
    vx = nx;
  }
  // Flesh: the eye, a wound in the left flank, the left knee.
  c.Ellipse(41, 300, 4, 4, kFlesh);
  c.Ellipse(60, 480, 3, 3, kFlesh);
  // Vines up the left side: around the foot, the leg, the flank, the
  // shoulder and the head.
  GripRim(c, 0, 130, 110, 640);
  c.Save(path);
}
}  // namespace

void PaintMonsters(const std::string& folder) {
  PaintMudImp(Gif(folder, "01 Mud_Imp 0-1-10"));
  PaintPebbleToad(Gif(folder, "02 Pebble_Toad 1-10-12"));
  PaintThornbackBeetle(Gif(folder, "03 Thornback_Beetle 2-11-21"));
  PaintMarshStrider(Gif(folder, "04 Marsh_Strider 20-5-24"));
  PaintGloomMoth(Gif(folder, "05 Gloom_Moth 30-31-30"));
  PaintDriftJelly(Gif(folder, "06 Drift_Jelly 40-41-40"));
  PaintBogWyrm(Gif(folder, "07 Bog_Wyrm 42-40-41"));
  PaintStoneColossus(Gif(folder, "08 Stone_Colossus 3-22-31"));
}
