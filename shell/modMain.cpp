#include "shell/modMain.h"

#include <chrono>
#include <cmath>

#include "base/Random.h"
#include "game/clsMan.h"
#include "game/frmMain.h"
#include "game/modRoster.h"
#include "platform/audio/AudioDevice.h"
#include "platform/input/VirtualKeys.h"
#include "platform/time/TickMath.h"
#include "toolkit/graphics/zumSprite3.h"
#include "toolkit/input/clsKeyboard.h"

bool gCursorVisible = false;
std::int32_t gCursorIdleFrames = kCursorIdleFrames;
platform::ScreenPoint gCursorPos;
platform::ScreenPoint gLastCursorPos;

namespace {

constexpr std::int32_t kServiceTimerMs = 1000;
constexpr std::int32_t kDeadlineTooFarAhead = 30;

// The frame deadline of the loop, in clock milliseconds; 0 before the first frame.
std::int32_t gFrameDeadline = 0;

// The running Main's atEnd until it has run.
std::function<void()> gAtEnd;

std::uint64_t gRunSeed = 0;

platform::Host& Host() {
  return platform::CurrentHost();
}

using platform::WrapAdd;
using platform::WrapSub;

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

void LoadServiceWindow() {
  platform::WindowHandlers handlers;
  // The service window closes itself once it is the program's last window.
  handlers.onTimer = [] {
    if (Host().OpenWindowCount() == 1 && Host().OpenWindowName(0) == "zumForm") {
      Host().CloseWindow("zumForm");
    }
  };
  handlers.timerIntervalMs = kServiceTimerMs;
  Host().LoadWindow("zumForm", std::move(handlers));
}

void ApplyCursorIdleRule() {
  const bool moved = gCursorPos.x != gLastCursorPos.x || gCursorPos.y != gLastCursorPos.y;
  if (gCursorVisible) {
    if (!moved) {
      gCursorIdleFrames -= 1;
      if (gCursorIdleFrames < 0) HideMouse();
    } else {
      gCursorIdleFrames = kCursorIdleFrames;
    }
  } else if (moved) {
    ShowMouse();
    gCursorIdleFrames = kCursorIdleFrames;
  }
}

// What a run leaves behind that the program's start finds untouched: the
// view's place and the notice on the screen.
void ClearRunLeftovers() {
  gCameraX = gCameraY = gCameraSpeedX = gCameraSpeedY = 0;
  gCameraLeadX = gCameraLeadY = gScrollX = gScrollY = 0;
  gStateFrames = 0;
  gNotice.reset();
}

void RunStateWork() {
  if (gGameState == kStatePlaying) {
    if (gStateFrames == 1) {
      frmMain = std::make_unique<forms::frmMain>();
      frmMain->Zum_Initialize();
      frmMain->Show();
      HideMouse();
    }
    // Asked for on a frame that began with him dead, so the death notice has
    // been seen; Escape in the same frame wins.
    const bool offered = PlayAgainOffered();
    frmMain->MainLoop();
    if (offered && gNextState == kStatePlaying && gKeyboard->KeyDown(platform::vk::kReturn)) {
      gNextState = kStateNewRun;
    }
  } else if (gGameState == kStateQuitting || gGameState == kStateNewRun) {
    if (IsFormOpen("frmMain")) {
      frmMain->Zum_Terminate();
      Host().CloseWindow("frmMain");
      frmMain.reset();
    }
  }
}

}  // namespace

void StartUp(std::optional<std::uint64_t> pSeed) {
  gRunSeed = pSeed ? *pSeed : ClockSeed();
  Randomize(gRunSeed);
  Host().TimeBeginPeriod(1);
  LoadServiceWindow();

  gSoundReady = false;
  gSoundReady = platform::AudioStartUp();

  gCursorPos = Host().GetCursorPos();
  gLastCursorPos = gCursorPos;
  gCursorIdleFrames = kCursorIdleFrames;

  SetSharedSettings(Host().ScreenWidth(), Host().ScreenHeight());

  gGameState = kStateNotStarted;
  gNextState = kStatePlaying;
  ClearRunLeftovers();

  gKeyboard = std::make_unique<clsKeyboard>();
  gKeyboard->Initialize();

  LoadRoster();

  gFrameDeadline = 0;
}

bool RunFramePass() {
  gCursorPos = Host().GetCursorPos();
  ApplyCursorIdleRule();
  gLastCursorPos = gCursorPos;

  gKeyboard->Check();

  if (gNextState != gGameState) {
    gStateFrames = 0;
    gGameState = gNextState;
    ShowMouse();
    gCursorIdleFrames = kCursorIdleFrames;
  }
  if (gStateFrames < kStateFramesCap) gStateFrames += 1;

  RunStateWork();

  Host().DoEvents();
  WaitForFrameDeadline(gFrameDeadline);
  // The next deadline counts from now: a slow frame is not caught up.
  // Why: docs/BEHAVIOUR.md#world-slow-frame-not-caught-up
  gFrameDeadline = WrapAdd(Host().TimeGetTime(), kFrameMilliseconds);
  return gGameState != kStateQuitting && gGameState != kStateNewRun;
}

bool ShutDown(bool pSaveHistory) {
  // With no pictures there is nothing of the run to keep.
  const bool kept = !pSaveHistory || SaveHistory() || gRoster.empty();
  Host().CloseWindow("zumForm");
  // The world goes with the game window, the keyboard reader leaves every key up.
  frmMain.reset();
  gKeyboard.reset();
  return kept;
}

bool StartNewRun(bool pSaveHistory, std::optional<std::uint64_t> pSeed) {
  const bool kept = ShutDown(pSaveHistory);
  StartUp(pSeed);
  return kept;
}

std::uint64_t RunSeed() {
  return gRunSeed;
}

bool PlayAgainOffered() {
  return gGameState == kStatePlaying && gNextState == kStatePlaying && frmMain && frmMain->mMan &&
         frmMain->mMan->mState == clsMan::kDead;
}

bool Main(const MainOptions& pOptions) {
  gAtEnd = pOptions.atEnd;
  bool kept = true;
  try {
    StartUp(pOptions.seed);
    for (;;) {
      if (pOptions.afterStartUp) pOptions.afterStartUp();
      bool running = true;
      while (running) {
        running = RunFramePass();
        if (pOptions.afterFrame) pOptions.afterFrame();
      }
      if (gGameState != kStateNewRun) break;
      if (pOptions.beforeNewRun && !pOptions.beforeNewRun()) break;
      kept = StartNewRun(pOptions.saveHistory) && kept;
    }
    kept = ShutDown(pOptions.saveHistory) && kept;
  } catch (...) {
    EndOfRun();
    throw;
  }
  EndOfRun();
  return kept;
}

void EndOfRun() {
  // Taken out first, so that it runs once even if it is called again from
  // within itself.
  const std::function<void()> atEnd = std::move(gAtEnd);
  gAtEnd = nullptr;
  if (atEnd) atEnd();
}

void WaitForFrameDeadline(std::int32_t deadline) {
  // The host sleeps to a moment as closely as its timer allows and the loop
  // spins for the rest: 5 ms on a plain sleep, the timer's latency on the
  // desktop's precise one. Why: docs/BEHAVIOUR.md#world-spin-before-deadline
  const std::int32_t spinMargin = Host().FrameSpinMargin();
  for (;;) {
    const std::int32_t a = Host().TimeGetTime();
    const std::int32_t b = Host().TimeGetTime();
    // Compared by wrapped difference: the clock's sign change and its wrap
    // fall between a deadline and the clock like any other millisecond.
    if (WrapSub(deadline, b) >= kDeadlineTooFarAhead || WrapSub(a, deadline) >= 0) return;
    if (WrapSub(deadline, Host().TimeGetTime()) > spinMargin) {
      Host().SleepUntil(WrapSub(deadline, spinMargin));
    }
  }
}

void ShowMouse() {
  while (Host().ShowCursor(true) <= 0) {
  }
  gCursorVisible = true;
}

void HideMouse() {
  while (Host().ShowCursor(false) >= 0) {
  }
  gCursorVisible = false;
}

bool IsFormOpen(const std::string& pFormName) {
  const std::int32_t count = Host().OpenWindowCount();
  for (std::int32_t i = 0; i <= count - 1; ++i) {
    if (Host().OpenWindowName(i) == pFormName) return true;
  }
  return false;
}
