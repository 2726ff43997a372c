/*
 * Shows a message as a panel over the game window and waits until the player dismisses it. Panel
 * paints the title, the word-wrapped text and the dismiss hint into an offscreen bitmap sized to
 * the text and the screen; Show centres it inside a one-pixel frame, hands it to the caller's
 * presenter, then waits on SDL events in slices. It repaints on expose or resize and stops at a
 * fresh key press, a click, a close request or when giveWay says so. False, with nothing shown,
 * when there is no window or no colour pixels.
 */
#include "platform/sdl/SdlMessageScreen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/MemoryDC.h"

namespace platform {

namespace {

constexpr gdi::COLORREF kPanel = 0x402818;   // dark blue, 0x00BBGGRR
constexpr gdi::COLORREF kBorder = 0xC0C0C0;  // light grey
constexpr gdi::COLORREF kText = 0xFFFFFF;
constexpr std::int32_t kMargin = 24;
constexpr std::int32_t kWidestPanel = 900;
constexpr std::int32_t kFontHeight = -18;  // pixels of character height
// giveWay is asked at least this often while no event comes.
constexpr std::int32_t kWaitSliceMs = 100;

// The panel painted into its own bitmap: title, message, hint.
class Panel {
 public:
  // Members start in declaration order, so image_ and dc_ exist before fontInUse_ selects the
  // normal font for measuring.
  Panel(std::int32_t screenWidth, std::int32_t screenHeight, const std::string& title,
        const std::string& text)
      : font_(gdi::CreateFontIndirect(Description(400))),
        bold_(gdi::CreateFontIndirect(Description(700))),
        fontInUse_(dc_, font_.get()) {
    // Worked: an 800-pixel screen gives min(900, 752) = 752 wide with 704 for text; a 1920 screen
    // gives 900 and 852.
    width_ = std::max<std::int32_t>(1, std::min(kWidestPanel, screenWidth - 2 * kMargin));
    const std::int32_t textWidth = std::max<std::int32_t>(1, width_ - 2 * kMargin);
    gdi::Rect measure{0, 0, textWidth, 0};
    // DT_CALCRECT only measures and returns the wrapped text's height; nothing is drawn.
    const std::int32_t textHeight =
        gdi::DrawText(dc_, text, measure, gdi::DT_WORDBREAK | gdi::DT_CALCRECT);
    // A line height that spans both ascenders and descenders.
    const std::int32_t line = gdi::GetTextExtent(dc_, "Ag").cy;
    // Margin, title and gap, text, gap and hint, margin: with a 21-pixel line and 63 of text that
    // is 24+42+63+42+24 = 195, capped by the screen.
    height_ = std::min(std::max<std::int32_t>(1, screenHeight - 2 * kMargin),
                       kMargin + line * 2 + textHeight + line * 2 + kMargin);

    image_.Hold(gdi::OwnedBitmap(gdi::CreateCompatibleBitmap(width_, height_)));
    // Without a bitmap nothing is painted; Pixels then gives an empty view and Show returns false.
    if (image_.bitmap() == nullptr) return;
    Paint(title, text, textWidth, line);
  }
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  gdi::PixelView Pixels() const {
    return image_.bitmap() != nullptr ? gdi::GetBitmapPixels(image_.bitmap()) : gdi::PixelView{};
  }

 private:
  static gdi::LogFont Description(std::int32_t weight) {
    gdi::LogFont description;
    description.height = kFontHeight;
    description.weight = weight;
    description.faceName = "Arial";
    return description;
  }

  void Paint(const std::string& title, const std::string& text, std::int32_t textWidth,
             std::int32_t line) {
    {
      // Scoped so the pen and brush are deselected and deleted right after the frame; the pen
      // draws the border and the brush fills the panel.
      const gdi::OwnedSelection pen(dc_, gdi::CreatePen(gdi::PS_SOLID, 2, kBorder));
      const gdi::OwnedSelection brush(dc_, gdi::CreateSolidBrush(kPanel));
      gdi::Rectangle(dc_, 0, 0, width_, height_);
    }

    gdi::SetBkMode(dc_, gdi::TRANSPARENT);
    gdi::SetTextColor(dc_, kText);
    gdi::Rect heading{kMargin, kMargin, kMargin + textWidth, kMargin + line};
    gdi::SelectFont(dc_, bold_.get());
    gdi::DrawText(dc_, title, heading, gdi::DT_SINGLELINE);
    gdi::SelectFont(dc_, font_.get());
    // The body stops above the hint, so text too long for a capped panel is cut off rather than
    // drawn over the hint.
    gdi::Rect body{kMargin, kMargin + line * 2, kMargin + textWidth, height_ - kMargin - line * 2};
    gdi::DrawText(dc_, text, body, gdi::DT_WORDBREAK);
    gdi::Rect hint{kMargin, height_ - kMargin - line, kMargin + textWidth, height_ - kMargin};
    gdi::DrawText(dc_, SdlMessageScreen::kDismissHint, hint, gdi::DT_SINGLELINE);
  }

  // Destroyed in reverse: the context's own font goes back, the context and
  // its image go, and then the fonts, no longer selected anywhere.
  gdi::OwnedFont font_;
  gdi::OwnedFont bold_;
  gdi::MemoryDC image_;
  const gdi::HDC dc_ = image_.dc();
  gdi::Selection<gdi::HFONT> fontInUse_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

// Whether the event ends the message; a close request is put back for the
// game to see.
bool Dismisses(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      // A held key's repeats do not count: the player must press a key anew.
      return event.key.repeat == 0;
    case SDL_MOUSEBUTTONDOWN:
      return true;
    case SDL_QUIT:
      return true;
    case SDL_WINDOWEVENT:
      return event.window.event == SDL_WINDOWEVENT_CLOSE;
    default:
      return false;
  }
}

}  // namespace

bool SdlMessageScreen::Show(SDL_Window* window, std::int32_t screenWidth, std::int32_t screenHeight,
                            const Presenter& present, const std::string& title,
                            const std::string& text, const std::function<bool()>& giveWay) {
  if (window == nullptr) return false;
  const Panel panel(screenWidth, screenHeight, title, text);
  const gdi::PixelView pixels = panel.Pixels();
  if (pixels.data == nullptr || pixels.monochrome) return false;
  // The panel inside a one-pixel frame, in the middle of the game screen.
  const HostBase::ViewRect where{(screenWidth - pixels.width - 2) / 2,
                                 (screenHeight - pixels.height - 2) / 2, pixels.width + 2,
                                 pixels.height + 2};
  // Shown and raised so the message is seen even when the window was hidden or behind another.
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  present(where, pixels);

  // Keys and clicks that came before the message was up must not close it.
  SDL_PumpEvents();
  // Pumping first brings the system's pending input into the queue; the flushed range takes key,
  // text and mouse events up to button releases.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEBUTTONUP);
  for (;;) {
    // Asked before each wait, so the screen gives way within one slice.
    if (giveWay && giveWay()) break;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kWaitSliceMs) == 0) continue;
    if (Dismisses(event)) {
      // A close request is put back for the game's own event loop; a key or click is used up here.
      if (event.type == SDL_QUIT || event.type == SDL_WINDOWEVENT) SDL_PushEvent(&event);
      break;
    }
    // Exposing or resizing can lose the window's picture, so the panel is shown again.
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
      present(where, pixels);
    }
  }
  return true;
}

}  // namespace platform
