/*
 * Tests clsElements, the scenery and title-card elements, on a headless 1024 x 768 game built from
 * a test world. Element times are in days, so the tests convert with kSecond and measure card
 * times from Built, the moment the world was made. Tests change elements through Element, call
 * Move and Draw directly, and read the result from the host's view pixels or from the message
 * boxes the host recorded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "base/Random.h"
#include "game/ColourClass.h"
#include "game/clsElements.h"
#include "game/frmMain.h"
#include "platform/gdi/Gdi.h"
#include "platform/time/DayLength.h"
#include "shell/modMain.h"
#include "tests/TestWorld.h"
#include "toolkit/graphics/zumSprite3.h"
#include "toolkit/graphics/zumSprites3.h"

namespace {

// One second as a fraction of a day, which is the unit of ShowFrom, ShowUntil and the host's Now.
constexpr double kSecond = 1.0 / platform::kSecondsPerDay;
// Colours are packed as red + 256 × green + 65536 × blue, the 0x00BBGGRR order the painted
// pictures use.
constexpr std::uint32_t kBackground = 213 + 256 * 210 + 65536 * 190;
constexpr std::uint32_t kMarker = 255 + 256 * 0 + 65536 * 255;
constexpr std::uint32_t kFill = 40 + 256 * 200 + 65536 * 40;
constexpr std::uint32_t kCardEdge = 196 + 256 * 178 + 65536 * 120;  // the cards' frame

// Elements in the order the scenery is built.
constexpr int kFarRange = 11;
constexpr int kBridge = 12;
constexpr int kNearRange = 17;
// Elements are counted from 1. Scenery takes 1 to 25 and the three cards follow at 26 to 28, which
// is why ElementCount equals kCredits when the cards exist.
constexpr int kSceneryCount = 25;
constexpr int kTitle = 26;
constexpr int kInstructions = 27;
constexpr int kCredits = 28;

// A headless game on 1024 x 768 with the build's scenery and title cards and
// one small monster, built by its first frame.
class Game {
 public:
  // With defeated set, History.ini gets a line naming the monster followed by 1, and the game then
  // builds no title cards, as NoTitleCardsWhenNoMonsterIsLeft checks.
  explicit Game(const std::string& monster, bool defeated = false) {
    world_.WriteNotices();
    world_.WritePicture("Monsters/" + monster, 2, 2,
                        [](std::int32_t, std::int32_t) { return 90 + 256 * 90 + 65536 * 90; });
    if (defeated) {
      std::FILE* history = std::fopen((world_.Folder() / "History.ini").string().c_str(), "wb");
      std::fprintf(history, "%s,1\r\n", monster.c_str());
      std::fclose(history);
    }
    // A fixed seed keeps the random choices the same from run to run, and the first frame pass
    // builds the world.
    Randomize(3);
    StartUp();
    RunFramePass();
  }
  // world_ is built before the constructor body and destroyed after this one, so the host stays
  // installed through StartUp and ShutDown. gNotice is a global and is reset so the next test
  // starts without it.
  ~Game() {
    ShutDown();
    gNotice.reset();
  }

  clsElements& Elements() { return *frmMain->mElements; }
  SceneElement& Element(int i) { return Elements().Element(i); }
  // The moment the world was built: the title card ends 5 seconds after it.
  double Built() { return Element(kTitle).ShowUntil - 5 * kSecond; }
  // Computes milliseconds from the host's Now to the given second after Built. For example, with
  // Now half a second after Built, AdvanceTo(1) advances 500 ms.
  void AdvanceTo(double seconds) {
    const double ms = (Built() + seconds * kSecond - world_.Host().Now()) / kSecond * 1000;
    world_.Host().Advance(static_cast<std::int32_t>(std::lround(ms)));
  }
  platform::HeadlessHost& Host() { return world_.Host(); }
  std::uint32_t Pixel(int x, int y) { return gdi::GetPixel(world_.Host().ViewDC(), x, y); }
  void ClearView() { world_.Host().SetViewBackColor(kBackground); }

 private:
  TestWorld world_;
};

// A sprite strip w x h of one colour with a marker in its first column.
std::shared_ptr<zumSprites3> MarkedStrip(std::int32_t w, std::int32_t h) {
  // The marker column shows where each drawn copy of the strip starts.
  zumSprite3 surface;
  surface.Initialize(true, w, h, 0, "", 0);
  surface.DrawRectangle(0, 0, w, h, kFill);
  surface.DrawRectangle(0, 0, 1, h, kMarker);
  auto strip = std::make_shared<zumSprites3>();
  strip->Initialize(true, w, h, &surface);
  return strip;
}

TEST(clsElements, TitleCardTimesFollowTheFirstMonstersIdentifier) {
  struct Case {
    const char* monster;
    double instructionsFrom, instructionsUntil, creditsFrom, creditsUntil;
  };
  // A first monster named 5 gets short instruction and credit times, while 1, 2 and a name with no
  // number get the long ones. In every case the instructions start 6 seconds after Built.
  for (const Case& c :
       {Case{"1 Gentle.gif", 6, 480, 482, 500}, Case{"2 Meek.gif", 6, 480, 482, 500},
        Case{"5 Later.gif", 6, 26, 28, 38}, Case{"x Nameless.gif", 6, 480, 482, 500}}) {
    SCOPED_TRACE(c.monster);
    Game game(c.monster);
    ASSERT_EQ(game.Elements().ElementCount(), kCredits);
    const double t0 = game.Built();
    EXPECT_LT(game.Element(kTitle).ShowFrom, t0 - 0.99);  // at once
    EXPECT_NEAR((game.Element(kInstructions).ShowFrom - t0) / kSecond, c.instructionsFrom, 1e-3);
    EXPECT_NEAR((game.Element(kInstructions).ShowUntil - t0) / kSecond, c.instructionsUntil, 1e-3);
    EXPECT_NEAR((game.Element(kCredits).ShowFrom - t0) / kSecond, c.creditsFrom, 1e-3);
    EXPECT_NEAR((game.Element(kCredits).ShowUntil - t0) / kSecond, c.creditsUntil, 1e-3);
  }
}

TEST(clsElements, NoTitleCardsWhenNoMonsterIsLeft) {
  Game game("1 Beaten.gif", true);
  EXPECT_EQ(game.Elements().ElementCount(), kSceneryCount);
}

// The layers in painting order, each within its ranges; Y of the ranges and
// the bridge from their pictures' heights (100 and 150 rows).
TEST(clsElements, SceneryIsBuiltBackToFront) {
  Game game("1 Gentle.gif");
  struct Group {
    int first, count;
    double depthMin, depthMax, yMin, yMax, x;
    bool tiled;
  };
  const double anyX = NAN;
  // Depths rise from group to group, so the elements are listed back to front. A NaN x skips the X
  // check for the groups that spread over a range.
  for (const Group& g : {Group{1, 10, 0.3, 0.3 + 1 / 12.0, -450, -150, anyX, false},
                         Group{kFarRange, 1, 0.4, 0.4, 1, 1, 0, true},
                         Group{kBridge, 1, 0.5, 0.5, -24, -24, 0, true},
                         Group{13, 4, 0.52, 0.57, -75, -25, anyX, false},
                         Group{kNearRange, 1, 0.6, 0.6, -44, -44, 175, true},
                         Group{18, 8, 0.7, 0.8, -325, -25, anyX, false}}) {
    for (int i = g.first; i < g.first + g.count; ++i) {
      SCOPED_TRACE(i);
      const SceneElement& e = game.Element(i);
      EXPECT_TRUE(e.Visible && e.Picture);
      EXPECT_GE(e.Depth, g.depthMin);
      EXPECT_LE(e.Depth, g.depthMax);
      EXPECT_GE(e.Y, g.yMin);
      EXPECT_LE(e.Y, g.yMax);
      if (!std::isnan(g.x)) {
        EXPECT_EQ(e.X, g.x);
      }
      EXPECT_EQ(e.TileX, g.tiled);
      // Clouds drift on one wind, the rest stands still.
      EXPECT_EQ(e.SpeedX, g.tiled ? 0 : game.Element(1).SpeedX);
    }
  }
  EXPECT_EQ(game.Element(kFarRange).Picture, game.Element(kNearRange).Picture);
  EXPECT_NE(game.Element(kFarRange).Picture, game.Element(kBridge).Picture);
}

TEST(clsElements, TheSceneryIsNeverSolid) {
  Game game("1 Gentle.gif");
  // Samples points far left, within the scenery and far right of it; GetColour2 must report kEmpty
  // at every one.
  for (double x : {-20000.0, -1.5, 0.0, 175.0, 3000.0}) {
    for (double y : {-500.0, -44.0, -24.0, 0.0, 0.5}) {
      EXPECT_EQ(game.Elements().GetColour2(x, y), ColourClass::kEmpty);
    }
  }
}

// A tiled strip 600 wide starts one width left of its free position taken
// modulo its width, the remainder keeping the sign of the free position.
TEST(clsElements, TilingStartsOneWidthLeftOfTheRemainder) {
  Game game("1 Beaten.gif", true);
  struct Case {
    double freeX;
    std::vector<int> markers;  // view columns where a copy starts
  };
  for (const Case& c :
       {Case{50, {50, 650}}, Case{-50, {550}}, Case{650, {50, 650}}, Case{0, {0, 600}}}) {
    SCOPED_TRACE(c.freeX);
    // Each case adds a new element at the end and hides it after its check, so only this case's
    // strip is drawn.
    game.Elements().Add(0, 0);
    SceneElement& e = game.Element(game.Elements().ElementCount());
    e.Type = 0;
    e.TileX = true;
    e.FixedY = true;
    e.Y = 100;
    e.Picture = MarkedStrip(600, 10);
    // Free x = X * Depth * 3 - 300 + centre - camera.
    gCameraX = gViewCentreX - 300 - c.freeX;
    game.ClearView();
    game.Elements().Draw();
    e.Visible = false;
    for (int x = 0; x < 1000; ++x) {
      const bool marker = std::find(c.markers.begin(), c.markers.end(), x) != c.markers.end();
      ASSERT_EQ(game.Pixel(x, 105), marker ? kMarker : kFill) << x;
    }
  }
}

TEST(clsElements, TitleCardsStayAt7And48WhateverTheCamera) {
  Game game("1 Gentle.gif");
  // The corner pixel at (7, 48) must be the cards' frame, and its left and upper neighbours must
  // not be, for a camera far left, at zero and at a fraction.
  for (double camera : {-5000.0, 0.0, 777.7}) {
    gCameraX = camera;
    gCameraY = -camera;
    game.ClearView();
    game.Elements().Draw();
    EXPECT_EQ(game.Pixel(7, 48), kCardEdge);
    EXPECT_NE(game.Pixel(6, 48), kCardEdge);
    EXPECT_NE(game.Pixel(7, 47), kCardEdge);
  }
}

// A card's picture comes with its first shown Move and goes with the first
// Move after its time; other cards wait for theirs.
TEST(clsElements, TitleCardPicturesComeAndGoWithTheirTimes) {
  Game game("5 Later.gif");
  struct Step {
    double second;
    bool title, instructions, credits;
  };
  // With the times of 5 Later.gif, the title shows until 5 seconds, the instructions from 6 to 26
  // and the credits from 28 to 38. So 5.5 and 27 fall in gaps, and 40 and 41 fall after the end.
  for (const Step& s :
       {Step{1, true, false, false}, Step{5.5, false, false, false}, Step{7, false, true, false},
        Step{27, false, false, false}, Step{30, false, false, true}, Step{40, false, false, false},
        Step{41, false, false, false}}) {
    SCOPED_TRACE(s.second);
    game.AdvanceTo(s.second);
    game.Elements().Move();
    EXPECT_EQ(game.Element(kTitle).Picture != nullptr, s.title);
    EXPECT_EQ(game.Element(kInstructions).Picture != nullptr, s.instructions);
    EXPECT_EQ(game.Element(kCredits).Picture != nullptr, s.credits);
  }
}

// The wind that blows under the title cards does not drop out in the gaps
// between two cards, and stops after the last one.
TEST(clsElements, TitleCardsAreUnderwayThroughTheGapsBetweenThem) {
  Game game("5 Later.gif");
  // 38.5 is just after the credits end at 38, with no card left to come.
  for (const auto& [second, underway] : std::initializer_list<std::pair<double, bool>>{
           {1, true}, {5.5, true}, {7, true}, {27, true}, {30, true}, {38.5, false}}) {
    SCOPED_TRACE(second);
    game.AdvanceTo(second);
    EXPECT_EQ(game.Elements().TitleCardsUnderway(), underway);
  }
}

TEST(clsElements, NoTitleCardsAreUnderwayWhenNoMonsterIsLeft) {
  Game game("1 Beaten.gif", true);
  EXPECT_FALSE(game.Elements().TitleCardsUnderway());
}

TEST(clsElements, AnElementIsShownOnlyStrictlyBetweenItsTimes) {
  Game game("1 Beaten.gif", true);
  // Type 1 is reported when drawn, which tells whether it was shown.
  game.Elements().Add(0, 0);
  SceneElement& e = game.Element(game.Elements().ElementCount());
  const double now = game.Host().Now();
  struct Case {
    double from, until;
    bool shown;
  };
  // Draw uses the host's Now, which does not move here, so each case sets bounds around the same
  // moment. A bound equal to Now, on either side, does not count as shown.
  for (const Case& c : {Case{now, now + 1, false}, Case{now - 1, now, false},
                        Case{now - kSecond, now + kSecond, true}}) {
    e.ShowFrom = c.from;
    e.ShowUntil = c.until;
    const std::size_t before = game.Host().MessageBoxes().size();
    game.Elements().Draw();
    ASSERT_EQ(game.Host().MessageBoxes().size(), before + (c.shown ? 1 : 0));
    if (c.shown) {
      EXPECT_EQ(game.Host().MessageBoxes().back(),
                "Error:clsElements:Type '1' not covered by Case.");
    }
  }
}

TEST(clsElements, CloudsDriftScaledByDepthAndWrapAtTheWorldsEdge) {
  Game game("1 Beaten.gif", true);
  game.Elements().Add(0, 0);
  SceneElement& e = game.Element(game.Elements().ElementCount());
  e.Type = 0;
  e.Picture = MarkedStrip(3, 6);
  struct Case {
    double x, speed, depth, after;
  };
  // Move adds SpeedX × Depth to X and wraps past ±3000. So 10 + 0.3 × 0.5 = 10.15; 2999.9 + 0.15 =
  // 3000.05 wraps to −3000; −2999.9 − 0.2 = −3000.1 wraps to 3000; and X at exactly 3000 with no
  // speed stays put.
  for (const Case& c : {Case{10, 0.3, 0.5, 10.15}, Case{2999.9, 0.3, 0.5, -3000},
                        Case{-2999.9, -0.4, 0.5, 3000}, Case{3000, 0.0, 1, 3000}}) {
    e.X = c.x;
    e.SpeedX = c.speed;
    e.Depth = c.depth;
    game.Elements().Move();
    EXPECT_NEAR(e.X, c.after, 1e-9) << c.x;
  }
}

TEST(clsElements, AfterADayTheSceneryIsGone) {
  Game game("1 Beaten.gif", true);
  game.ClearView();
  game.Elements().Draw();
  int painted = 0;
  // Samples every fourth pixel; more than 1000 samples that differ from the background show the
  // scenery was drawn.
  for (int y = 0; y < 760; y += 4) {
    for (int x = 0; x < 1020; x += 4) painted += game.Pixel(x, y) != kBackground;
  }
  EXPECT_GT(painted, 1000);

  // One day and one second later, Move is expected to have dropped the scenery, so Draw leaves
  // every sample at the background.
  game.Host().Advance(static_cast<std::int32_t>(platform::kMillisecondsPerDay) + 1000);
  game.ClearView();
  game.Elements().Move();
  game.Elements().Draw();
  for (int y = 0; y < 760; y += 4) {
    for (int x = 0; x < 1020; x += 4) ASSERT_EQ(game.Pixel(x, y), kBackground);
  }
}

TEST(clsElements, LoadScaledSpritesMakesEachPixelABlock) {
  TestWorld world;
  // The shared settings give blocks 3 wide by 6 high, as SharedSettingsTest checks. Each source
  // pixel becomes one block, so the 4 x 2 picture becomes 12 x 12.
  SetSharedSettings(1024, 768);
  world.WritePicture("p.gif", 4, 2, [](std::int32_t x, std::int32_t y) {
    return x == 1 && y == 1 ? kMarker : 0u;
  });
  const auto strip = LoadScaledSprites((world.Folder() / "p.gif").string());
  EXPECT_EQ(strip->Width(), 12);
  EXPECT_EQ(strip->Height(), 12);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      // Source pixel (1, 1) covers columns 3 to 5 and rows 6 to 11. The painter's colour 0 is
      // expected to load as transparent.
      const bool block = x >= 3 && x < 6 && y >= 6;
      EXPECT_EQ(strip->GetPixel(x, y),
                block ? static_cast<std::int32_t>(kMarker) : zumSprite3::kTransparent);
    }
  }
}

}  // namespace
