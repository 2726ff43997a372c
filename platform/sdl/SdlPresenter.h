#pragma once
// How the game screen reaches the display: the one window, full screen on the
// desktop or in a resizable window. The game screen (the size the game is
// computed for) is fixed when the window opens: the window's own size in a
// window, the display's in full screen, each divided by the scale. It is
// shown at the largest whole multiple that fits, every game pixel a sharp
// square, letterboxed; only a window too small for even 1x shows it smaller,
// smoothly filtered. Over the picture, on the window alone, the presenter
// writes its own captions (a pause, a saved screenshot); nothing here changes
// what the game draws or does.
//
// Two ways to put the picture up, chosen when the window opens: a renderer
// that a GPU accelerates, or, when OpenGL is only a software rasteriser or no
// renderer is accelerated, the window's own surface, written directly (the
// cheapest path SDL has without a GPU).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/host/HostBase.h"
#include "platform/sdl/SdlCaption.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/ShownFrame.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace platform {

class SdlPresenter {
 public:
  // The smallest game screen: the game's cards and view need this much.
  static constexpr std::int32_t kSmallestGameWidth = 640;
  static constexpr std::int32_t kSmallestGameHeight = 480;

  struct Options {
    bool windowed = false;
    std::int32_t windowWidth = 0;  // 0: a share of the display
    std::int32_t windowHeight = 0;
    std::int32_t display = 0;
    std::int32_t scale = 0;      // 1 to 8; 0: chosen from the display's width
    std::int32_t gameWidth = 0;  // a game screen of this size (a replay's); 0: from the display
    std::int32_t gameHeight = 0;
  };

  // Null, with a one-line reason in *error, when the window cannot be made.
  static std::unique_ptr<SdlPresenter> Open(const Options& options, const char* title,
                                            std::string* error);
  ~SdlPresenter();
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;

  SDL_Window* Window() const { return window_.get(); }
  std::int32_t GameWidth() const { return gameWidth_; }
  std::int32_t GameHeight() const { return gameHeight_; }
  // One line for --verbose: the display, the game screen and the path.
  const std::string& Description() const { return description_; }

  void ToggleFullscreen();
  bool Fullscreen() const;
  // The next Present draws everything, not only the view.
  void Invalidate() { wholeFrame_ = true; }
  // The game screen: black, the view's border and its image.
  // pChanges, watching the view's bitmap, marks what was drawn on since the
  // last Present (null: anything may have been).
  void Present(const HostBase::ViewRect& view, const gdi::PixelView& pixels,
               const gdi::ChangeWatch* pChanges = nullptr);
  // A point of the window (in the window system's coordinates) on the game
  // screen; false outside the picture.
  bool ToGameScreen(std::int32_t x, std::int32_t y, std::int32_t* gameX, std::int32_t* gameY) const;
  // While paused the picture is shown dimmed with "Paused" over it.
  void ShowPaused(bool paused);
  // A line over the picture for so long; on the window only, never in the
  // game's picture or a screenshot.
  void ShowNotice(const std::string& text, std::uint32_t milliseconds);
  // True once when the notice has run out and the window must be drawn again.
  bool NoticeRanOut();
  // What has gone to the display: bytes of the window's pixels handed over,
  // and in how many presents, for --verbose.
  std::uint64_t BytesPresented() const { return bytesPresented_; }
  std::uint64_t Presents() const { return presents_; }
  // The game screen as a PNG file; false with the reason in *error.
  bool SavePng(const HostBase::ViewRect& view, const gdi::PixelView& pixels,
               const std::string& path, std::string* error) const;

 private:
  struct Rect {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
  };

  SdlPresenter() = default;
  bool Create(const Options& options, const char* title, std::string* error);
  bool ChooseRenderer(std::string* why);
  void DrawableSize(std::int32_t* width, std::int32_t* height) const;
  // Where the game screen lands in a drawable of this size.
  Rect Placement(std::int32_t drawableWidth, std::int32_t drawableHeight) const;
  // A rectangle of the game screen on the drawable.
  Rect Map(const Rect& picture, std::int32_t left, std::int32_t top, std::int32_t width,
           std::int32_t height) const;
  void PresentThroughRenderer(const HostBase::ViewRect& view, const gdi::PixelView& pixels);
  void PresentThroughSurface(const HostBase::ViewRect& view, const gdi::PixelView& pixels,
                             const gdi::ChangeWatch* changes);
  // Puts on the surface only what differs from shown_, each game pixel a
  // square of scale x scale, and lists where in changed_.
  void CopyChanges(SDL_Surface* surface, const Rect& inner, std::int32_t scale,
                   const gdi::PixelView& pixels, const gdi::ChangeWatch* changes, bool swap);
  // The captions for a picture of this place, painted to its size.
  void PaintCaptions(const Rect& picture);
  Rect PausedPlace(const Rect& picture) const;
  Rect NoticePlace(const Rect& picture) const;
  void DrawCaptionsOnRenderer(const Rect& picture);
  void DrawCaptionsOnSurface(SDL_Surface* surface, const Rect& picture, bool swap);

  // In the order they are made, so that they also go in the reverse one.
  sdl::WindowPtr window_;
  sdl::RendererPtr renderer_;
  sdl::TexturePtr texture_;
  std::int32_t textureWidth_ = 0;
  std::int32_t textureHeight_ = 0;
  std::int32_t gameWidth_ = 0;
  std::int32_t gameHeight_ = 0;
  std::string description_;
  int display_ = 0;
  // Where the window goes when it leaves full screen.
  int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
  bool wholeFrame_ = true;
  // The surface path remembers what it drew, to redraw only the view.
  SDL_Surface* lastSurface_ = nullptr;
  std::int32_t lastSurfaceWidth_ = 0;
  std::int32_t lastSurfaceHeight_ = 0;
  HostBase::ViewRect lastView_;
  std::vector<std::int32_t> columns_;  // source column of each target column
  // The view as last put on the surface, so that a frame hands the display
  // only the rectangles that changed (on the surface, in changed_).
  ShownFrame shown_;
  std::vector<SDL_Rect> changed_;
  std::uint64_t bytesPresented_ = 0;
  std::uint64_t presents_ = 0;
  // The view in the surface's own pixel format, for smooth scaling down.
  sdl::SurfacePtr scaledSource_;
  bool paused_ = false;
  SdlCaption pausedCaption_;
  std::string notice_;
  std::uint64_t noticeUntil_ = 0;  // SDL_GetTicks64
  bool noticeRanOut_ = false;
  SdlCaption noticeCaption_;
};

}  // namespace platform
