#pragma once
// What the game still keeps when it is ended where no orderly shut-down can
// follow: the connection to the display is lost, and the window system's
// library ends the program in the middle of a frame. The game leaves its save
// here; the host that finds out runs it once, just before the program ends.

#include <functional>

namespace platform {

// Replaces the save; an empty one leaves nothing to do.
void SetLastSave(std::function<void()> save);
// Runs the save once; later calls do nothing. Never throws.
void RunLastSave();

}  // namespace platform
