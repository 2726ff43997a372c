#pragma once
// The game's shared settings, its shared per-frame state, and the entry
// procedure with its frame loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "shell/RosterEntry.h"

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

// --- game states and the frame loop ---
constexpr std::int32_t kStateNotStarted = 0;
constexpr std::int32_t kStatePlaying = 1;
constexpr std::int32_t kStateQuitting = 2;
constexpr std::int32_t kStateFramesCap = 30000;
constexpr std::int32_t kFrameMilliseconds = 20;
constexpr std::int32_t kCursorIdleFrames = 150;

extern std::int32_t gGameState;
extern std::int32_t gNextState;
extern std::int32_t gStateFrames;

// --- mouse cursor bookkeeping ---
extern bool gCursorVisible;
extern std::int32_t gCursorIdleFrames;
extern platform::ScreenPoint gCursorPos;
extern platform::ScreenPoint gLastCursorPos;

extern bool gSoundReady;
extern bool gSoundMuted;  // M switches it; --mute starts with it set
extern bool gVerbose;     // --verbose: say on stderr what the game does without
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
// The monster pictures in listing order; the design's entry i is gRoster[i - 1].
extern std::vector<RosterEntry> gRoster;
extern std::int32_t gMonstersLeft;
extern double gNameShowUntil;  // date-time, days
extern std::unique_ptr<zumSprite3> gNotice;

// What a run may change about Main, for replays and tests.
struct MainOptions {
  std::optional<std::uint64_t> seed;   // the clock's when empty
  std::function<void()> afterStartUp;  // runs once the roster is loaded
  std::function<void()> afterFrame;    // runs after every pass of the frame loop
  bool saveHistory = true;
  // Runs once however the run ends: after shut-down, before an error that
  // ends the run goes on to the caller, or from EndOfRun. Must not throw.
  std::function<void()> atEnd;
};

// The entry procedure: start-up, the frame loop until the game ends, shut-down.
// False when the run's defeats could not be kept (the message is shown).
bool Main(const MainOptions& pOptions = {});

// Runs the running Main's atEnd now, if it has not run yet; for a way out of
// the program that never returns through Main (a lost display, a signal that
// must end the program at once). It writes files: call it from the program's
// own flow (say, once a signal handler's flag is seen), never from inside the
// handler itself.
void EndOfRun();

// The pieces of Main, for the tests that drive the loop frame by frame.
void StartUp(std::optional<std::uint64_t> pSeed = std::nullopt);
void SetSharedSettings(std::int32_t screenWidth, std::int32_t screenHeight);
bool RunFramePass();  // one pass of the frame loop; false once the loop has ended
bool ShutDown(bool pSaveHistory = true);  // false as Main
void WaitForFrameDeadline(std::int32_t deadline);
std::int32_t FrameDeadline();

void ShowMouse();
void HideMouse();
bool IsFormOpen(const std::string& pFormName);
