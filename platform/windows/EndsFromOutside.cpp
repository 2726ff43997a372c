#include "platform/host/EndsFromOutside.h"

#include <windows.h>

#include <atomic>

#include "platform/host/LastSave.h"

// Windows ends a program from outside in two ways the game must save for: the
// session ends (the player logs off or shuts down), which the window hears as
// WM_QUERYENDSESSION and WM_ENDSESSION, and the console it was started from
// is closed, which a console control handler hears. Both ask the game to
// close, as a hang-up does elsewhere.
namespace platform {

namespace {

std::atomic<bool> gHangUp{false};
HHOOK gHook = nullptr;
// Set once the game has let go of the ends, that is, has closed and saved.
HANDLE gReleased = nullptr;

// Sees the messages sent to this thread's windows before their window
// procedure does, so the game needs no hand in the window's own procedure.
LRESULT CALLBACK OnWindowMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (message->message == WM_QUERYENDSESSION) {
      // The game starts closing on its next frame; the answer stays yes.
      gHangUp = true;
    } else if (message->message == WM_ENDSESSION && message->wParam) {
      // Once the window has answered this the session may end the program
      // at any moment, before another frame: the game's last save runs now.
      gHangUp = true;
      RunLastSave();
    }
  }
  return CallNextHookEx(gHook, code, wParam, lParam);
}

// Runs on a thread of its own. The program ends when this returns, so a
// closed console waits for the game to close (the system gives it a few
// seconds, then ends it anyway). Ctrl+C and Ctrl+Break go on to the next
// handler, the C runtime's, which raises SIGINT and SIGBREAK as before.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_CLOSE_EVENT && event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT) {
    return FALSE;
  }
  gHangUp = true;
  if (gReleased) WaitForSingleObject(gReleased, INFINITE);
  return TRUE;
}

}  // namespace

void CatchEndsFromOutside() {
  if (!gReleased) gReleased = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (gReleased) ResetEvent(gReleased);
  if (!gHook) {
    gHook = SetWindowsHookExW(WH_CALLWNDPROC, OnWindowMessage, nullptr, GetCurrentThreadId());
  }
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void ReleaseEndsFromOutside() {
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  if (gHook) UnhookWindowsHookEx(gHook);
  gHook = nullptr;
  // A closed console waiting in OnConsoleEvent may now let the program end.
  if (gReleased) SetEvent(gReleased);
}

bool TakeHangUpSignal() {
  return gHangUp.exchange(false);
}

bool DisplayLost() {
  // The desktop's window system is part of Windows itself: it cannot go away
  // while the program runs, so no end comes from it.
  return false;
}

}  // namespace platform
