/*
 * Checks clsKeyboard against the headless host of TestWorld: key events are scheduled for a frame,
 * DoEvents applies them, and Check takes a snapshot from which KeyHold, KeyDown and KeyUp answer
 * until the next Check. Each test builds its own world and reader.
 */
#include <gtest/gtest.h>

#include "platform/input/VirtualKeys.h"
#include "tests/TestWorld.h"
#include "toolkit/input/clsKeyboard.h"

namespace {

namespace vk = platform::vk;

enum class Between { Nothing, Press, Release, PressRelease, ReleasePress };

// Each row: what the key did before the first snapshot and between the two,
// and what the second snapshot reports.
struct EdgeCase {
  const char* name;
  bool downBefore;
  Between between;
  bool hold, down, up;
};

TEST(clsKeyboardTest, EdgeDetectionTable) {
  const EdgeCase cases[] = {
      {"up, up", false, Between::Nothing, false, false, false},
      {"pressed", false, Between::Press, true, true, false},
      {"held", true, Between::Nothing, true, false, false},
      {"released and pressed again", true, Between::ReleasePress, true, true, false},
      {"released", true, Between::Release, false, false, true},
      {"tapped between two frames: down for one frame", false, Between::PressRelease, true, true,
       false},
  };
  for (const EdgeCase& c : cases) {
    // A new world and reader per row, so no key state carries over.
    TestWorld world;
    platform::HeadlessHost& host = world.Host();
    clsKeyboard keyboard;
    keyboard.Initialize();
    // Frame 1 sets the state the first snapshot sees; the second DoEvents applies frame 2's events
    // before the second snapshot.
    if (c.downBefore) {
      host.ScheduleKeyPress(1, vk::kLetterA);
      host.DoEvents();
    } else {
      host.DoEvents();
    }
    keyboard.Check();
    switch (c.between) {
      case Between::Nothing:
        break;
      case Between::Press:
        host.ScheduleKeyPress(2, vk::kLetterA);
        break;
      case Between::Release:
        host.ScheduleKeyRelease(2, vk::kLetterA);
        break;
      // A press and release between two snapshots still reads as held and down in the second, so a
      // tap is not lost.
      case Between::PressRelease:
        host.ScheduleKeyPress(2, vk::kLetterA);
        host.ScheduleKeyRelease(2, vk::kLetterA);
        break;
      case Between::ReleasePress:
        host.ScheduleKeyRelease(2, vk::kLetterA);
        host.ScheduleKeyPress(2, vk::kLetterA);
        break;
    }
    host.DoEvents();
    keyboard.Check();
    EXPECT_EQ(keyboard.KeyHold(vk::kLetterA), c.hold) << c.name;
    // Asked again in the same frame, the answers stay the same.
    for (int ask = 0; ask < 2; ++ask) {
      EXPECT_EQ(keyboard.KeyDown(vk::kLetterA), c.down) << c.name;
      EXPECT_EQ(keyboard.KeyUp(vk::kLetterA), c.up) << c.name;
    }
  }
}

// A key already down when the reader starts is a Down edge before any Check, and no longer after
// the first.
TEST(clsKeyboardTest, AKeyHeldAtStartIsADownEdgeInTheFirstFrameOnly) {
  TestWorld world;
  world.Host().ScheduleKeyPress(1, vk::kLetterA);
  world.Host().DoEvents();
  clsKeyboard keyboard;
  keyboard.Initialize();
  EXPECT_TRUE(keyboard.KeyDown(vk::kLetterA));
  keyboard.Check();
  EXPECT_FALSE(keyboard.KeyDown(vk::kLetterA));
  EXPECT_TRUE(keyboard.KeyHold(vk::kLetterA));
}

// Only codes 0 to 192 count for AnyKey; 193 and above do not.
TEST(clsKeyboardTest, AnyKeyLooksOnlyAtCodesUpTo192) {
  const struct {
    std::uint8_t code;
    bool any;
  } cases[] = {{0, true}, {65, true}, {192, true}, {193, false}, {255, false}};
  for (const auto& c : cases) {
    TestWorld world;
    clsKeyboard keyboard;
    keyboard.Initialize();
    world.Host().ScheduleKeyPress(1, c.code);
    world.Host().DoEvents();
    keyboard.Check();
    EXPECT_EQ(keyboard.AnyKey(), c.any) << int{c.code};
  }
}

// Leaving the scope destroys the reader, after which the host reports all 256 codes as up, though
// A was pressed while the reader lived.
TEST(clsKeyboardTest, DestroyingTheReaderLeavesEveryKeyUp) {
  TestWorld world;
  {
    clsKeyboard keyboard;
    keyboard.Initialize();
    world.Host().ScheduleKeyPress(1, vk::kLetterA);
    world.Host().DoEvents();
  }
  std::uint8_t state[256];
  world.Host().GetKeyboardState(state);
  for (int code = 0; code < 256; ++code) ASSERT_EQ(state[code], 0) << code;
}

}  // namespace
