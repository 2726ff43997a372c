#pragma once
// The game's shared settings and its shared per-frame state: what the game
// screen, the swordsman, the monster, the camera and the roster all read.
// Main (shell/modMain.h) sets them up and runs the frame loop over them.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/RosterEntry.h"

class clsKeyboard;
class zumSprite3;

// --- shared settings, set once at start-up ---
extern std::int32_t gScreenWidth;
extern std::int32_t gScreenHeight;
extern std::int16_t gParticleMode;
extern double gSnapX;
extern double gSnapY;
extern double gBlockWidth;
extern double gBlockHeight;
extern std::int32_t gViewWidth;
extern std::int32_t gViewHeight;
extern double gViewCentreX;
extern double gViewCentreY;
extern double gGravity;
extern std::int32_t gMarkColour;
extern std::int32_t gFleshColour;
extern double gSolidValue;
extern std::int32_t gWorldLimit;

// Sets the shared settings for a game screen of that size.
void SetSharedSettings(std::int32_t screenWidth, std::int32_t screenHeight);

// --- game states ---
constexpr std::int32_t kStateNotStarted = 0;
constexpr std::int32_t kStatePlaying = 1;
constexpr std::int32_t kStateQuitting = 2;
constexpr std::int32_t kStateFramesCap = 30000;

extern std::int32_t gGameState;
extern std::int32_t gNextState;
extern std::int32_t gStateFrames;

extern std::unique_ptr<clsKeyboard> gKeyboard;

// --- camera, in pixels ---
extern double gCameraX;
extern double gCameraY;
extern double gCameraSpeedX;
extern double gCameraSpeedY;
extern double gCameraLeadX;
extern double gCameraLeadY;
extern double gScrollX;
extern double gScrollY;

// --- roster and notices ---
// The monster pictures in listing order; a picture's 1-based number i is gRoster[i - 1].
extern std::vector<RosterEntry> gRoster;
extern std::int32_t gMonstersLeft;
extern double gNameShowUntil;  // date-time, days
extern std::unique_ptr<zumSprite3> gNotice;
