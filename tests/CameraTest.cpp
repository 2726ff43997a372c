#include <gtest/gtest.h>

#include <cmath>

#include "game/clsMan.h"
#include "game/modCamera.h"
#include "shell/modMain.h"

namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUpView(std::int32_t screenWidth, std::int32_t screenHeight) {
    SetSharedSettings(screenWidth, screenHeight);
    gCameraX = gCameraY = gCameraSpeedX = gCameraSpeedY = 0;
    gCameraLeadX = gCameraLeadY = 0;
    gMonstersLeft = 1;
  }
};

TEST_F(CameraTest, StandingStillConvergesOnTheManOrTheClamp) {
  const struct { double x, y; } cases[] = {{0.0, 0.0}, {10.7, 0.0}, {-33.2, 0.0}, {5.5, -200.0}};
  for (const auto& c : cases) {
    SetUpView(1024, 768);
    for (int frame = 0; frame < 2000; ++frame) CameraStep(c.x, c.y, c.x, c.y, clsMan::kAlive);
    EXPECT_NEAR(gCameraX, std::floor(c.x) * 3, 1e-6) << c.x;
    EXPECT_NEAR(gCameraY, std::min(std::floor(c.y) * 6, -0.3 * gViewHeight), 1e-6) << c.y;
    // The man's pixel column lands on the view centre or one pixel left of it.
    const double column = std::floor(c.x) * gBlockWidth + gScrollX;
    EXPECT_TRUE(column == gViewCentreX || column == gViewCentreX - 1) << column;
  }
}

TEST_F(CameraTest, WalkingRightBuildsAboutA294PixelLookAhead) {
  SetUpView(1280, 1024);
  gViewWidth = 1280;  // the camera's reference view
  double x = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    CameraStep(x, 0, x + 0.5, 0, clsMan::kAlive);
    x += 0.5;
  }
  // Each frame adds 5 before the target is taken, then 1.7 % is lost.
  EXPECT_NEAR(gCameraLeadX, 5 * 0.983 / 0.017, 0.01);
  EXPECT_NEAR(gCameraLeadX / 0.983, 294, 1);
}

TEST_F(CameraTest, LookAheadOnlyFadesAfterDeathOrTheLastDefeat) {
  const struct {
    std::int32_t manState;
    std::int32_t monstersLeft;
  } cases[] = {{clsMan::kDead, 1}, {clsMan::kAlive, 0}};
  for (const auto& c : cases) {
    SetUpView(1280, 1024);
    gMonstersLeft = c.monstersLeft;
    gCameraLeadX = 100;
    gCameraLeadY = 100;
    CameraStep(0, 0, 10, -10, c.manState);
    EXPECT_DOUBLE_EQ(gCameraLeadX, 100 * 0.983);
    EXPECT_DOUBLE_EQ(gCameraLeadY, 100 * 0.975);
  }
}

TEST_F(CameraTest, CameraNeverSinksBelowTheClamp) {
  SetUpView(1024, 768);
  gCameraY = -100;  // the spring leaves it near -100, below the lowest allowed camera
  CameraStep(0, -16.5, 0, -16.5, clsMan::kAlive);
  EXPECT_DOUBLE_EQ(gCameraY, -230.4);
  EXPECT_EQ(gCameraSpeedY, 0);
}

TEST_F(CameraTest, ScrollIsTheWholePixelFloor) {
  SetUpView(1024, 768);
  // A camera resting on its target (through the look-ahead) at 12.5 pixels
  // right of the view centre.
  gCameraX = gViewCentreX + 12.5;
  gCameraLeadX = gCameraX;
  CameraStep(0, 0, 0, 0, clsMan::kDead);
  EXPECT_DOUBLE_EQ(gViewCentreX - gCameraX, -12.5);
  EXPECT_EQ(gScrollX, -13);
}

}  // namespace
