/*
 * Opens the game window on a chosen display, settles the game screen's size and whole scale, and
 * picks one of three ways to show frames: an accelerated renderer, the window's own surface, or
 * SDL's software renderer. Each Present draws the game's view inside its border into the rectangle
 * that Placement finds, then dims it for a pause and lays the caption pictures on top. On the
 * surface path, state kept between frames (the last surface and view, the per-column map, the kept
 * frame in shown_) lets an unchanged layout send only the changed rectangles to the window. Open
 * must succeed before any other call, and gameWidth_ and gameHeight_ drive Placement, Map,
 * ToGameScreen and SavePng alike.
 */
#include "platform/sdl/SdlPresenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/picture/PngFile.h"

namespace platform {

namespace {

// A display wider than this gets a game screen of at least kSmallestAutoWidth
// pixels, each game pixel shown as a square of whole screen pixels.
constexpr std::int32_t kWidestUnscaled = 2560;
// Only used when the display is wider than kWidestUnscaled: the automatic scale is the drawable
// width divided by this, so 3840 pixels gives 3.
constexpr std::int32_t kSmallestAutoWidth = 1280;
// Upper bound for both a requested and an automatic scale, so 20000 pixels across still gives 8,
// not 15.
constexpr std::int32_t kMostScale = 8;
constexpr unsigned kGlRenderer = 0x1F01;  // glGetString's GL_RENDERER

// SDL's last error text, or a fixed phrase when SDL left it empty, so that messages built around
// it never hold a bare "()".
std::string SdlReason() {
  const char* error = SDL_GetError();
  return error && *error ? error : "no reason given";
}

// Names of OpenGL drivers that draw on the processor.
bool IsSoftwareGl(const std::string& name) {
  // A substring match, case-sensitive, so a renderer string that merely contains one of these
  // words counts; an empty name contains none, which is how renderers other than OpenGL pass this
  // test.
  for (const char* word : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"}) {
    if (name.find(word) != std::string::npos) return true;
  }
  return false;
}

// glGetString is looked up through SDL at run time rather than linked; the result is empty when
// the function cannot be found or gives back null.
std::string GlRendererName() {
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  const unsigned char* name = getString(kGlRenderer);
  return name ? reinterpret_cast<const char*>(name) : "";
}

// Exchanges the low and third bytes, keeps the second and clears the top one: 0x00BBGGRR becomes
// 0x00RRGGBB, which is the order of SDL's RGB888 and ARGB8888 surfaces.
std::uint32_t SwapRedBlue(std::uint32_t pixel) {
  return (pixel & 0x0000FF00u) | ((pixel & 0xFFu) << 16) | ((pixel >> 16) & 0xFFu);
}

}  // namespace

// Any failure in Create leaves its reason in *error; the half-made presenter is destroyed here,
// its destructor releasing whatever was created so far, and the caller gets null.
std::unique_ptr<SdlPresenter> SdlPresenter::Open(const Options& options, const char* title,
                                                 std::string* error) {
  std::unique_ptr<SdlPresenter> presenter(new SdlPresenter());
  if (!presenter->Create(options, title, error)) return nullptr;
  return presenter;
}

SdlPresenter::~SdlPresenter() {
  // In turn: textures before the renderer that made them, the renderer
  // before its window.
  pausedCaption_.DropTexture();
  noticeCaption_.DropTexture();
  scaledSource_.reset();
  texture_.reset();
  renderer_.reset();
  window_.reset();
}

// Works in three steps, each of which can fail with a reason: check the display and read its
// desktop mode, create the window, then choose the game screen's size and scale and a way to
// present.
bool SdlPresenter::Create(const Options& options, const char* title, std::string* error) {
  const int displays = SDL_GetNumVideoDisplays();
  // SDL gives a negative count when it cannot count displays, so any index fails then and the
  // message shows 0.
  if (options.display < 0 || options.display >= displays) {
    *error = "there is no display " + std::to_string(options.display) + " (this desktop has " +
             std::to_string(std::max(displays, 0)) + ", counted from 0)";
    return false;
  }
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(options.display, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
    *error = "cannot read the size of display " + std::to_string(options.display) + " (" +
             SdlReason() + ")";
    return false;
  }
  // The window's size in the window system's units; its drawable may have
  // more pixels on a high-DPI desktop. The window the game opens by itself
  // is never smaller than the smallest game screen.
  const bool sizeGiven = options.windowWidth > 0 && options.windowHeight > 0;
  // With no size asked for, the window is three quarters of the desktop mode: 1920 x 1080 gives
  // 1440 x 810, unless that is below the smallest game screen.
  std::int32_t width = options.windowWidth;
  std::int32_t height = options.windowHeight;
  if (!sizeGiven) {
    width = std::max(kSmallestGameWidth, mode.w * 3 / 4);
    height = std::max(kSmallestGameHeight, mode.h * 3 / 4);
  }
  // Kept apart because width and height are overwritten with the display's bounds below when the
  // window opens full screen.
  const std::int32_t asked[2] = {width, height};
  display_ = options.display;
  windowedWidth_ = width;
  windowedHeight_ = height;
  // The windowed place starts centred on the chosen display; ToggleFullscreen later puts the
  // window back here.
  windowedX_ = windowedY_ = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display_));
  // A plain window with a task-bar entry. Why: docs/BEHAVIOUR.md#window-in-task-bar
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int x = windowedX_, y = windowedY_;
  SDL_Rect bounds{};
  // If the display's bounds cannot be read, the window opens at its windowed size without the
  // full-screen flags, though the game screen below is still sized from the display.
  if (!options.windowed && SDL_GetDisplayBounds(display_, &bounds) == 0) {
    // Placed over the display as well as marked full screen: a desktop
    // without a window manager only has the window's own geometry.
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    x = bounds.x;
    y = bounds.y;
    width = bounds.w;
    height = bounds.h;
  }
  window_.reset(SDL_CreateWindow(title, x, y, width, height, flags));
  if (!window_) {
    *error = "cannot open the game window (" + SdlReason() + ")";
    return false;
  }

  int points = 0, pixels = 0, unused = 0;
  SDL_GetWindowSize(window_.get(), &points, &unused);
  SDL_GetWindowSizeInPixels(window_.get(), &pixels, &unused);
  // Drawable pixels per window unit, e.g. 2880 / 1440 = 2.0 on a high-DPI desktop; it falls back
  // to 1 when either size reads as zero. The display mode is scaled by the same factor so that
  // every size below is in drawable pixels.
  const double pixelsPerPoint = points > 0 && pixels > 0 ? static_cast<double>(pixels) / points : 1;
  const auto displayWidth = static_cast<std::int32_t>(mode.w * pixelsPerPoint);
  const auto displayHeight = static_cast<std::int32_t>(mode.h * pixelsPerPoint);
  // The game draws 1:1 into the window it opens in: the size asked for (a
  // window manager may change the window itself later), or the display's.
  const auto baseWidth =
      options.windowed ? static_cast<std::int32_t>(asked[0] * pixelsPerPoint) : displayWidth;
  const auto baseHeight =
      options.windowed ? static_cast<std::int32_t>(asked[1] * pixelsPerPoint) : displayHeight;
  // scale stays 0 only when the game screen's size is given outright; the description then reports
  // it as the replay's.
  std::int32_t scale = 1;
  if (options.gameWidth > 0 && options.gameHeight > 0) {
    gameWidth_ = options.gameWidth;
    gameHeight_ = options.gameHeight;
    scale = 0;
  } else if (options.scale > 0) {
    // An explicit scale divides the base size: 2560 x 1440 at scale 3 gives 853 x 480, refused if
    // either side falls below the smallest game screen.
    scale = std::clamp(options.scale, 1, kMostScale);
    gameWidth_ = baseWidth / scale;
    gameHeight_ = baseHeight / scale;
    if (gameWidth_ < kSmallestGameWidth || gameHeight_ < kSmallestGameHeight) {
      *error = "scale " + std::to_string(scale) + " makes a game screen of " +
               std::to_string(gameWidth_) + " x " + std::to_string(gameHeight_) + " out of " +
               std::to_string(baseWidth) + " x " + std::to_string(baseHeight) +
               " pixels, smaller than the " + std::to_string(kSmallestGameWidth) + " x " +
               std::to_string(kSmallestGameHeight) + " the game needs; choose a smaller scale";
      return false;
    }
  } else {
    // Automatic: 3840 wide gives 3840 / 1280 = 3; if the height divided by 3 is then below the
    // smallest game height, the loop drops to 2. A width of exactly 2560 is not wider than
    // kWidestUnscaled and stays at 1.
    scale = baseWidth > kWidestUnscaled ? baseWidth / kSmallestAutoWidth : 1;
    scale = std::clamp(scale, 1, kMostScale);
    while (scale > 1 &&
           (baseWidth / scale < kSmallestGameWidth || baseHeight / scale < kSmallestGameHeight)) {
      --scale;
    }
    // A display smaller than the smallest game screen shows it scaled down.
    gameWidth_ = std::max(kSmallestGameWidth, baseWidth / scale);
    gameHeight_ = std::max(kSmallestGameHeight, baseHeight / scale);
  }

  std::string path;
  // ChooseRenderer fills path with the route taken, for the description only; renderer_ being null
  // afterwards is what makes Present take the surface route.
  if (!ChooseRenderer(&path)) {
    *error = "cannot draw into the game window (" + SdlReason() + ")";
    return false;
  }
  description_ =
      "display " + std::to_string(options.display) + " of " + std::to_string(displays) + ", " +
      std::to_string(displayWidth) + " x " + std::to_string(displayHeight) +
      " pixels; game screen " + std::to_string(gameWidth_) + " x " + std::to_string(gameHeight_) +
      (scale > 0 ? " (scale " + std::to_string(scale) + ")" : " (the replay's)") + "; " +
      (options.windowed ? "in a window" : "full screen") + "; presenting through " + path;
  return true;
}

// Tries the accelerated renderer first, then the window surface, then the software renderer,
// recording in why the reason each earlier choice was passed over.
bool SdlPresenter::ChooseRenderer(std::string* path) {
  // Why: docs/BEHAVIOUR.md#window-surface-without-gpu
  // Nearest-neighbour scaling keeps every game pixel a sharp block (the view
  // alone is smoothed when it must be shown smaller), and the window surface must never be a
  // renderer in disguise: that is the path taken when renderers are slow.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  std::string why;
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
  if (renderer_) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    const std::string name = info.name ? info.name : "";
    // rfind at position 0 is a prefix test: only renderers whose name starts with "opengl" are
    // asked which OpenGL driver sits behind them.
    const std::string gl = name.rfind("opengl", 0) == 0 ? GlRendererName() : "";
    // A renderer flagged accelerated is still refused when its OpenGL driver is one that draws on
    // the processor.
    if ((info.flags & SDL_RENDERER_ACCELERATED) && !IsSoftwareGl(gl)) {
      *path = "the accelerated renderer (" + name + (gl.empty() ? "" : ", " + gl) + ")";
      return true;
    }
    why = gl.empty() ? "the renderer " + name + " is not accelerated"
                     : "OpenGL is " + gl + ", drawn by the processor";
    // Dropped before the window surface is asked for, so that the window is left to the surface.
    renderer_.reset();
  } else {
    why = "no accelerated renderer: " + SdlReason();
  }
  // renderer_ stays null on this route, which Present, DrawableSize and the destructor all go by.
  if (SDL_GetWindowSurface(window_.get())) {
    *path = "the window surface (" + why + ")";
    return true;
  }
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) return false;
  *path = "the software renderer (" + why + "; no window surface)";
  return true;
}

// Read from the window's flags each time rather than kept, so a change made outside
// ToggleFullscreen is seen too.
bool SdlPresenter::Fullscreen() const {
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Going full screen stores the current windowed size and place first; coming back restores them in
// the order: leave full screen, border, size, place.
void SdlPresenter::ToggleFullscreen() {
  // The window's place and size are set as well as its full-screen state: a
  // desktop without a window manager only has the window's own geometry.
  if (Fullscreen()) {
    SDL_SetWindowFullscreen(window_.get(), 0);
    SDL_SetWindowBordered(window_.get(), SDL_TRUE);
    SDL_SetWindowSize(window_.get(), windowedWidth_, windowedHeight_);
    SDL_SetWindowPosition(window_.get(), windowedX_, windowedY_);
  } else {
    SDL_GetWindowSize(window_.get(), &windowedWidth_, &windowedHeight_);
    SDL_GetWindowPosition(window_.get(), &windowedX_, &windowedY_);
    SDL_Rect bounds{};
    // The display the window is on now; if SDL cannot tell, the display chosen at start is used.
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    SDL_SetWindowBordered(window_.get(), SDL_FALSE);
    if (SDL_GetDisplayBounds(display >= 0 ? display : display_, &bounds) == 0) {
      SDL_SetWindowPosition(window_.get(), bounds.x, bounds.y);
      SDL_SetWindowSize(window_.get(), bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  // The window changed shape, so the surface route must redraw everything on its next present.
  wholeFrame_ = true;
}

// Both routes give drawable pixels, not window units: the renderer's output size or the window's
// size in pixels.
void SdlPresenter::DrawableSize(std::int32_t* width, std::int32_t* height) const {
  int w = 0, h = 0;
  if (renderer_) {
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  } else {
    SDL_GetWindowSizeInPixels(window_.get(), &w, &h);
  }
  *width = w;
  *height = h;
}

// Largest whole multiple of the game screen that fits, centred; if not even 1x fits, the largest
// shape-keeping fit. Game 1280 x 720 in 2560 x 1440 gives 2x at 0,0; in 1000 x 800 it gives 1000 x
// 562 at y 119. A zero-sized drawable gives an empty rectangle, which later steps take as nothing
// to draw.
SdlPresenter::Rect SdlPresenter::Placement(std::int32_t drawableWidth,
                                           std::int32_t drawableHeight) const {
  Rect picture;
  if (drawableWidth <= 0 || drawableHeight <= 0) return picture;
  // Both ratios use integer division, so 2000 x 1440 against 1280 x 720 gives min(1, 2) = 1.
  const std::int32_t whole = std::min(drawableWidth / gameWidth_, drawableHeight / gameHeight_);
  if (whole >= 1) {
    picture.w = gameWidth_ * whole;
    picture.h = gameHeight_ * whole;
  } else if (static_cast<std::int64_t>(drawableWidth) * gameHeight_ <=
             static_cast<std::int64_t>(drawableHeight) * gameWidth_) {
    // Narrower than the game screen's shape: full width, bands above and below.
    picture.w = drawableWidth;
    picture.h = static_cast<std::int32_t>(static_cast<std::int64_t>(gameHeight_) * drawableWidth /
                                          gameWidth_);
  } else {
    picture.h = drawableHeight;
    picture.w = static_cast<std::int32_t>(static_cast<std::int64_t>(gameWidth_) * drawableHeight /
                                          gameHeight_);
  }
  picture.x = (drawableWidth - picture.w) / 2;
  picture.y = (drawableHeight - picture.h) / 2;
  return picture;
}

// Both edges are mapped and the size taken as their difference, so rectangles that touch in game
// pixels also touch on screen with no gap or overlap after rounding. In a 2560 picture of a 1280
// game, left 10, width 100 gives x 20, width 200.
SdlPresenter::Rect SdlPresenter::Map(const Rect& picture, std::int32_t left, std::int32_t top,
                                     std::int32_t width, std::int32_t height) const {
  const auto x = [&](std::int64_t gameX) {
    return static_cast<std::int32_t>(picture.x + gameX * picture.w / gameWidth_);
  };
  const auto y = [&](std::int64_t gameY) {
    return static_cast<std::int32_t>(picture.y + gameY * picture.h / gameHeight_);
  };
  Rect mapped{x(left), y(top), 0, 0};
  mapped.w = x(static_cast<std::int64_t>(left) + width) - mapped.x;
  mapped.h = y(static_cast<std::int64_t>(top) + height) - mapped.y;
  return mapped;
}

// Window units become drawable pixels by the ratio of drawable width to window width, then
// picture-relative, then game pixels. Window 1280 units, drawable 2560, picture 2560 x 1440 of a
// 1280 x 720 game: point 100,50 becomes pixel 200,100 and game 100,50. Outside the picture, in the
// bands, or with no picture, it returns false and leaves the outputs alone.
bool SdlPresenter::ToGameScreen(std::int32_t x, std::int32_t y, std::int32_t* gameX,
                                std::int32_t* gameY) const {
  int points = 0, unused = 0;
  SDL_GetWindowSize(window_.get(), &points, &unused);
  std::int32_t drawableWidth = 0, drawableHeight = 0;
  DrawableSize(&drawableWidth, &drawableHeight);
  const double pixelsPerPoint = points > 0 ? static_cast<double>(drawableWidth) / points : 1;
  const Rect picture = Placement(drawableWidth, drawableHeight);
  if (picture.w <= 0 || picture.h <= 0) return false;
  const auto px = static_cast<std::int64_t>(x * pixelsPerPoint) - picture.x;
  const auto py = static_cast<std::int64_t>(y * pixelsPerPoint) - picture.y;
  if (px < 0 || py < 0 || px >= picture.w || py >= picture.h) return false;
  *gameX = static_cast<std::int32_t>(px * gameWidth_ / picture.w);
  *gameY = static_cast<std::int32_t>(py * gameHeight_ / picture.h);
  return true;
}

void SdlPresenter::Present(const HostBase::ViewRect& view, const gdi::PixelView& pixels,
                           const gdi::ChangeWatch* pChanges) {
  // A notice that has run out is dropped here as well, so that the frame it leaves behind is
  // redrawn whole.
  if (!notice_.empty() && SDL_GetTicks64() >= noticeUntil_) {
    notice_.clear();
    wholeFrame_ = true;
  }
  if (renderer_) {
    PresentThroughRenderer(view, pixels);
  } else {
    PresentThroughSurface(view, pixels, pChanges);
  }
}

// Everything is drawn afresh each frame: black, the border rectangle, the view's texture, the
// dimming and captions, then the present.
void SdlPresenter::PresentThroughRenderer(const HostBase::ViewRect& view,
                                          const gdi::PixelView& pixels) {
  std::int32_t drawableWidth = 0, drawableHeight = 0;
  DrawableSize(&drawableWidth, &drawableHeight);
  const Rect picture = Placement(drawableWidth, drawableHeight);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_.get());
  // The border colour is a COLORREF with red in its lowest byte, hence the shifts to red, green
  // and blue.
  if (view.outerWidth > 0 && view.outerHeight > 0 && picture.w > 0) {
    constexpr gdi::COLORREF border = HostBase::kViewBorderColour;
    SDL_SetRenderDrawColor(renderer_.get(), border & 0xFF, (border >> 8) & 0xFF,
                           (border >> 16) & 0xFF, SDL_ALPHA_OPAQUE);
    const Rect outer = Map(picture, view.left, view.top, view.outerWidth, view.outerHeight);
    const SDL_Rect outerRect{outer.x, outer.y, outer.w, outer.h};
    SDL_RenderFillRect(renderer_.get(), &outerRect);
  }
  if (pixels.data && !pixels.monochrome && picture.w > 0) {
    // The texture is only remade when the view's size changes; after a failed creation texture_
    // stays null, so creation is tried again on the next frame.
    if (!texture_ || textureWidth_ != pixels.width || textureHeight_ != pixels.height) {
      texture_.reset();  // the old one goes before the new one is made
      // 0x00BBGGRR in a 32-bit word is SDL's XBGR8888: no conversion.
      texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_XBGR8888,
                                       SDL_TEXTUREACCESS_STREAMING, pixels.width, pixels.height));
      textureWidth_ = pixels.width;
      textureHeight_ = pixels.height;
      if (texture_) {
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
      } else {
        SDL_Log("morrowgate: cannot show a view of %d x %d pixels (%s)", pixels.width,
                pixels.height, SDL_GetError());
      }
    }
    if (texture_) {
      // Whole multiples keep sharp pixels; smaller than 1x is smoothed, so
      // that no row or column of the game's picture is simply left out.
      SDL_SetTextureScaleMode(texture_.get(),
                              picture.w < gameWidth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
      SDL_UpdateTexture(texture_.get(), nullptr, pixels.data, pixels.strideBytes);
      // One game pixel in on each side: the view's pixels sit inside the one-pixel border drawn
      // above.
      const Rect inner = Map(picture, view.left + 1, view.top + 1, pixels.width, pixels.height);
      const SDL_Rect innerRect{inner.x, inner.y, inner.w, inner.h};
      SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &innerRect);
    }
  }
  DrawCaptionsOnRenderer(picture);
  SDL_RenderPresent(renderer_.get());
}

// Decides first whether the whole window must be redrawn, then copies the view by one of four
// ways, dims and adds captions, and finally hands to the window only what changed.
void SdlPresenter::PresentThroughSurface(const HostBase::ViewRect& view,
                                         const gdi::PixelView& pixels,
                                         const gdi::ChangeWatch* changes) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (!surface) return;
  const bool sameView = view.left == lastView_.left && view.top == lastView_.top &&
                        view.outerWidth == lastView_.outerWidth &&
                        view.outerHeight == lastView_.outerHeight;
  // A new surface, a new surface size or a moved or resized view all invalidate what is on the
  // surface now.
  if (surface != lastSurface_ || surface->w != lastSurfaceWidth_ ||
      surface->h != lastSurfaceHeight_ || !sameView) {
    wholeFrame_ = true;
  }
  lastSurface_ = surface;
  lastSurfaceWidth_ = surface->w;
  lastSurfaceHeight_ = surface->h;
  lastView_ = view;
  // The dimmed picture is drawn afresh each time, never dimmed twice.
  if (paused_) wholeFrame_ = true;

  const Rect picture = Placement(surface->w, surface->h);
  const bool hasImage =
      pixels.data && !pixels.monochrome && picture.w > 0 && pixels.width > 0 && pixels.height > 0;
  const Rect inner =
      hasImage ? Map(picture, view.left + 1, view.top + 1, pixels.width, pixels.height) : Rect{};
  // If the lock fails, nothing is drawn; wholeFrame_ has not been cleared yet, so the next present
  // redraws everything.
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const bool whole = wholeFrame_;
  if (whole) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (view.outerWidth > 0 && view.outerHeight > 0 && picture.w > 0) {
      constexpr gdi::COLORREF border = HostBase::kViewBorderColour;
      const Rect outer = Map(picture, view.left, view.top, view.outerWidth, view.outerHeight);
      const SDL_Rect outerRect{outer.x, outer.y, outer.w, outer.h};
      SDL_FillRect(
          surface, &outerRect,
          SDL_MapRGB(surface->format, border & 0xFF, (border >> 8) & 0xFF, (border >> 16) & 0xFF));
    }
    // The game pixel under each column of the view's place on the surface.
    columns_.resize(static_cast<std::size_t>(std::max(inner.w, 0)));
    for (std::int32_t x = 0; x < inner.w; ++x) {
      const std::int64_t gameX =
          static_cast<std::int64_t>(inner.x - picture.x + x) * gameWidth_ / picture.w;
      columns_[static_cast<std::size_t>(x)] = static_cast<std::int32_t>(
          std::clamp<std::int64_t>(gameX - view.left - 1, 0, pixels.width - 1));
    }
    wholeFrame_ = false;
  }

  const Uint32 format = surface->format->format;
  // swap: the surface holds red in the third byte, so each pixel is reordered. same: the surface's
  // layout is the game's own and pixels are copied as they are. Any other layout falls to SDL's
  // converting blit.
  const bool swap = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  const bool same = format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888;
  const bool smaller = picture.w < gameWidth_;
  // Whole multiples only: every game pixel a square of scale x scale.
  const std::int32_t scale = gameWidth_ > 0 && picture.w % gameWidth_ == 0 && gameHeight_ > 0 &&
                                     picture.h == gameHeight_ * (picture.w / gameWidth_)
                                 ? picture.w / gameWidth_
                                 : 0;
  // The view fills the inner rectangle at that whole multiple, so what is
  // shown can be kept and compared pixel for pixel.
  const bool wholeMultiple =
      scale >= 1 && inner.w == pixels.width * scale && inner.h == pixels.height * scale;
  bool partial = false;
  bool kept = false;  // the whole view went up and was remembered
  // Branches in order: the smaller-than-1x picture; a partial update when nothing forces a whole
  // frame and the kept frame matches the view's size; a full copy in a matching layout; SDL's
  // converting blit for any other layout.
  if (hasImage && inner.w > 0 && inner.h > 0 && (swap || same) && smaller) {
    // Smaller than 1x: the view in the surface's layout, then scaled down
    // smoothly, so that no row or column of the game's picture is left out.
    if (!scaledSource_ || scaledSource_->w != pixels.width || scaledSource_->h != pixels.height ||
        scaledSource_->format->format != format) {
      scaledSource_.reset();  // the old one goes before the new one is made
      scaledSource_.reset(
          SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 32, format));
    }
    if (scaledSource_) {
      const auto* source = static_cast<const std::uint8_t*>(pixels.data);
      auto* target = static_cast<std::uint8_t*>(scaledSource_->pixels);
      for (std::int32_t y = 0; y < pixels.height; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(
            source + static_cast<std::size_t>(y) * pixels.strideBytes);
        auto* line = reinterpret_cast<std::uint32_t*>(target + static_cast<std::size_t>(y) *
                                                                   scaledSource_->pitch);
        if (swap) {
          for (std::int32_t x = 0; x < pixels.width; ++x) line[x] = SwapRedBlue(from[x]);
        } else {
          std::memcpy(line, from, static_cast<std::size_t>(pixels.width) * 4);
        }
      }
      SDL_Rect innerRect{inner.x, inner.y, inner.w, inner.h};
      // The lock is released around SDL's stretch and taken again, because the dimming and
      // captions below write pixels directly.
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
      SDL_SoftStretchLinear(scaledSource_.get(), nullptr, surface, &innerRect);
      if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    }
  } else if (hasImage && inner.w > 0 && inner.h > 0 && (swap || same) && !whole && !paused_ &&
             notice_.empty() && shown_.Comparable(pixels.width, pixels.height) && wholeMultiple) {
    // The same view on the same surface: only what changed since the last.
    CopyChanges(surface, inner, scale, pixels, changes, swap);
    partial = true;
  } else if (hasImage && inner.w > 0 && inner.h > 0 && (swap || same)) {
    const bool oneToOne = inner.w == pixels.width && inner.h == pixels.height;
    const auto* source = static_cast<const std::uint8_t*>(pixels.data);
    auto* target = static_cast<std::uint8_t*>(surface->pixels);
    // At scale 2 each view row covers two surface lines; the second is copied from the first line
    // instead of being built again.
    std::int32_t lastRow = -1;
    const std::uint32_t* lastLine = nullptr;
    for (std::int32_t y = 0; y < inner.h; ++y) {
      auto* line = reinterpret_cast<std::uint32_t*>(
          target + static_cast<std::size_t>(inner.y + y) * surface->pitch +
          static_cast<std::size_t>(inner.x) * 4);
      const std::int64_t gameY =
          static_cast<std::int64_t>(inner.y - picture.y + y) * gameHeight_ / picture.h;
      // Same mapping as columns_, for rows, clamped to the view.
      const auto row = static_cast<std::int32_t>(
          std::clamp<std::int64_t>(gameY - view.top - 1, 0, pixels.height - 1));
      if (row == lastRow) {
        std::memcpy(line, lastLine, static_cast<std::size_t>(inner.w) * 4);
        continue;
      }
      const auto* from = reinterpret_cast<const std::uint32_t*>(
          source + static_cast<std::size_t>(row) * pixels.strideBytes);
      if (oneToOne && swap) {
        for (std::int32_t x = 0; x < inner.w; ++x) line[x] = SwapRedBlue(from[x]);
      } else if (oneToOne) {
        std::memcpy(line, from, static_cast<std::size_t>(inner.w) * 4);
      } else if (swap) {
        for (std::int32_t x = 0; x < inner.w; ++x) line[x] = SwapRedBlue(from[columns_[x]]);
      } else {
        for (std::int32_t x = 0; x < inner.w; ++x) line[x] = from[columns_[x]];
      }
      lastRow = row;
      lastLine = line;
    }
    // Remembered only at a whole multiple, since CopyChanges can only write back a frame laid out
    // that way.
    if (wholeMultiple) {
      shown_.Keep(pixels);
      // Never more than one rectangle a band of the view.
      changed_.reserve(static_cast<std::size_t>(pixels.height / ShownFrame::kBandRows + 1));
      kept = true;
    }
  } else if (hasImage && inner.w > 0 && inner.h > 0) {
    // Another pixel layout: SDL converts and scales (nearest pixel).
    const sdl::SurfacePtr image(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data, pixels.width, pixels.height, 32,
                                           pixels.strideBytes, SDL_PIXELFORMAT_XBGR8888));
    if (image) {
      SDL_Rect innerRect{inner.x, inner.y, inner.w, inner.h};
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
      SDL_BlitScaled(image.get(), nullptr, surface, &innerRect);
      if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    }
  }
  // Shifting the word right by one and masking clears each byte's top bit, which had come from the
  // byte above: 0x00FF8040 becomes 0x007F4020.
  if (paused_ && (swap || same)) {
    // Half of every colour: the picture stays readable behind "Paused".
    auto* target = static_cast<std::uint8_t*>(surface->pixels);
    for (std::int32_t y = 0; y < surface->h; ++y) {
      auto* line =
          reinterpret_cast<std::uint32_t*>(target + static_cast<std::size_t>(y) * surface->pitch);
      for (std::int32_t x = 0; x < surface->w; ++x) line[x] = (line[x] >> 1) & 0x7F7F7F7Fu;
    }
  }
  DrawCaptionsOnSurface(surface, picture, swap);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // Dimmed, written over or drawn another way: the surface is not the view.
  if ((!partial && !kept) || paused_ || !notice_.empty()) shown_.Forget();
  // presents_ and bytesPresented_ only count work; the sums below are four bytes for each pixel
  // handed to the window.
  ++presents_;
  if (partial) {
    // Nothing changed: nothing to hand over.
    if (!changed_.empty()) {
      SDL_UpdateWindowSurfaceRects(window_.get(), changed_.data(),
                                   static_cast<int>(changed_.size()));
    }
    for (const SDL_Rect& rect : changed_) {
      bytesPresented_ +=
          static_cast<std::uint64_t>(rect.w) * static_cast<std::uint64_t>(rect.h) * 4;
    }
  } else if (whole || paused_ || !notice_.empty() || inner.w <= 0 || inner.h <= 0) {
    SDL_UpdateWindowSurface(window_.get());
    bytesPresented_ +=
        static_cast<std::uint64_t>(surface->w) * static_cast<std::uint64_t>(surface->h) * 4;
  } else {
    const SDL_Rect innerRect{inner.x, inner.y, inner.w, inner.h};
    SDL_UpdateWindowSurfaceRects(window_.get(), &innerRect, 1);
    bytesPresented_ +=
        static_cast<std::uint64_t>(inner.w) * static_cast<std::uint64_t>(inner.h) * 4;
  }
}

// shown_.Update calls back once for each changed run of a view row, x0 up to but not including x1,
// in view pixels. Each run is written into the first of its row's scale surface lines, then that
// span is copied to the lines below: at scale 2, x0 3 and x1 5 fill surface columns 6 to 9, 16
// bytes, on two lines.
void SdlPresenter::CopyChanges(SDL_Surface* surface, const Rect& inner, std::int32_t scale,
                               const gdi::PixelView& pixels, const gdi::ChangeWatch* changes,
                               bool swap) {
  const auto* source = static_cast<const std::uint8_t*>(pixels.data);
  auto* target = static_cast<std::uint8_t*>(surface->pixels);
  const auto pitch = static_cast<std::size_t>(surface->pitch);
  shown_.Update(pixels, changes, [&](std::int32_t y, std::int32_t x0, std::int32_t x1) {
    const auto* from = reinterpret_cast<const gdi::COLORREF*>(
        source + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.strideBytes));
    // The first of the row's scale lines on the surface, then copies of it.
    auto* first = reinterpret_cast<std::uint32_t*>(
                      target + static_cast<std::size_t>(inner.y + y * scale) * pitch) +
                  inner.x;
    if (scale == 1 && !swap) {
      std::memcpy(first + x0, from + x0, static_cast<std::size_t>(x1 - x0) * 4);
    } else if (scale == 1) {
      for (std::int32_t x = x0; x < x1; ++x) first[x] = SwapRedBlue(from[x]);
    } else {
      for (std::int32_t x = x0; x < x1; ++x) {
        const std::uint32_t pixel = swap ? SwapRedBlue(from[x]) : from[x];
        std::fill_n(first + static_cast<std::ptrdiff_t>(x) * scale, scale, pixel);
      }
    }
    const std::size_t bytes =
        static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(scale) * 4;
    auto* line = reinterpret_cast<std::uint8_t*>(first + x0 * scale);
    for (std::int32_t copy = 1; copy < scale; ++copy) {
      std::memcpy(line + static_cast<std::size_t>(copy) * pitch, line, bytes);
    }
  });
  // Rebuilt each time from shown_'s changed rectangles, scaled and offset into surface pixels for
  // SDL_UpdateWindowSurfaceRects.
  changed_.clear();
  for (const ShownFrame::Rect& rect : shown_.Changed()) {
    changed_.push_back(SDL_Rect{inner.x + rect.x * scale, inner.y + rect.y * scale, rect.w * scale,
                                rect.h * scale});
  }
}

void SdlPresenter::ShowPaused(bool paused) {
  // Drawn onto the window only, never into the view or a screenshot.
  // Why: docs/BEHAVIOUR.md#window-captions-only-on-the-window
  paused_ = paused;
  // Both entering and leaving the pause change every pixel, so the next frame is drawn whole.
  wholeFrame_ = true;
}

void SdlPresenter::ShowNotice(const std::string& text, std::uint32_t milliseconds) {
  notice_ = text;
  // Zero milliseconds still sets the notice; it is dropped by the first check that reads the clock
  // afterwards.
  noticeUntil_ = SDL_GetTicks64() + milliseconds;
  noticeRanOut_ = false;
}

// Reports an expiry once: the flag is cleared as it is read, and a new ShowNotice clears it too.
bool SdlPresenter::NoticeRanOut() {
  if (!notice_.empty() && SDL_GetTicks64() >= noticeUntil_) {
    notice_.clear();
    noticeRanOut_ = true;
    wholeFrame_ = true;
  }
  const bool ranOut = noticeRanOut_;
  noticeRanOut_ = false;
  return ranOut;
}

void SdlPresenter::PaintCaptions(const Rect& picture) {
  // Letters in proportion to the picture as the window shows it.
  const std::int32_t letters = std::clamp(picture.h / 28, 12, 72);
  if (paused_) pausedCaption_.Paint("Paused", letters * 2);
  if (!notice_.empty()) noticeCaption_.Paint(notice_, letters);
}

// Centred on the picture, not on the window, so it stays over the game when bands are shown.
SdlPresenter::Rect SdlPresenter::PausedPlace(const Rect& picture) const {
  const gdi::PixelView pixels = pausedCaption_.Pixels();
  return {picture.x + (picture.w - pixels.width) / 2, picture.y + (picture.h - pixels.height) / 2,
          pixels.width, pixels.height};
}

SdlPresenter::Rect SdlPresenter::NoticePlace(const Rect& picture) const {
  // High in the sky, clear of the ground and of the middle where "Paused" goes.
  const gdi::PixelView pixels = noticeCaption_.Pixels();
  return {picture.x + (picture.w - pixels.width) / 2, picture.y + picture.h / 12, pixels.width,
          pixels.height};
}

// Dimming here is half-transparent black over the whole drawable, bands included, before the
// captions are laid on top at full strength.
void SdlPresenter::DrawCaptionsOnRenderer(const Rect& picture) {
  if (picture.w <= 0 || picture.h <= 0) return;
  if (paused_) {
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 128);
    SDL_RenderFillRect(renderer_.get(), nullptr);
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
  }
  PaintCaptions(picture);
  const auto draw = [this](SdlCaption& caption, const Rect& place) {
    if (SDL_Texture* texture = caption.Texture(renderer_.get())) {
      const SDL_Rect target{place.x, place.y, place.w, place.h};
      SDL_RenderCopy(renderer_.get(), texture, nullptr, &target);
    }
  };
  if (paused_) draw(pausedCaption_, PausedPlace(picture));
  if (!notice_.empty()) draw(noticeCaption_, NoticePlace(picture));
}

// The captions' pixels replace the surface's outright, with no blending, clipped to the surface: a
// place starting at x -20 begins at surface column 0 with caption column 20. Surfaces of other
// layouts get no captions.
void SdlPresenter::DrawCaptionsOnSurface(SDL_Surface* surface, const Rect& picture, bool swap) {
  if (picture.w <= 0 || picture.h <= 0 || (!paused_ && notice_.empty())) return;
  PaintCaptions(picture);
  const std::uint32_t format = surface->format->format;
  const bool fourBytes =
      swap || format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888;
  const auto draw = [&](const SdlCaption& caption, const Rect& place) {
    const gdi::PixelView pixels = caption.Pixels();
    if (!pixels.data || pixels.monochrome || !fourBytes) return;
    // Only what lies on the surface.
    const std::int32_t left = std::max(place.x, 0);
    const std::int32_t right = std::min(place.x + place.w, surface->w);
    const std::int32_t top = std::max(place.y, 0);
    const std::int32_t bottom = std::min(place.y + place.h, surface->h);
    for (std::int32_t y = top; y < bottom; ++y) {
      const auto* from = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(pixels.data) +
          static_cast<std::size_t>(y - place.y) * pixels.strideBytes);
      auto* line = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                    static_cast<std::size_t>(y) * surface->pitch);
      for (std::int32_t x = left; x < right; ++x) {
        const std::uint32_t pixel = from[x - place.x];
        line[x] = swap ? SwapRedBlue(pixel) : pixel;
      }
    }
  };
  if (paused_) draw(pausedCaption_, PausedPlace(picture));
  if (!notice_.empty()) draw(noticeCaption_, NoticePlace(picture));
}

// The screenshot is the game screen at its own size, whatever the window's size, route or pause
// state: black, the border, the view, and no captions.
bool SdlPresenter::SavePng(const HostBase::ViewRect& view, const gdi::PixelView& pixels,
                           const std::string& path, std::string* error) const {
  const sdl::SurfacePtr shot(
      SDL_CreateRGBSurfaceWithFormat(0, gameWidth_, gameHeight_, 32, SDL_PIXELFORMAT_XBGR8888));
  if (!shot) {
    *error = SdlReason();
    return false;
  }
  SDL_FillRect(shot.get(), nullptr, 0);
  if (view.outerWidth > 0 && view.outerHeight > 0) {
    const SDL_Rect outer{view.left, view.top, view.outerWidth, view.outerHeight};
    // The border colour can be used as a raw pixel value here because XBGR8888 has the same byte
    // order as a COLORREF.
    SDL_FillRect(shot.get(), &outer, HostBase::kViewBorderColour);
  }
  if (pixels.data && !pixels.monochrome) {
    const sdl::SurfacePtr image(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data, pixels.width, pixels.height, 32,
                                           pixels.strideBytes, SDL_PIXELFORMAT_XBGR8888));
    if (image) {
      SDL_Rect inner{view.left + 1, view.top + 1, pixels.width, pixels.height};
      // SDL_BlitSurface clips to the shot, so a view reaching past the game screen is cut at its
      // edge.
      SDL_BlitSurface(image.get(), nullptr, shot.get(), &inner);
    }
  }
  // XBGR8888 is the game's own pixel, 0x00BBGGRR: written whole or not at all.
  std::string message;
  const bool saved = SavePixelsAsPng(static_cast<const std::uint32_t*>(shot->pixels), shot->w,
                                     shot->h, shot->pitch, path, &message);
  if (!saved) {
    // The reason alone: the caller names the file.
    const std::string prefix = "Can't write '" + path + "': ";
    *error = message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
  }
  return saved;
}

}  // namespace platform
