/*
 * Defines the shared settings and per-frame state, all zero or empty until set. Play starts in the
 * not-started state, with playing as the next state. SetSharedSettings fills in the settings that
 * follow from the screen size.
 */
#include "game/modGlobals.h"

#include "base/Numbers.h"
#include "toolkit/graphics/zumSprite3.h"
#include "toolkit/input/clsKeyboard.h"

std::int32_t gScreenWidth = 0;
std::int32_t gScreenHeight = 0;
std::int16_t gParticleMode = 0;
double gSnapX = 0;
double gSnapY = 0;
double gBlockWidth = 0;
double gBlockHeight = 0;
std::int32_t gViewWidth = 0;
std::int32_t gViewHeight = 0;
double gViewCentreX = 0;
double gViewCentreY = 0;
double gGravity = 0;
std::int32_t gMarkColour = 0;
std::int32_t gFleshColour = 0;
double gSolidValue = 0;
std::int32_t gWorldLimit = 0;

std::int32_t gGameState = kStateNotStarted;
std::int32_t gNextState = kStatePlaying;
std::int32_t gStateFrames = 0;

std::unique_ptr<clsKeyboard> gKeyboard;

double gCameraX = 0;
double gCameraY = 0;
double gCameraSpeedX = 0;
double gCameraSpeedY = 0;
double gCameraLeadX = 0;
double gCameraLeadY = 0;
double gScrollX = 0;
double gScrollY = 0;

std::vector<RosterEntry> gRoster;
std::int32_t gMonstersLeft = 0;
double gNameShowUntil = 0;
std::unique_ptr<zumSprite3> gNotice;

void SetSharedSettings(std::int32_t screenWidth, std::int32_t screenHeight) {
  gScreenWidth = screenWidth;
  gScreenHeight = screenHeight;
  gParticleMode = 0;
  gSnapX = 1.0;
  gSnapY = 1.0;
  gBlockWidth = 3.0;
  gBlockHeight = 6.0;
  // Makes the view width a whole number of blocks: a 1366-wide screen gives Int(455.33) = 455
  // blocks, so 1365 pixels.
  gViewWidth = RoundToEven(gBlockWidth * Int(gScreenWidth / 3.0));
  // Makes the view height a whole number of blocks: a 768-high screen gives 128 blocks, so 768
  // pixels.
  gViewHeight = RoundToEven(gBlockHeight * Int(gScreenHeight / gBlockHeight));
  // Puts the centre on a block edge: 1365 / 3 / 2 = 227.5 cells, Int gives 227, so the centre is
  // at 681.
  gViewCentreX = Int(gViewWidth / gBlockWidth / 2.0) * gBlockWidth;
  gViewCentreY = Int(gViewHeight / gBlockHeight / 2.0) * gBlockHeight;
  gGravity = 0.02;
  // Packs three channel values into one integer, the first in the lowest byte.
  gMarkColour = 148 + 256 * 190 + 65536 * 57;
  gFleshColour = 16777215;
  gSolidValue = 0.65;
  gWorldLimit = 20500;
}
