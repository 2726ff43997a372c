/*
 * Exercises a headless host driven wholly by explicit calls: a virtual millisecond clock, scripted
 * input, a window list and a drawable view. The clock is a signed 32-bit count that wraps from its
 * maximum to its minimum; Sleep and Advance move it, and so do repeated reads. Scheduled keys,
 * cursor moves, clicks, focus loss and close requests are tied to frame numbers and take effect
 * only inside DoEvents, which also runs window timers and close handlers. Drawing into the view's
 * image reaches the presented screen only on RefreshView.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/input/VirtualKeys.h"

namespace {

namespace vk = platform::vk;

using platform::HeadlessHost;
using platform::ScreenPoint;
using platform::WindowHandlers;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

HeadlessHost::Options StartingAt(std::int32_t clock) {
  HeadlessHost::Options options;
  options.clockStart = clock;
  return options;
}

// --- clock -----------------------------------------------------------------

TEST(HeadlessHostClockTest, SleepAndAdvanceMoveTheClockAndWrap) {
  struct Case {
    std::int32_t start;
    std::int32_t sleep;
    std::int32_t advance;
    std::int32_t expected;
  };
  // A negative sleep leaves the clock in place; passing the maximum wraps, so kMax minus 5 plus 10
  // ends at kMin plus 4.
  const Case cases[] = {
      {0, 20, 0, 20}, {1000, 0, 35, 1035}, {0, -5, 0, 0}, {kMax - 5, 10, 0, kMin + 4},
      {-1, 0, 1, 0},  {kMax, 0, 1, kMin},
  };
  for (const Case& c : cases) {
    HeadlessHost host(StartingAt(c.start));
    host.Sleep(c.sleep);
    host.Advance(c.advance);
    EXPECT_EQ(host.TimeGetTime(), c.expected) << "start " << c.start;
  }
}

TEST(HeadlessHostClockTest, ASpinOnTheClockMovesItOneMillisecondPerSixteenReads) {
  for (const std::int32_t start : {0, kMax - 2}) {
    HeadlessHost host(StartingAt(start));
    // Unsigned arithmetic wraps without signed overflow: from kMax minus 2 the target is kMin plus
    // 2.
    const std::int32_t target = static_cast<std::int32_t>(static_cast<std::uint32_t>(start) + 5);
    std::int32_t reads = 0;
    while (host.TimeGetTime() != target) ++reads;
    // The loop does not count the read that returns the target, hence the plus one: the clock
    // reaches start plus 5 on exactly read 5 times kReadsPerSpinMillisecond.
    EXPECT_EQ(reads + 1, 5 * HeadlessHost::kReadsPerSpinMillisecond) << "start " << start;
  }
}

TEST(HeadlessHostClockTest, SleepStartsTheSpinCountAgain) {
  HeadlessHost host;
  for (int i = 0; i < HeadlessHost::kReadsPerSpinMillisecond - 1; ++i) host.TimeGetTime();
  // Sleep(0) leaves the time at 0 but resets the read count, so a full run of reads is needed
  // again before the first millisecond passes.
  host.Sleep(0);
  for (int i = 0; i < HeadlessHost::kReadsPerSpinMillisecond - 1; ++i) {
    EXPECT_EQ(host.TimeGetTime(), 0);
  }
  EXPECT_EQ(host.TimeGetTime(), 1);
}

TEST(HeadlessHostClockTest, NowFollowsTheClockFromTheStartDate) {
  HeadlessHost::Options options = StartingAt(kMax - 10);
  options.startDate = 40000.25;
  HeadlessHost host(options);
  // Now counts days from startDate and moves with the clock, and ElapsedMilliseconds measures from
  // the clock start; neither is thrown off by the wrap.
  EXPECT_DOUBLE_EQ(host.Now(), 40000.25);
  constexpr std::int32_t kSixHours = 6 * 60 * 60 * 1000;
  host.Sleep(kSixHours);  // a quarter of a day, across the wrap
  EXPECT_DOUBLE_EQ(host.Now(), 40000.5);
  EXPECT_EQ(host.ElapsedMilliseconds(), kSixHours);
}

// --- scripted input -----------------------------------------------------------

TEST(HeadlessHostInputTest, KeysArriveInTheirFrame) {
  HeadlessHost host;
  host.ScheduleKeyPress(2, vk::kLeft);
  host.ScheduleKeyRelease(4, vk::kLeft);
  host.ScheduleKeyPress(3, vk::kLetterA);  // tapped within one frame
  host.ScheduleKeyRelease(3, vk::kLetterA);
  host.ScheduleKeyPress(4, vk::kUp);
  host.ScheduleFocusLoss(5);
  host.ScheduleKeyPress(6, 160);  // left Shift

  struct Expected {
    std::uint8_t left, a, up, shift;
  };
  // 0x80 marks a key down in this frame and 0x01 stays set after release; a press and release in
  // one frame still shows down for that frame, and losing focus releases Up.
  const Expected frames[] = {
      {0x00, 0x00, 0x00, 0x00},  // frame 1
      {0x81, 0x00, 0x00, 0x00},  // 2: Left goes down
      {0x81, 0x81, 0x00, 0x00},  // 3: A tapped: down for this frame
      {0x01, 0x01, 0x81, 0x00},  // 4: Left up, Up down, A up
      {0x01, 0x01, 0x01, 0x00},  // 5: focus lost
      {0x01, 0x01, 0x01, 0x81},  // 6: left Shift holds Shift
  };
  for (const Expected& expected : frames) {
    std::uint8_t state[256];
    host.GetKeyboardState(state);  // before the frame's events: unchanged
    host.DoEvents();
    host.GetKeyboardState(state);
    // Frame counts DoEvents calls so far, so the table rows are frames 1 to 6.
    const int frame = host.Frame();
    EXPECT_EQ(state[vk::kLeft], expected.left) << "frame " << frame;
    EXPECT_EQ(state[vk::kLetterA], expected.a) << "frame " << frame;
    EXPECT_EQ(state[vk::kUp], expected.up) << "frame " << frame;
    EXPECT_EQ(state[16], expected.shift) << "frame " << frame;  // Shift, either side
  }
}

TEST(HeadlessHostInputTest, CursorMovesAndClicksArriveInTheirFrame) {
  HeadlessHost host;
  int clicks = 0;
  WindowHandlers handlers;
  handlers.onClick = [&] { ++clicks; };
  host.LoadWindow("frmMain", handlers);
  // The cursor starts at (0, 0) and keeps negative coordinates; the click in frame 3 reaches the
  // loaded window's onClick once.
  host.ScheduleCursorMove(2, {10, 20});
  host.ScheduleCursorMove(3, {-5, 7});
  host.ScheduleClick(3);

  const ScreenPoint expected[] = {{0, 0}, {10, 20}, {-5, 7}};
  for (const ScreenPoint& position : expected) {
    host.DoEvents();
    EXPECT_EQ(host.GetCursorPos(), position) << "frame " << host.Frame();
  }
  EXPECT_EQ(clicks, 1);
}

TEST(HeadlessHostInputTest, EventsOfAPassedFrameArriveInTheNextDoEvents) {
  HeadlessHost host;
  host.DoEvents();
  host.DoEvents();
  // Frame 1 has passed when this is scheduled, so the next DoEvents, frame 3, delivers the key
  // instead of dropping it.
  host.ScheduleKeyPress(1, vk::kEscape);
  host.DoEvents();
  std::uint8_t state[256];
  host.GetKeyboardState(state);
  EXPECT_EQ(state[vk::kEscape], 0x81);
}

// --- windows -----------------------------------------------------------------

std::vector<std::string> OpenWindows(const HeadlessHost& host) {
  std::vector<std::string> names;
  for (std::int32_t i = 0; i < host.OpenWindowCount(); ++i) names.push_back(host.OpenWindowName(i));
  return names;
}

TEST(HeadlessHostWindowTest, OpenWindowsAreListedInLoadOrderUntilClosed) {
  HeadlessHost host;
  host.LoadWindow("zumForm", {});
  host.ShowWindow("frmMain");      // showing loads
  host.LoadWindow("zumForm", {});  // loading again keeps the place
  EXPECT_EQ(OpenWindows(host), (std::vector<std::string>{"zumForm", "frmMain"}));
  EXPECT_TRUE(host.IsWindowShown("frmMain"));
  EXPECT_FALSE(host.IsWindowShown("zumForm"));

  // Closing a name that is not open changes nothing, and indexes outside the list give an empty
  // name.
  host.CloseWindow("zumForm");
  host.CloseWindow("nothing");
  EXPECT_EQ(OpenWindows(host), (std::vector<std::string>{"frmMain"}));
  EXPECT_EQ(host.OpenWindowName(1), "");
  EXPECT_EQ(host.OpenWindowName(-1), "");
}

TEST(HeadlessHostWindowTest, CloseRequestRunsTheGameWindowsHandlerBeforeItGoes) {
  HeadlessHost host;
  std::vector<std::string> seenByHandler;
  WindowHandlers handlers;
  handlers.onClose = [&] { seenByHandler = OpenWindows(host); };
  host.LoadWindow("zumForm", {});
  host.LoadWindow("frmMain", handlers);
  // In frame 2 frmMain's onClose runs while frmMain is still listed, then only that window closes
  // and QuitRequested is set.
  host.ScheduleCloseRequest(2);

  host.DoEvents();
  EXPECT_FALSE(host.QuitRequested());
  host.DoEvents();
  EXPECT_TRUE(host.QuitRequested());
  EXPECT_EQ(seenByHandler, (std::vector<std::string>{"zumForm", "frmMain"}));
  EXPECT_EQ(OpenWindows(host), (std::vector<std::string>{"zumForm"}));
}

TEST(HeadlessHostWindowTest, CloseRequestWithoutGameWindowWaitsForIt) {
  HeadlessHost host;
  int closes = 0;
  // With no frmMain open the request sets QuitRequested in frame 1 but stays pending; after
  // frmMain loads, a later DoEvents runs its onClose once and closes it.
  host.ScheduleCloseRequest(1);
  host.DoEvents();
  EXPECT_TRUE(host.QuitRequested());
  EXPECT_EQ(closes, 0);

  WindowHandlers handlers;
  handlers.onClose = [&] { ++closes; };
  host.LoadWindow("frmMain", handlers);
  EXPECT_EQ(closes, 0);  // only inside DoEvents
  host.DoEvents();
  host.DoEvents();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(host.IsWindowOpen("frmMain"));
}

TEST(HeadlessHostWindowTest, TimersTickOnTheVirtualClockInsideDoEvents) {
  struct Step {
    std::int32_t advance;
    int ticks;  // total after this step's DoEvents
  };
  // Late by a whole interval or more: one tick, and the next a full interval on.
  const Step steps[] = {{999, 0}, {1, 1},    {500, 1}, {499, 1},
                        {1, 2},   {3500, 3}, {500, 3}, {500, 4}};
  // Ticks fall at elapsed 1000 and 2000; at 5500, three and a half intervals late, one tick, then
  // the next at 6500, not 6000. Starting 1500 below the maximum makes the run cross the wrap.
  for (const std::int32_t start : {0, kMax - 1500}) {
    HeadlessHost host(StartingAt(start));
    int ticks = 0;
    WindowHandlers handlers;
    handlers.onTimer = [&] { ++ticks; };
    handlers.timerIntervalMs = 1000;
    host.LoadWindow("zumForm", handlers);
    for (const Step& step : steps) {
      const int before = ticks;
      host.Advance(step.advance);
      EXPECT_EQ(ticks, before) << "a tick outside DoEvents";
      host.DoEvents();
      EXPECT_EQ(ticks, step.ticks) << "start " << start << " at " << host.ElapsedMilliseconds();
    }
  }
}

TEST(HeadlessHostWindowTest, AWindowMayCloseItselfFromItsTimer) {
  HeadlessHost host;
  WindowHandlers handlers;
  // Both windows share this handler: with two open neither closes; once other is closed, zumForm
  // closes itself inside its own tick.
  handlers.onTimer = [&] {
    if (host.OpenWindowCount() == 1) host.CloseWindow("zumForm");
  };
  handlers.timerIntervalMs = 1000;
  host.LoadWindow("zumForm", handlers);
  host.LoadWindow("other", handlers);
  host.Advance(1000);
  host.DoEvents();
  EXPECT_EQ(host.OpenWindowCount(), 2);
  host.CloseWindow("other");
  host.Advance(1000);
  host.DoEvents();
  EXPECT_EQ(host.OpenWindowCount(), 0);
}

// --- cursor, message boxes, folder ----------------------------------------------

TEST(HeadlessHostTest, CursorCounterStartsVisibleAtZero) {
  HeadlessHost host;
  struct Call {
    bool show;
    std::int32_t counter;
    bool visible;
  };
  // false lowers and true raises a counter that starts at 0, and the new value is returned; the
  // cursor shows while it is 0 or more.
  const Call calls[] = {{false, -1, false}, {false, -2, false}, {true, -1, false},
                        {true, 0, true},    {true, 1, true},    {false, 0, true}};
  for (const Call& call : calls) {
    EXPECT_EQ(host.ShowCursor(call.show), call.counter);
    EXPECT_EQ(host.CursorVisible(), call.visible) << "counter " << call.counter;
  }
}

TEST(HeadlessHostTest, MessageBoxesAreRecordedInOrder) {
  HeadlessHost host;
  host.MessageBox("Error: one");
  host.MessageBox("two");
  EXPECT_EQ(host.MessageBoxes(), (std::vector<std::string>{"Error: one", "two"}));
}

TEST(HeadlessHostTest, ProgramFolderHasNoFinalSlash) {
  HeadlessHost::Options options;
  options.programFolder = "/games/morrowgate/";
  // A trailing slash is removed; the default folder is not empty and has none either.
  EXPECT_EQ(HeadlessHost(options).ProgramFolder(), "/games/morrowgate");
  const std::string own = HeadlessHost().ProgramFolder();
  EXPECT_FALSE(own.empty());
  EXPECT_NE(own.back(), '/');
}

// --- the view ---------------------------------------------------------------

class HeadlessHostViewTest : public testing::Test {
 protected:
  HeadlessHostViewTest() : host_(Presenting()) {}
  static HeadlessHost::Options Presenting() {
    HeadlessHost::Options options;
    options.screenWidth = 40;
    options.screenHeight = 30;
    // keepPresentedFrames lets PresentedPixel read back what RefreshView put on the 40-by-30
    // screen.
    options.keepPresentedFrames = true;
    return options;
  }
  gdi::Size ImageSize() { return gdi::GetBitmapSize(gdi::GetSelectedBitmap(host_.ViewDC())); }
  HeadlessHost host_;
};

TEST_F(HeadlessHostViewTest, ImageIsTheInnerSizeOfThePlacedView) {
  // The placed rectangle includes a one-pixel border on each side, so 32 by 22 leaves 30 by 20
  // inside.
  host_.PlaceView(5, 4, 32, 22);
  EXPECT_EQ(host_.ViewInnerWidth(), 30);
  EXPECT_EQ(host_.ViewInnerHeight(), 20);
  EXPECT_EQ(ImageSize().cx, 30);
  EXPECT_EQ(ImageSize().cy, 20);
  EXPECT_EQ(gdi::GetPixel(host_.ViewDC(), 29, 19), 0u);  // a new image is black
}

TEST_F(HeadlessHostViewTest, PlacingAgainKeepsTheImageOnlyAtTheSameSize) {
  host_.PlaceView(0, 0, 12, 12);
  host_.SetViewBackColor(0x123456);
  // The same size at a new place keeps the image; one column wider makes a new 11-wide image,
  // black although a back colour was set.
  host_.PlaceView(3, 3, 12, 12);
  EXPECT_EQ(gdi::GetPixel(host_.ViewDC(), 0, 0), 0x123456u);
  host_.PlaceView(3, 3, 13, 12);
  EXPECT_EQ(ImageSize().cx, 11);
  EXPECT_EQ(gdi::GetPixel(host_.ViewDC(), 0, 0), 0u);
}

TEST_F(HeadlessHostViewTest, DrawingReachesTheScreenOnlyOnRefresh) {
  host_.PlaceView(5, 4, 32, 22);
  host_.SetViewBackColor(0x00C0D0E0);
  gdi::SetPixel(host_.ViewDC(), 0, 0, 0x0000FF);
  EXPECT_EQ(host_.PresentedPixel(6, 5), 0u);
  host_.RefreshView();
  EXPECT_EQ(host_.RefreshCount(), 1);

  struct Probe {
    std::int32_t x, y;
    gdi::COLORREF colour;
  };
  // The view spans screen columns 5 to 36 and rows 4 to 25 with its border on those edges, so
  // inner (0, 0) sits at (6, 5); x 40 is past the 40-wide screen.
  const Probe probes[] = {
      {4, 10, 0},                                 // left of the view: black window
      {5, 4, HeadlessHost::kViewBorderColour},    // border corner
      {36, 25, HeadlessHost::kViewBorderColour},  // opposite corner
      {6, 5, 0x0000FF},                           // inner (0, 0)
      {35, 24, 0x00C0D0E0},                       // inner (29, 19)
      {37, 26, 0},                                // past the view
      {40, 0, gdi::kInvalidColour},               // off the screen
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(host_.PresentedPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
  }
}

TEST(HeadlessHostLifetimeTest, TheViewReleasesItsDrawingObjects) {
  // Across resizes, a placement too small for an image, a fill and a refresh, each drawing object
  // the host made is released when it is destroyed.
  const std::int64_t before = gdi::LiveObjectCount();
  {
    HeadlessHost host;
    host.PlaceView(0, 0, 50, 40);
    host.PlaceView(0, 0, 60, 40);
    host.PlaceView(0, 0, 2, 2);  // no inner area: no image
    EXPECT_EQ(host.ViewInnerWidth(), 0);
    host.SetViewBackColor(0xFFFFFF);
    host.RefreshView();
  }
  EXPECT_EQ(gdi::LiveObjectCount(), before);
}

}  // namespace
