#pragma once
// A message shown in the game's own window, drawn with our own text drawing,
// for desktops where the system's message box cannot be shown (no dialog
// helper, no X core fonts, a bare X server): without it a game started from a
// launcher that meets an error would simply vanish.

#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

class SdlMessageScreen {
 public:
  // The hint under every message.
  static constexpr char kDismissHint[] = "Press any key or click to go on.";

  // Shows the text in a box in the middle of the window until a key is
  // pressed, the mouse is clicked or the window is asked to close (that
  // request stays pending for the game). The window is shown for it; what it
  // showed before is the caller's to put back. False when nothing could be
  // shown at all.
  static bool Show(SDL_Window* window, SDL_Renderer* renderer, const std::string& title,
                   const std::string& text);
};

}  // namespace platform
