#include "platform/host/EndsFromOutside.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "platform/host/LastSave.h"

namespace platform {

namespace {

// A closed terminal or session (SIGHUP) asks the game to close, as SIGTERM
// and SIGINT do through SDL; the next DoEvents passes the request on.
volatile sig_atomic_t gHangUp = 0;

extern "C" void OnHangUp(int) {
  gHangUp = 1;
}

bool gDisplayLost = false;

// Xlib ends the program when its connection to the X server breaks (the
// server went away, or the window was killed); whatever call of the frame
// met it cannot return. The game's last save runs first, then the program
// ends as Xlib would have ended it.
int OnDisplayLost(Display* display) {
  gDisplayLost = true;
  std::fprintf(stderr,
               "morrowgate: the connection to the display %s was lost; saving what the game "
               "keeps, then ending\n",
               display ? DisplayString(display) : "");
  std::fflush(stderr);
  RunLastSave();
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(1);
}

}  // namespace

void CatchEndsFromOutside() {
  struct sigaction action {};
  // Left alone when it is ignored already (nohup).
  if (::sigaction(SIGHUP, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) {
    action = {};
    action.sa_handler = OnHangUp;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGHUP, &action, nullptr);
  }
  // A terminal that is gone may leave stderr a pipe that nobody reads; a
  // message written to it must not end the game before it has saved.
  ::signal(SIGPIPE, SIG_IGN);
  XSetIOErrorHandler(OnDisplayLost);
}

void ReleaseEndsFromOutside() {
  XSetIOErrorHandler(nullptr);
  struct sigaction action {};
  if (::sigaction(SIGHUP, nullptr, &action) == 0 && action.sa_handler == OnHangUp) {
    ::signal(SIGHUP, SIG_DFL);
  }
}

bool TakeHangUpSignal() {
  if (!gHangUp) return false;
  gHangUp = 0;
  return true;
}

bool DisplayLost() {
  return gDisplayLost;
}

}  // namespace platform
