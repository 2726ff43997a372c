/*
 * Sorts 0x00BBGGRR colours into classes by converting them to hue, saturation and value through
 * ColorToRGB and RGBToHSV and testing each against windows. OfPixel applies the single tests in a
 * fixed order, so each pixel gets exactly one Kind. The tests read gFleshColour and gSolidValue on
 * every call.
 */
#include "game/ColourClass.h"

namespace {

struct Hsv {
  double h = 0;
  double s = 0;
  double v = 0;
};

Hsv ToHsv(std::int32_t colour) {
  double r, g, b;
  Hsv hsv;
  ColorToRGB(colour, r, g, b);
  RGBToHSV(r, g, b, hsv.h, hsv.s, hsv.v);
  return hsv;
}

// Each bound is the family's centre and tolerance added in double precision,
// and every comparison but the value's is strict.
bool InMarkFamily(const Hsv& x) {
  return x.h > 0.219 - 0.015 && x.h < 0.219 + 0.015 && x.s > 0.7 - 0.1 && x.s < 0.7 + 0.1;
}
bool InYellowFamily(const Hsv& x) {
  return x.h > 0.167 - 0.015 && x.h < 0.167 + 0.015 && x.s > 0.68 - 0.1 && x.s < 0.68 + 0.1;
}

}  // namespace

ColourClass::Kind ColourClass::OfPixel(std::int32_t pPixel) {
  // Masking drops the top byte, so it never changes the class.
  const std::int32_t colour = pPixel & 0xFFFFFF;
  // Only exact black is see-through. A dark pixel that is not black falls to kShadow at the next
  // test.
  if (colour == 0) return kSeeThrough;
  if (!Solid(colour)) return kShadow;
  if (Flesh(colour)) return kFlesh;
  if (Deadly(colour)) return kDeadlyRed;
  if (MarkGreen(colour)) return kMarkGreen;
  // Grip yellow is tested before cuttable, so a colour in both windows is classed grip yellow. For
  // example, hue 0.16 with saturation 0.75 lies in both windows and becomes kGripYellow, though
  // Cuttable still answers true for it.
  if (GripYellow(colour)) return kGripYellow;
  if (Cuttable(colour)) return kCutYellow;
  return kSolid;
}

const char* ColourClass::Name(Kind pKind) {
  switch (pKind) {
    case kSeeThrough:
      return "see-through";
    case kShadow:
      return "shadow";
    case kSolid:
      return "solid";
    case kFlesh:
      return "flesh";
    case kGripYellow:
      return "grip yellow";
    case kCutYellow:
      return "cut yellow";
    case kDeadlyRed:
      return "deadly red";
    case kMarkGreen:
      return "mark green";
    case kKinds:
      break;
  }
  // Reached for kKinds or any value outside the enum.
  return "?";
}

bool ColourClass::Flesh(std::int32_t pColour) {
  return pColour == gFleshColour;
}

bool ColourClass::Deadly(std::int32_t pColour) {
  const Hsv x = ToHsv(pColour);
  return x.v >= 0.6 && x.s > 0.9 && x.s < 1.1 && x.h > -0.015 && x.h < 0.015;
}

bool ColourClass::Grip(std::int32_t pColour) {
  if (pColour == gFleshColour) return true;
  const Hsv x = ToHsv(pColour);
  if (x.v < gSolidValue) return false;
  return InMarkFamily(x) || InYellowFamily(x);
}

bool ColourClass::MarkGreen(std::int32_t pColour) {
  const Hsv x = ToHsv(pColour);
  return x.v >= gSolidValue && InMarkFamily(x);
}

bool ColourClass::GripYellow(std::int32_t pColour) {
  const Hsv x = ToHsv(pColour);
  return x.v >= gSolidValue && InYellowFamily(x);
}

bool ColourClass::Cuttable(std::int32_t pColour) {
  // kEmpty is ruled out before conversion, so an empty place is never cut.
  if (pColour == kEmpty || pColour == gFleshColour) return false;
  const Hsv x = ToHsv(pColour);
  return x.v >= gSolidValue && x.s > 0.5 && x.s <= 1.0 && x.h > 0.166 - 0.015 &&
         x.h < 0.166 + 0.015;
}
