// The scenery painted front to back, each pixel once, against the plain way
// of drawing it: every shown picture over the last on a cleared view. Both
// are finished with the ground band and the frame, which the scenery leaves
// to them, and must agree pixel for pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Numbers.h"
#include "game/clsElements.h"
#include "game/frmMain.h"
#include "game/modGlobals.h"
#include "game/modHud.h"
#include "platform/gdi/Gdi.h"
#include "platform/host/Host.h"
#include "shell/clsReplay.h"
#include "shell/clsReplayHost.h"
#include "shell/modMain.h"
#include "tests/ScriptedGames.h"
#include "tests/TestWorld.h"

namespace {

constexpr std::uint32_t kBackground = 213 + 256 * 210 + 65536 * 190;
// Left in the view before the new way paints: any pixel it forgets shows.
constexpr std::uint32_t kScribble = 0x00FF00FF;
// A replay's frames are compared one in so many: every frame would make the
// sanitizer build slow.
constexpr int kCompareEvery = 10;

platform::Host& Host() {
  return platform::CurrentHost();
}

std::int32_t ModDividendSign(std::int32_t x, std::int32_t m) {
  return m == 0 ? 0 : x % m;
}

// The scenery drawn back to front, every copy of every shown picture whole.
void DrawSceneryBackToFront(clsElements& elements) {
  const gdi::HDC view = Host().ViewDC();
  for (std::int32_t i = 1; i <= elements.ElementCount(); ++i) {
    const SceneElement& element = elements.Element(i);
    const double now = Host().Now();
    if (!(element.Visible && now > element.ShowFrom && now < element.ShowUntil)) continue;
    if (element.Type != 0 || !element.Picture) continue;
    zumSprites3& picture = *element.Picture;
    const std::int32_t pw = picture.Width();
    const double freeX = Int(element.X * element.Depth * gBlockWidth - Int(pw / 2.0) +
                             gViewCentreX - gCameraX * element.Depth);
    double left = element.FixedX ? element.X : freeX;
    std::int32_t columns = 1;
    if (element.TileX) {
      left = ModDividendSign(RoundToEven(left), pw) - pw;
      columns = static_cast<std::int32_t>(Int((gScreenWidth - left) / pw)) + 1;
    }
    const std::int32_t ph = picture.Height();
    const double freeY =
        Int(element.Y * element.Depth * gBlockHeight - Int(ph / 2.0) + gViewCentreY -
            0.15 * gViewHeight * (element.Depth - 1) - gCameraY * element.Depth);
    double top = element.FixedY ? element.Y : freeY;
    std::int32_t rows = 1;
    if (element.TileY) {
      top = ModDividendSign(RoundToEven(top), ph) - ph;
      rows = static_cast<std::int32_t>(Int((gScreenHeight - top) / ph)) + 1;
    }
    for (std::int32_t j = 1; j <= columns; ++j) {
      const std::int32_t x = RoundToEven(Int(((j - 1) * pw + left) / gSnapX) * gSnapX);
      for (std::int32_t k = 1; k <= rows; ++k) {
        const std::int32_t y = RoundToEven(Int(((k - 1) * ph + top) / gSnapY) * gSnapY);
        picture.BitBlt(view, nullptr, x, y);
      }
    }
  }
}

// The view's pixels into a buffer kept from call to call: a fresh one each
// time would cost more than the drawing.
void ViewPixels(std::vector<std::uint32_t>& pixels) {
  const gdi::PixelView view = gdi::BitmapPixels(gdi::GetSelectedBitmap(Host().ViewDC()));
  pixels.resize(static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height));
  for (std::int32_t y = 0; y < view.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(view.data) +
                                                             std::ptrdiff_t{y} * view.strideBytes);
    std::copy(row, row + view.width, pixels.begin() + std::ptrdiff_t{y} * view.width);
  }
}

// The scenery as the frame paints it, finished with the ground band and the
// frame, which it leaves to them.
void PaintSceneryOnly() {
  DrawBackground();
  frmMain->mElements->Draw(OpenViewArea());
  DrawGroundBand();
  DrawFrameBorders();
}

// Both ways over the present world: the first pixel where they differ, and
// how many do. True when they agree.
bool ExpectSameScenery(const std::string& where) {
  Host().SetViewBackColor(kBackground);
  DrawSceneryBackToFront(*frmMain->mElements);
  DrawGroundBand();
  DrawFrameBorders();
  static std::vector<std::uint32_t> wanted;
  ViewPixels(wanted);

  Host().SetViewBackColor(kScribble);
  PaintSceneryOnly();
  static std::vector<std::uint32_t> painted;
  ViewPixels(painted);

  if (painted.size() != wanted.size()) {
    ADD_FAILURE() << where << ": the view changed size";
    return false;
  }
  std::size_t differing = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (painted[i] != wanted[i] && differing++ == 0) first = i;
  }
  const std::size_t width = static_cast<std::size_t>(gViewWidth - 2);
  EXPECT_EQ(differing, 0u) << where << ": first at (" << first % width << ", " << first / width
                           << "), painted " << std::hex << painted[first] << " for "
                           << wanted[first];
  return differing == 0;
}

// Plays a scripted game's replay to its end, calling pEachFrame with the
// frame's number after every frame.
void PlayScripted(const scripted::Game& game, const std::function<void(std::int64_t)>& pEachFrame) {
  clsReplay replay;
  replay.Load(scripted::ReplayPath(game).string());
  TestWorld world;
  scripted::PaintWorld(world, game);
  clsReplayHost host(world.Host(), replay, clsReplayHost::Mode::Play);
  platform::SetCurrentHost(&host);
  std::int64_t frame = 0;
  MainOptions options;
  options.seed = replay.mSeed;
  options.saveHistory = false;
  options.afterFrame = [&] {
    if (host.Exhausted()) gNextState = kStateQuitting;
    pEachFrame(++frame);
  };
  Main(options);
  platform::SetCurrentHost(&world.Host());
  gNotice.reset();
}

bool Compared(std::int64_t frame) {
  return frame % kCompareEvery == 0 && frmMain && gGameState == kStatePlaying;
}

TEST(SceneryPaint, ReplayedGamesLookTheSame) {
  for (const scripted::Game& game : scripted::kGames) {
    SCOPED_TRACE(game.name);
    int compared = 0;
    PlayScripted(game, [&](std::int64_t frame) {
      // The first frame that differs tells enough.
      if (Compared(frame) && compared >= 0) {
        compared = ExpectSameScenery("frame " + std::to_string(frame)) ? compared + 1 : -1;
      }
    });
    EXPECT_GT(compared, 50);
  }
}

// A replay's frames, one in kCompareEvery while playing, as a hash of the
// view each. With pWhole the view is scribbled over after every frame, so
// that each is painted whole; otherwise only what changed is painted.
std::vector<std::size_t> ReplayedViews(const scripted::Game& game, bool pWhole) {
  std::vector<std::size_t> views;
  std::vector<std::uint32_t> pixels;
  PlayScripted(game, [&](std::int64_t frame) {
    if (Compared(frame)) {
      ViewPixels(pixels);
      views.push_back(std::hash<std::string_view>{}(std::string_view(
          reinterpret_cast<const char*>(pixels.data()), pixels.size() * sizeof(pixels[0]))));
    }
    // Drawn over whole: the next frame must paint every pixel again.
    if (pWhole) Host().SetViewBackColor(kScribble);
  });
  return views;
}

TEST(SceneryPaint, FramesPaintedWhereTheyChangedLookPaintedWhole) {
  for (const scripted::Game& game : scripted::kGames) {
    SCOPED_TRACE(game.name);
    const std::vector<std::size_t> whole = ReplayedViews(game, true);
    const std::vector<std::size_t> changed = ReplayedViews(game, false);
    ASSERT_EQ(changed.size(), whole.size());
    EXPECT_GT(whole.size(), 50u);
    const auto differ = std::mismatch(changed.begin(), changed.end(), whole.begin());
    EXPECT_TRUE(differ.first == changed.end())
        << "compared frame " << (differ.first - changed.begin()) << " differs";
  }
}

// A started game whose camera is then put where the test wants it.
class CameraWorld {
 public:
  CameraWorld() {
    scripted::PaintWorld(world_, scripted::kGames[0]);
    StartUp();
    RunFramePass();
  }
  ~CameraWorld() {
    ShutDown();
    gNotice.reset();
  }
  CameraWorld(const CameraWorld&) = delete;
  CameraWorld& operator=(const CameraWorld&) = delete;

  static void LookAt(double x, double y) {
    gCameraX = x;
    gCameraY = y;
    gScrollY = Int((gViewCentreY - gCameraY) / gSnapY) * gSnapY;
  }

 private:
  TestWorld world_;
};

TEST(SceneryPaint, CameraMovedEveryWayLooksTheSame) {
  CameraWorld world;
  struct Way {
    int dx, dy;
  };
  for (const Way way : {Way{1, 0}, Way{1, -1}, Way{0, -1}, Way{-1, -1}, Way{-1, 0}, Way{-1, 1},
                        Way{0, 1}, Way{1, 1}}) {
    const double x0 = gCameraX;
    const double y0 = gCameraY;
    for (int step = 1; step <= 12; ++step) {
      CameraWorld::LookAt(x0 + way.dx * 173.0 * step, y0 + way.dy * 41.0 * step);
      ExpectSameScenery("way (" + std::to_string(way.dx) + ", " + std::to_string(way.dy) +
                        ") step " + std::to_string(step));
    }
    CameraWorld::LookAt(x0, y0);
  }
}

// A picture that jumps, goes or comes between two frames painted only where
// they changed: the second looks as it does painted whole.
TEST(SceneryPaint, PicturesThatMoveGoOrComeLeaveNothingBehind) {
  CameraWorld world;
  clsElements& elements = *frmMain->mElements;
  struct Change {
    const char* what;
    void (*apply)(SceneElement&);
  };
  const Change changes[] = {
      {"jumps right", [](SceneElement& e) { e.X += 25; }},
      {"jumps back", [](SceneElement& e) { e.X -= 25; }},
      {"goes", [](SceneElement& e) { e.Visible = false; }},
      {"comes", [](SceneElement& e) { e.Visible = true; }},
  };
  std::vector<std::uint32_t> kept;
  std::vector<std::uint32_t> whole;
  int moved = 0;
  for (std::int32_t i = 1; i <= elements.ElementCount(); ++i) {
    SceneElement& element = elements.Element(i);
    if (element.TileX || !element.Picture || !element.Visible) continue;
    ++moved;
    for (const Change& change : changes) {
      SCOPED_TRACE("element " + std::to_string(i) + " " + change.what);
      PaintSceneryOnly();
      change.apply(element);
      PaintSceneryOnly();
      ViewPixels(kept);
      Host().SetViewBackColor(kScribble);
      PaintSceneryOnly();
      ViewPixels(whole);
      EXPECT_TRUE(kept == whole);
    }
  }
  EXPECT_GT(moved, 0);
}

// Each strip repeated across the view starts a new copy at its left edge, a
// pixel before it and a pixel after it, on both sides of zero.
TEST(SceneryPaint, TilesWrappingAtTheEdgeLookTheSame) {
  CameraWorld world;
  clsElements& elements = *frmMain->mElements;
  int tiled = 0;
  for (std::int32_t i = 1; i <= elements.ElementCount(); ++i) {
    const SceneElement& element = elements.Element(i);
    if (!element.TileX || !element.Picture) continue;
    ++tiled;
    const std::int32_t pw = element.Picture->Width();
    for (const int copies : {-2, -1, 0, 1}) {
      for (const int off : {-1, 0, 1}) {
        // The camera at which the strip's left edge falls on copies * pw + off.
        const double target = copies * pw + off + 0.5;
        const double x =
            (element.X * element.Depth * gBlockWidth - Int(pw / 2.0) + gViewCentreX - target) /
            element.Depth;
        CameraWorld::LookAt(x, gCameraY);
        ExpectSameScenery("element " + std::to_string(i) + " at " + std::to_string(copies) +
                          " widths " + std::to_string(off));
      }
    }
  }
  EXPECT_EQ(tiled, 3);
}

}  // namespace
