#pragma once
// The entry procedure with its frame loop, on top of the game: start-up, one
// pass of the loop per frame, shut-down. The state they share with the game
// is in game/modGlobals.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/RunSwitches.h"
#include "game/modGlobals.h"
#include "platform/host/Host.h"

constexpr std::int32_t kFrameMilliseconds = 20;
constexpr std::int32_t kCursorIdleFrames = 150;

// The game state after the player asked to play again once the swordsman
// died: like quitting it lasts one frame and closes the game window, and
// then Main starts a new run as the program's start would.
constexpr std::int32_t kStateNewRun = 3;

// --- mouse cursor bookkeeping ---
extern bool gCursorVisible;
extern std::int32_t gCursorIdleFrames;
extern platform::ScreenPoint gCursorPos;
extern platform::ScreenPoint gLastCursorPos;

// What a run may change about Main, for replays and tests.
struct MainOptions {
  std::optional<std::uint64_t> seed;   // the clock's when empty
  std::function<void()> afterStartUp;  // runs once the roster is loaded, in every run
  std::function<void()> afterFrame;    // runs after every pass of the frame loop
  bool saveHistory = true;
  // Runs when the player asks to play again, once the old run's window has
  // closed and before its defeats are saved. False ends the program there
  // instead, as a replay, which holds one run, does. A new run's seed is the
  // clock's.
  std::function<bool()> beforeNewRun;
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
bool RunFramePass();  // one pass of the frame loop; false once the loop has ended
bool ShutDown(bool pSaveHistory = true);  // false as Main
// After a pass that ended in kStateNewRun: saves the run's defeats, then
// starts up again as the program does. False as Main.
bool StartNewRun(bool pSaveHistory = true, std::optional<std::uint64_t> pSeed = std::nullopt);
// The seed the running run started from.
std::uint64_t RunSeed();
// Whether Enter (Start on a pad) would begin a new run now: the swordsman is
// dead and the game plays on.
bool PlayAgainOffered();
void WaitForFrameDeadline(std::int32_t deadline);

void ShowMouse();
void HideMouse();
bool IsFormOpen(const std::string& pFormName);
