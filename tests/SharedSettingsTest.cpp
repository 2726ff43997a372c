/*
 * Checks the view globals that SetSharedSettings derives from a screen size, and the fixed
 * playfield values it leaves in the other globals.
 */
#include <gtest/gtest.h>

#include "shell/modMain.h"

TEST(SharedSettingsTest, ViewIsWholeWorldUnitsCentredOnTheScreen) {
  const struct {
    std::int32_t screenWidth, screenHeight;
    std::int32_t viewWidth, viewHeight;
    double centreX, centreY;
  } cases[] = {
      {1024, 768, 1023, 768, 510, 384},
      {1366, 768, 1365, 768, 681, 384},
      {1920, 1080, 1920, 1080, 960, 540},
      {1025, 773, 1023, 768, 510, 384},
  };
  for (const auto& c : cases) {
    // The cases cut the screen down to multiples of 3 wide and 6 high, so 1025 x 773 gives 1023 x
    // 768. The centre is half of that, taken down the same way: 1023 / 2 = 511.5 gives 510.
    SetSharedSettings(c.screenWidth, c.screenHeight);
    EXPECT_EQ(gViewWidth, c.viewWidth) << c.screenWidth;
    EXPECT_EQ(gViewHeight, c.viewHeight) << c.screenHeight;
    EXPECT_EQ(gViewCentreX, c.centreX) << c.screenWidth;
    EXPECT_EQ(gViewCentreY, c.centreY) << c.screenHeight;
  }
}

TEST(SharedSettingsTest, ConstantsOfThePlayfield) {
  SetSharedSettings(1024, 768);
  EXPECT_EQ(gParticleMode, 0);
  EXPECT_EQ(gSnapX, 1.0);
  EXPECT_EQ(gSnapY, 1.0);
  EXPECT_EQ(gBlockWidth, 3.0);
  EXPECT_EQ(gBlockHeight, 6.0);
  EXPECT_EQ(gGravity, 0.02);
  EXPECT_EQ(gMarkColour, 148 + 256 * 190 + 65536 * 57);
  EXPECT_EQ(gFleshColour, 0xFFFFFF);
  EXPECT_EQ(gSolidValue, 0.65);
  EXPECT_EQ(gWorldLimit, 20500);
}
