// The cards the build paints (title cards and notices), drawn by the game
// where it always draws them, on every game screen a player may have: each
// must show whole, inside the view's frame and above the ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "base/Random.h"
#include "game/clsElements.h"
#include "game/clsMan.h"
#include "game/frmMain.h"
#include "game/modCamera.h"
#include "game/modGlobals.h"
#include "game/modHud.h"
#include "platform/gdi/Gdi.h"
#include "platform/time/DayLength.h"
#include "shell/modMain.h"
#include "tests/TestWorld.h"
#include "toolkit/graphics/modGraphic.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

namespace fs = std::filesystem;

constexpr double kSecond = 1.0 / platform::kSecondsPerDay;
// Neither the frame, the ground nor any card has this colour.
constexpr std::uint32_t kClear = RGB(1, 2, 3);
// Every card has a frame of this colour around its edge, and no other pixel of it.
constexpr std::uint32_t kCardEdge = RGB(196, 178, 120);

struct Box {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom excluded
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

platform::HeadlessHost::Options ScreenOf(std::int32_t width, std::int32_t height) {
  platform::HeadlessHost::Options options;
  options.screenWidth = width;
  options.screenHeight = height;
  return options;
}

// A headless game on a screen of that size with the build's own pictures and
// one small monster, built by its first frame.
class Game {
 public:
  Game(std::int32_t width, std::int32_t height) : world_(ScreenOf(width, height)) {
    fs::copy(fs::path(MORROWGATE_BUILD_DIR) / "images", world_.Folder() / "images",
             fs::copy_options::recursive);
    world_.WritePicture("Monsters/1 Pebble.gif", 2, 2,
                        [](std::int32_t, std::int32_t) { return RGB(90, 90, 90); });
    Randomize(5);
    StartUp();
    RunFramePass();
  }
  ~Game() {
    ShutDown();
    gNotice.reset();
  }

  platform::HeadlessHost& Host() { return world_.Host(); }
  std::string Images() const { return (world_.Folder() / "images").string(); }
  std::uint32_t Pixel(std::int32_t x, std::int32_t y) {
    return gdi::GetPixel(Host().ViewDC(), x, y) & 0xFFFFFF;
  }
  std::int32_t ViewWidth() { return gdi::GetBitmapSize(View()).cx; }
  std::int32_t ViewHeight() { return gdi::GetBitmapSize(View()).cy; }
  void Clear() { Host().SetViewBackColor(kClear); }

  // The box around every pixel of the cards' edge colour in the view.
  Box CardDrawn() {
    const gdi::PixelView view = gdi::GetBitmapPixels(View());
    Box b{view.width, view.height, 0, 0};
    for (std::int32_t y = 0; y < view.height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(view.data) + y * view.strideBytes);
      for (std::int32_t x = 0; x < view.width; ++x) {
        if ((row[x] & 0xFFFFFF) != kCardEdge) continue;
        b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1),
             std::max(b.bottom, y + 1)};
      }
    }
    return b;
  }

 private:
  gdi::HBITMAP View() { return gdi::GetSelectedBitmap(Host().ViewDC()); }
  TestWorld world_;
};

gdi::Size SizeOf(const std::string& path) {
  zumSprite3 picture;
  picture.Initialize(true, -1, -1, -1, path, 0);
  return {picture.Width(), picture.Height()};
}

TEST(CardsFitTest, EveryCardShowsWholeInsideTheFrameAndAboveTheGroundOnEveryScreen) {
  const struct {
    std::int32_t width, height;
  } screens[] = {{640, 480},  {800, 600},   {960, 540},  {1024, 768},
                 {1280, 720}, {1920, 1080}, {2560, 1440}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
    Game game(screen.width, screen.height);

    // The inside of the white frame, found from the middle of the view out.
    game.Clear();
    DrawFrameBorders();
    const std::int32_t midX = game.ViewWidth() / 2;
    const std::int32_t midY = game.ViewHeight() / 2;
    Box inside{midX, midY, midX, game.ViewHeight()};
    while (inside.left > 0 && game.Pixel(inside.left - 1, midY) == kClear) --inside.left;
    while (inside.right < game.ViewWidth() && game.Pixel(inside.right, midY) == kClear) {
      ++inside.right;
    }
    while (inside.top > 0 && game.Pixel(midX, inside.top - 1) == kClear) --inside.top;
    ASSERT_GT(inside.left, 0);
    ASSERT_GT(inside.top, 0);
    ASSERT_LT(inside.right, game.ViewWidth());

    // The ground at its highest: the camera never rises above where it rests
    // on a swordsman standing still on the ground.
    gCameraX = gCameraY = gCameraSpeedX = gCameraSpeedY = gCameraLeadX = gCameraLeadY = 0;
    for (int frame = 0; frame < 3; ++frame) CameraStep(0, 0, 0, 0, clsMan::kAlive);
    game.Clear();
    DrawGroundBand();
    std::int32_t ground = 0;
    while (ground < game.ViewHeight() && game.Pixel(midX, ground) == kClear) ++ground;
    ASSERT_LT(ground, game.ViewHeight());
    inside.bottom = ground;

    const auto expectInside = [&](const std::string& file) {
      SCOPED_TRACE(file);
      const gdi::Size painted = SizeOf(game.Images() + "/" + file);
      const Box drawn = game.CardDrawn();
      // Whole: nothing of it was cut off by the view's edge.
      EXPECT_EQ(drawn.right - drawn.left, painted.cx) << drawn;
      EXPECT_EQ(drawn.bottom - drawn.top, painted.cy) << drawn;
      EXPECT_GE(drawn.left, inside.left) << drawn << " in " << inside;
      EXPECT_GE(drawn.top, inside.top) << drawn << " in " << inside;
      EXPECT_LE(drawn.right, inside.right) << drawn << " in " << inside;
      EXPECT_LE(drawn.bottom, inside.bottom) << drawn << " above the ground at " << ground;
    };

    // The title cards, each at its moment, without the scenery behind them.
    clsElements& elements = *frmMain->mElements;
    int cards = 0;
    for (std::int32_t i = 1; i <= elements.ElementCount(); ++i) {
      if (elements.Element(i).PictureFile.empty()) elements.Element(i).Visible = false;
    }
    for (std::int32_t i = 1; i <= elements.ElementCount(); ++i) {
      const SceneElement& card = elements.Element(i);
      if (card.PictureFile.empty()) continue;
      ++cards;
      const double moment = std::max(card.ShowFrom, game.Host().Now()) + 0.5 * kSecond;
      game.Host().Advance(static_cast<std::int32_t>((moment - game.Host().Now()) / kSecond * 1000));
      elements.Move();
      game.Clear();
      elements.Draw();
      expectInside(fs::path(card.PictureFile).filename().string());
    }
    EXPECT_EQ(cards, 3);

    for (const char* notice : {"Text_Readme.gif", "Text_Success.gif", "Text_Death.gif"}) {
      gNotice = std::make_unique<zumSprite3>();
      gNotice->Initialize(true, -1, -1, -1, game.Images() + "/" + notice, 0);
      game.Clear();
      DrawNotice();
      expectInside(notice);
    }
  }
}

}  // namespace
