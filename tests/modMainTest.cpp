#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/GameError.h"
#include "game/clsMan.h"
#include "game/clsMonster.h"
#include "game/frmMain.h"
#include "platform/host/ForwardingHost.h"
#include "platform/input/VirtualKeys.h"
#include "shell/modMain.h"
#include "tests/TestFiles.h"
#include "tests/TestWorld.h"
#include "toolkit/graphics/zumSprite3.h"
#include "toolkit/input/clsKeyboard.h"

namespace {

namespace vk = platform::vk;

platform::HeadlessHost::Options WithClockStart(std::int32_t clockStart) {
  platform::HeadlessHost::Options options;
  options.clockStart = clockStart;
  return options;
}

// A started game on the headless host, driven pass by pass.
class FrameLoopTest : public ::testing::Test {
 protected:
  explicit FrameLoopTest(platform::HeadlessHost::Options options = {}) : world_(options) {
    world_.WriteNotices();
    StartUp();
  }
  ~FrameLoopTest() override {
    ShutDown();
    gNotice.reset();
  }

  // Runs one pass and returns how long it took on the virtual clock.
  std::int64_t Pass() {
    const std::int64_t before = world_.Host().ElapsedMilliseconds();
    running_ = RunFramePass();
    return world_.Host().ElapsedMilliseconds() - before;
  }

  TestWorld world_;
  bool running_ = true;
};

TEST_F(FrameLoopTest, TheFirstFrameDoesNotWaitAndLaterFramesAre20MillisecondsApart) {
  EXPECT_LE(Pass(), 1);
  for (int frame = 2; frame <= 10; ++frame) {
    const std::int64_t took = Pass();
    EXPECT_GE(took, 20) << frame;
    EXPECT_LE(took, 21) << frame;
  }
}

TEST_F(FrameLoopTest, ASlowFrameIsFollowedAtOnceThenPacedAgain) {
  Pass();
  Pass();
  world_.Host().Advance(35);  // this frame's work took 35 ms
  EXPECT_LE(Pass(), 1);
  const std::int64_t next = Pass();
  EXPECT_GE(next, 20);
  EXPECT_LE(next, 21);
}

TEST_F(FrameLoopTest, ADeadlineFarAheadEndsTheWaitAtOnce) {
  const struct {
    std::int32_t ahead;
    bool waits;
  } cases[] = {{30, false}, {1000, false}, {29, true}, {10, true}};
  for (const auto& c : cases) {
    const std::int64_t before = world_.Host().ElapsedMilliseconds();
    WaitForFrameDeadline(world_.Host().TimeGetTime() + c.ahead);
    const std::int64_t waited = world_.Host().ElapsedMilliseconds() - before;
    if (c.waits) {
      EXPECT_GE(waited, c.ahead) << c.ahead;
      EXPECT_LE(waited, c.ahead + 1) << c.ahead;
    } else {
      EXPECT_LE(waited, 1) << c.ahead;
    }
  }
}

class WrappingClockTest : public FrameLoopTest {
 protected:
  WrappingClockTest() : FrameLoopTest(WithClockStart(INT_MAX - 100)) {}
};

TEST_F(WrappingClockTest, FramesGoOnAcrossTheWrapOfTheClockAndArePacedAgainAfterIt) {
  // The sign change of the clock falls inside a frame like any other moment:
  // every frame before, across and after it lasts 20 ms.
  Pass();
  for (int frame = 0; frame < 300 && world_.Host().TimeGetTime() > 0; ++frame) {
    const std::int64_t took = Pass();
    EXPECT_GE(took, 20);
    EXPECT_LE(took, 21);
  }
  ASSERT_LT(world_.Host().TimeGetTime(), 0);
  for (int frame = 0; frame < 5; ++frame) {
    const std::int64_t took = Pass();
    EXPECT_GE(took, 20);
    EXPECT_LE(took, 21);
  }
}

// The wait on its own, with the clock and the deadline on either side of the
// clock's sign change (2^31) and of its 32-bit wrap. A guard between the wait
// and the host turns a wait that would never end into a failure.
TEST(FrameWaitTest, TheDeadlineIsComparedByWrappedDifference) {
  class ReadLimit : public platform::ForwardingHost {
   public:
    using ForwardingHost::ForwardingHost;
    std::int32_t TimeGetTime() override {
      if (++reads_ > 100000) throw std::runtime_error("the wait does not end");
      return inner_.TimeGetTime();
    }

   private:
    std::int64_t reads_ = 0;
  };
  const struct {
    const char* what;
    std::int32_t clock;
    std::int32_t deadline;
    std::int64_t waits;
  } cases[] = {
      {"past, across the sign change", INT_MIN + 2, INT_MAX - 1, 0},
      {"past, across the 32-bit wrap", 1, -2, 0},
      {"ahead, across the sign change", INT_MAX - 5, INT_MIN + 10, 16},
      {"ahead, across the 32-bit wrap", -5, 10, 15},
      {"reached, at the sign change", INT_MIN, INT_MIN, 0},
  };
  for (const auto& c : cases) {
    TestWorld world(WithClockStart(c.clock));
    ReadLimit guard(world.Host());
    platform::SetCurrentHost(&guard);
    EXPECT_NO_THROW(WaitForFrameDeadline(c.deadline)) << c.what;
    const std::int64_t waited = world.Host().ElapsedMilliseconds();
    EXPECT_GE(waited, c.waits) << c.what;
    EXPECT_LE(waited, c.waits + 1) << c.what;
    platform::SetCurrentHost(&world.Host());
  }
}

TEST_F(FrameLoopTest, PlayingIsEnteredOnceAndTheStateFrameCountStopsAt30000) {
  for (std::int32_t frame = 1; frame <= 3; ++frame) {
    Pass();
    EXPECT_EQ(gGameState, kStatePlaying);
    EXPECT_EQ(gStateFrames, frame);
  }
  forms::frmMain* const world = frmMain.get();
  gStateFrames = kStateFramesCap - 2;
  for (int frame = 0; frame < 4; ++frame) Pass();
  EXPECT_EQ(gStateFrames, kStateFramesCap);
  EXPECT_EQ(frmMain.get(), world) << "the world was built a second time";
}

TEST_F(FrameLoopTest, TheCursorHidesAfter150StillFramesAndShowsWhenItMoves) {
  Pass();
  EXPECT_FALSE(gCursorVisible) << "hidden once the game window is shown";
  world_.Host().ScheduleCursorMove(world_.Host().Frame() + 1, {5, 5});
  Pass();
  Pass();
  EXPECT_TRUE(gCursorVisible) << "shown in the first frame it moved";
  for (int still = 1; still <= 150; ++still) {
    Pass();
    ASSERT_TRUE(gCursorVisible) << still;
  }
  Pass();
  EXPECT_FALSE(gCursorVisible) << "hidden in the 151st still frame";
}

TEST_F(FrameLoopTest, MovingAlongOneAxisKeepsTheCursorVisible) {
  Pass();
  world_.Host().ScheduleCursorMove(world_.Host().Frame() + 1, {0, 0});
  Pass();
  for (int i = 1; i <= 4; ++i) {
    // Every 100 frames the cursor moves, first only across, then only down.
    const platform::ScreenPoint to =
        i % 2 ? platform::ScreenPoint{i, 0} : platform::ScreenPoint{i - 1, i};
    world_.Host().ScheduleCursorMove(world_.Host().Frame() + 100, to);
    for (int frame = 0; frame < 100; ++frame) Pass();
  }
  Pass();
  EXPECT_TRUE(gCursorVisible);
}

TEST_F(FrameLoopTest, EscapeFinishesItsFrameThenTheNextFrameEndsTheGame) {
  Pass();
  world_.Host().ScheduleKeyPress(world_.Host().Frame() + 1, vk::kEscape);
  Pass();  // Escape arrives in this frame's messages
  const std::int32_t refreshes = world_.Host().RefreshCount();
  Pass();  // ...is seen here: the frame is still drawn in full
  EXPECT_TRUE(running_);
  EXPECT_EQ(gNextState, kStateQuitting);
  EXPECT_EQ(world_.Host().RefreshCount(), refreshes + 1);
  Pass();
  EXPECT_FALSE(running_);
  EXPECT_TRUE(gCursorVisible);
  EXPECT_FALSE(IsFormOpen("frmMain"));
  EXPECT_EQ(frmMain, nullptr);
}

// Enter plays again only after the death, and like Escape it lets its frame
// finish; the next frame closes the game window and ends the run's loop.
TEST_F(FrameLoopTest, EnterAfterTheDeathEndsTheRunForANewOne) {
  const struct {
    const char* what;
    bool dead;
    std::vector<std::uint8_t> keys;
    std::int32_t next;
  } cases[] = {
      {"alive", false, {vk::kReturn}, kStatePlaying},
      {"dead", true, {vk::kReturn}, kStateNewRun},
      {"dead, with Escape", true, {vk::kReturn, vk::kEscape}, kStateQuitting},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShutDown(false);
    gNotice.reset();
    StartUp();
    Pass();
    if (c.dead) frmMain->mMan->Die(2);
    EXPECT_EQ(PlayAgainOffered(), c.dead);
    for (const std::uint8_t key : c.keys) {
      world_.Host().ScheduleKeyPress(world_.Host().Frame() + 1, key);
    }
    Pass();
    Pass();
    EXPECT_TRUE(running_);
    EXPECT_EQ(gNextState, c.next);
    Pass();
    EXPECT_EQ(running_, c.next == kStatePlaying);
    EXPECT_EQ(frmMain != nullptr, c.next == kStatePlaying);
  }
}

TEST_F(FrameLoopTest, ClosingTheWindowEndsTheGameInOrder) {
  Pass();
  world_.Host().ScheduleCloseRequest(world_.Host().Frame() + 1);
  Pass();
  EXPECT_EQ(gNextState, kStateQuitting);
  EXPECT_FALSE(IsFormOpen("frmMain"));
  Pass();
  EXPECT_FALSE(running_);
}

TEST(ShowMouseTest, ShowAndHideCallTheCursorCounterUntilItFlips) {
  TestWorld world;
  platform::HeadlessHost& host = world.Host();
  // The counter starts at 0 (visible): showing takes one call, hiding then two.
  ShowMouse();
  EXPECT_TRUE(gCursorVisible);
  EXPECT_EQ(host.ShowCursor(false), 0);
  ShowMouse();  // from 0: exactly one call to 1
  EXPECT_EQ(host.ShowCursor(true), 2);
  host.ShowCursor(false);
  ShowMouse();  // already 1 or more: still exactly one call
  EXPECT_EQ(host.ShowCursor(false), 1);
  HideMouse();
  EXPECT_FALSE(gCursorVisible);
  EXPECT_EQ(host.ShowCursor(true), 0);
}

TEST(IsFormOpenTest, NamesAreComparedExactly) {
  TestWorld world;
  world.Host().LoadWindow("zumForm", {});
  EXPECT_TRUE(IsFormOpen("zumForm"));
  EXPECT_FALSE(IsFormOpen("ZUMFORM"));
  EXPECT_FALSE(IsFormOpen("frmMain"));
  world.Host().CloseWindow("zumForm");
  EXPECT_FALSE(IsFormOpen("zumForm"));
}

TEST(MainTest, AWholeRunEndsWithEscapeAndSavesTheHistory) {
  TestWorld world;
  world.WriteNotices();
  world.WritePicture("Monsters/1 Blob.gif", 4, 4,
                     [](std::int32_t, std::int32_t) { return 0xFFFFFFu; });
  world.Host().ScheduleKeyPress(10, vk::kEscape);
  EXPECT_TRUE(Main());
  EXPECT_EQ(gGameState, kStateQuitting);
  EXPECT_EQ(world.Host().Frame(), 12);
  EXPECT_EQ(world.Host().OpenWindowCount(), 0);
  EXPECT_TRUE(std::filesystem::exists(world.Folder() / "History.ini"));
  gNotice.reset();
}

#ifndef _WIN32
// A full disk: the run ends in failure, told with the file and the reason,
// and the old history stays whole.
TEST(MainTest, ASaveThatFailsEndsTheRunInFailure) {
  TestWorld world;
  world.WriteNotices();
  world.WritePicture("Monsters/1 Blob.gif", 4, 4,
                     [](std::int32_t, std::int32_t) { return 0xFFFFFFu; });
  const std::filesystem::path history = world.Folder() / "History.ini";
  std::ofstream(history, std::ios::binary) << "gone.gif,5\r\n";
  world.Host().ScheduleKeyPress(10, vk::kEscape);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // No file of this process may grow beyond 4 bytes.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4, 4};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool ended = Main();
    const std::vector<std::string>& told = world.Host().MessageBoxes();
    const bool named = told.size() == 1 && told[0].rfind("Error:", 0) == 0 &&
                       told[0].find(history.string()) != std::string::npos &&
                       told[0].find("File too large") != std::string::npos;
    ::_exit(!ended && named ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadBytes(history), "gone.gif,5\r\n");
}
#endif  // _WIN32

}  // namespace

namespace {

// What must happen at the end of every run (the recording is written) runs
// exactly once, whether the game ends in order or in an error.
TEST(MainTest, AtEndRunsOnceHoweverTheRunEnds) {
  const struct {
    const char* picture;
    bool endsInAnError;
  } cases[] = {{"Monsters/1 Blob.gif", false}, {"Monsters/9 Name .gif", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    TestWorld world;
    world.WriteNotices();
    world.WritePicture(c.picture, 4, 4, [](std::int32_t, std::int32_t) { return 0xFFFFFFu; });
    world.Host().ScheduleKeyPress(10, vk::kEscape);
    int ends = 0;
    MainOptions options;
    options.saveHistory = false;
    options.atEnd = [&] { ++ends; };
    if (c.endsInAnError) {
      EXPECT_THROW(Main(options), GameError);
    } else {
      Main(options);
    }
    EXPECT_EQ(ends, 1);
    EndOfRun();  // as a way out that bypasses Main would
    EXPECT_EQ(ends, 1);
    frmMain.reset();
    gKeyboard.reset();
    gNotice.reset();
  }
}

TEST(MainTest, APictureInASubFolderBecomesAMonster) {
  TestWorld world;
  world.WriteNotices();
  world.WritePicture("Monsters/deep/er/1 Hidden.gif", 6, 4,
                     [](std::int32_t, std::int32_t) { return 0xFFFFFFu; });
  StartUp();
  RunFramePass();
  EXPECT_EQ(frmMain->Monster(1).mFileName, "1 Hidden.gif");
  EXPECT_EQ(frmMain->Monster(1).mWidth, 6);
  ShutDown();
  gNotice.reset();
}

}  // namespace
