#pragma once
// Ends that come from outside the game while it runs: a closed terminal or
// session, and a lost connection to the display. The host asks for them
// while its window is open and polls for a hang-up once a frame; a lost
// display cannot wait for the frame, so the game's last save (LastSave.h)
// runs at once and the program ends. Each system has its implementation in
// its own folder (platform/posix).

namespace platform {

// Starts catching them; a hang-up that is ignored already (nohup) stays so.
void CatchEndsFromOutside();
// Gives them back to the system's defaults.
void ReleaseEndsFromOutside();
// Whether a hang-up came since the last call.
bool TakeHangUpSignal();
// Whether the display's connection was lost: no window or message box can be
// shown any more.
bool DisplayLost();

}  // namespace platform
