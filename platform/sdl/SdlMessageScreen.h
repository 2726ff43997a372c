#pragma once
// A message shown in the game's own window, drawn with our own text drawing,
// for desktops where the system's message box cannot be shown (no dialog
// helper, no X core fonts, a bare X server): without it a game started from a
// launcher that meets an error would simply vanish.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/host/HostBase.h"

struct SDL_Window;

namespace platform {

class SdlMessageScreen {
 public:
  // The hint under every message.
  static constexpr char kDismissHint[] = "Press any key or click to go on.";

  // Puts a picture on the game screen, alone, at the given place.
  using Presenter = std::function<void(const HostBase::ViewRect&, const gdi::PixelView&)>;

  // Shows the text in a box in the middle of the game screen until a key is
  // pressed, the mouse is clicked, the window is asked to close (that
  // request stays pending for the game) or giveWay, asked a few times a
  // second, says true. The window is shown for it; what it showed before is
  // the caller's to put back. False when nothing could be shown at all.
  static bool Show(SDL_Window* window, std::int32_t screenWidth, std::int32_t screenHeight,
                   const Presenter& present, const std::string& title, const std::string& text,
                   const std::function<bool()>& giveWay = nullptr);
};

}  // namespace platform
