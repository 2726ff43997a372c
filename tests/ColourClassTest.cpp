// The colour class of a monster picture's pixel: every pixel in exactly one,
// decided by the same tests the swordsman uses.

#include <gtest/gtest.h>

#include <cstdint>

#include "game/ColourClass.h"
#include "shell/modMain.h"
#include "toolkit/graphics/modGraphic.h"

namespace {

TEST(ColourClass, EachPixelFallsInOneClass) {
  // Each test sets the shared settings first, so the classes are judged under the same 1280 x 1024
  // settings in any test order.
  SetSharedSettings(1280, 1024);
  const struct {
    std::int32_t pixel;
    ColourClass::Kind kind;
    const char* why;
  } cases[] = {
      {RGB(0, 0, 0), ColourClass::kSeeThrough, "black is see-through"},
      {RGB(1, 1, 1), ColourClass::kShadow, "any other dark colour is a shadow"},
      {RGB(165, 165, 165), ColourClass::kShadow, "brightest channel 165 is not solid"},
      {RGB(160, 0, 0), ColourClass::kShadow, "a dark red kills only where it is solid"},
      {RGB(166, 166, 166), ColourClass::kSolid, "brightest channel 166 is solid"},
      {RGB(254, 255, 255), ColourClass::kSolid, "flesh is only pure white"},
      {RGB(255, 255, 255), ColourClass::kFlesh, ""},
      {RGB(166, 0, 0), ColourClass::kDeadlyRed, "the darkest solid red still kills"},
      {RGB(255, 0, 0), ColourClass::kDeadlyRed, ""},
      {RGB(148, 190, 57), ColourClass::kMarkGreen, "gMarkColour"},
      {RGB(230, 230, 60), ColourClass::kGripYellow, "grip yellow, which the sword also cuts"},
      {RGB(255, 255, 0), ColourClass::kCutYellow, "saturation 1 gives no grip"},
      {RGB(255, 128, 0), ColourClass::kSolid, "orange is neither"},
  };
  for (const auto& c : cases) {
    // The pixel is printed in hex. RGB puts red in the low byte, so RGB(255, 0, 0) shows as ff.
    EXPECT_EQ(ColourClass::OfPixel(c.pixel), c.kind) << std::hex << c.pixel << " " << c.why;
  }
  EXPECT_TRUE(ColourClass::Cuttable(RGB(230, 230, 60)));
  EXPECT_TRUE(ColourClass::Grip(RGB(230, 230, 60)));
  EXPECT_TRUE(ColourClass::Grip(gMarkColour));
  // Cuttable and Deadly also take the kind of value frmMain's GetColour returns, where kEmpty is
  // empty space.
  EXPECT_FALSE(ColourClass::Cuttable(ColourClass::kEmpty));
  EXPECT_FALSE(ColourClass::Deadly(0));  // the ground
}

// Painters and tests paint with the samples: each must stay in its class.
TEST(ColourClass, EachSampleIsOfItsClassAndACutCellIsAShadow) {
  SetSharedSettings(1280, 1024);
  const struct {
    std::int32_t colour;
    ColourClass::Kind kind;
  } cases[] = {
      {ColourClass::kFleshSample, ColourClass::kFlesh},
      {ColourClass::kGripYellowSample, ColourClass::kGripYellow},
      {ColourClass::kCutYellowSample, ColourClass::kCutYellow},
      {ColourClass::kDeadlyRedSample, ColourClass::kDeadlyRed},
      {ColourClass::kMarkGreenSample, ColourClass::kMarkGreen},
      {ColourClass::kCutGrey, ColourClass::kShadow},
  };
  // Each sample colour must fall in its own class. kCutGrey, the colour a cut cell takes, must
  // read as a shadow.
  for (const auto& c : cases) {
    EXPECT_EQ(ColourClass::OfPixel(c.colour), c.kind) << ColourClass::Name(c.kind);
  }
  // The samples are tied to the globals, so a change to gMarkColour or gFleshColour shows up here.
  EXPECT_EQ(ColourClass::kMarkGreenSample, gMarkColour);
  EXPECT_EQ(ColourClass::kFleshSample, gFleshColour);
}

}  // namespace
