#pragma once
// The colours a monster is made of, as the swordsman and the monster judge
// them: one home for the tests that tell them apart, used by the man, the
// monster, the painting tools, the monster check and the tests.
//
// The tests on a colour c take what the world's colour query answers (kEmpty
// for nothing there, 0 for the ground, else a monster colour) and read the
// shared settings gFleshColour and gSolidValue, so they follow those settings.

#include <cstdint>

#include "game/modGlobals.h"
#include "toolkit/graphics/modGraphic.h"

class ColourClass {
 public:
  // Every pixel of a monster picture is in exactly one of these. A grip
  // yellow pixel is also cut away by the sword when its hue and saturation
  // fall in the cut range too. Why: docs/BEHAVIOUR.md#man-grip-yellow-is-cut
  enum Kind : std::uint8_t {
    kSeeThrough,  // black: not part of the monster
    kShadow,      // drawn, but not solid (brightest channel below 166)
    kSolid,       // solid and nothing more
    kFlesh,       // pure white: grip, and the sword wounds it
    kGripYellow,  // light yellow: grip
    kCutYellow,   // strong yellow: the sword cuts it away
    kDeadlyRed,   // strong red: kills on touch
    kMarkGreen,   // the green of healed wounds: grip
    kKinds
  };

  // What the world's colour query answers where nothing is: outside the
  // monster, where its picture is see-through or too dark to be solid, and
  // wherever the scenery is. No picture colour (0x00BBGGRR) is negative.
  static constexpr std::int32_t kEmpty = -2;

  // One colour of each class, for painters and tests.
  static constexpr std::int32_t kFleshSample = RGB(255, 255, 255);
  static constexpr std::int32_t kGripYellowSample = RGB(230, 230, 60);
  static constexpr std::int32_t kCutYellowSample = RGB(255, 255, 0);
  static constexpr std::int32_t kDeadlyRedSample = RGB(255, 0, 0);
  static constexpr std::int32_t kMarkGreenSample = RGB(148, 190, 57);
  // What the sword paints a cut cell: a shadow, no longer solid.
  static constexpr std::int32_t kCutGrey = RGB(96, 96, 96);

  // The class of a picture pixel (0x00BBGGRR) as the monster's hit map holds
  // it: black is see-through, as every monster picture is loaded.
  static Kind OfPixel(std::int32_t pPixel);
  // "see-through", "shadow", "solid", "flesh", "grip yellow", "cut yellow",
  // "deadly red", "mark green".
  static const char* Name(Kind pKind);

  // Bright enough to be solid: the brightest channel / 255 (the value of
  // RGBToHSV) reaches gSolidValue.
  static bool Solid(std::int32_t pColour) {
    const std::int32_t red = pColour & 0xFF;
    const std::int32_t green = (pColour >> 8) & 0xFF;
    const std::int32_t blue = (pColour >> 16) & 0xFF;
    std::int32_t brightest = red > green ? red : green;
    if (blue > brightest) brightest = blue;
    return brightest / 255.0 >= gSolidValue;
  }
  // Exactly gFleshColour.
  static bool Flesh(std::int32_t pColour);
  // Strong red: kills on touch from the side or a corner, never landed on.
  // The ground (black) is never deadly.
  static bool Deadly(std::int32_t pColour);
  // Flesh, or a solid colour of the mark-green or the light-yellow family:
  // the swordsman can hold on next to it.
  static bool Grip(std::int32_t pColour);
  // The mark-green family (gMarkColour is in it).
  static bool MarkGreen(std::int32_t pColour);
  // The light-yellow family that gives grip.
  static bool GripYellow(std::int32_t pColour);
  // Strong yellow, neither kEmpty nor flesh: the sword cuts it away.
  static bool Cuttable(std::int32_t pColour);
};
