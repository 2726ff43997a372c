// The joystick reader on a scripted device: scaling and dead zones, the hat,
// the button table and its edges, the mouse mode, a dead object; and the SDL
// binding read through the same class on SDL's virtual controllers.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/Joysticks.h"
#include "platform/input/MouseControl.h"
#include "platform/sdl/SdlVirtualJoystick.h"
#include "toolkit/input/clsJoystick.h"

namespace {

// The x and y of a diagonal hat position, the square root of one half, so a diagonal reads as a
// vector of length one like the four straight directions.
constexpr double kS = 0.7071067811865476;
constexpr std::uint32_t kMax = 1000;  // axis maximum of the scripted device
constexpr std::uint32_t kMid = 500;

// A controller whose capabilities and position the test sets.
class ScriptedJoysticks : public platform::Joysticks {
 public:
  // Starts with every optional axis and the hat present and both sticks centred, so each test
  // changes only what it examines.
  ScriptedJoysticks() {
    caps.xMax = caps.yMax = caps.zMax = caps.rMax = caps.uMax = kMax;
    caps.hasZ = caps.hasR = caps.hasU = caps.hasPov = true;
    // Half the axis maximum: the reader scales a value v as (v - 500) / 500, so 500 reads 0, 1000
    // reads 1 and 0 reads -1, as the stick cases show.
    position.x = position.y = position.r = position.u = kMid;
    position.z = 32767;  // neither of the two Z buttons
  }
  // Counts every question, even one that fails, so a test can tell that a dead reader never asks
  // again; the number is recorded only when a controller is present.
  bool Capabilities(std::int32_t number, platform::JoystickCaps& out) override {
    ++capabilityQuestions;
    if (!present) return false;
    lastNumber = number;
    out = caps;
    return true;
  }
  // Counts the poll and records the number before the failure is decided, so a failing poll is
  // still visible to the tests.
  bool Poll(std::int32_t number, platform::JoystickPosition& out) override {
    ++polls;
    lastNumber = number;
    if (pollFails) return false;
    out = position;
    return true;
  }

  // Switches the tests flip: no controller at all, or a controller whose polls fail.
  bool present = true;
  bool pollFails = false;
  platform::JoystickCaps caps;
  platform::JoystickPosition position;
  int capabilityQuestions = 0;
  int polls = 0;
  std::int32_t lastNumber = -1;
};

// Keeps a pointer and writes down what is done with it.
class RecordingMouse : public platform::MouseControl {
 public:
  // Answers the last position set, so the reader's moves are relative to 100, 100 until it sets
  // one.
  platform::ScreenPoint CursorPos() override { return at; }
  void SetCursorPos(std::int32_t x, std::int32_t y) override {
    at = {x, y};
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void PressLeftButton() override { log.push_back("down"); }
  void ReleaseLeftButton() override { log.push_back("up"); }

  platform::ScreenPoint at{100, 100};
  std::vector<std::string> log;
};

class clsJoystickTest : public ::testing::Test {
 protected:
  // Installs the fixture's device and mouse as the process-wide ones every clsJoystick uses;
  // TearDown clears them so no later test reaches these members after the fixture is gone.
  void SetUp() override {
    platform::SetJoysticks(&device_);
    platform::SetMouseControl(&mouse_);
  }
  void TearDown() override {
    platform::SetJoysticks(nullptr);
    platform::SetMouseControl(nullptr);
  }
  // A joystick opened on the scripted device with its current position.
  void Open(clsJoystick& joystick) { ASSERT_TRUE(joystick.Initialize(0)); }

  ScriptedJoysticks device_;
  RecordingMouse mouse_;
};

// The dead zone applies to the length of the (x, y) pair, not to each axis: 600, 550 scales to
// 0.2, 0.1, length about 0.22, and reads as rest, while 600, 600 has length about 0.28 and reads
// 0.2, 0.2 though each axis alone is below 0.25.
TEST_F(clsJoystickTest, SticksScaleAndHaveARadialDeadZone) {
  struct Case {
    std::uint32_t a, b;  // X and U, Y and R
    double x, y;
  };
  // X and U share one value, as do Y and R, so each row checks both sticks at once.
  const Case cases[] = {
      {kMid, kMid, 0, 0},    {600, 550, 0, 0},      // radius 0.22: at rest
      {625, kMid, 0.25, 0},                         // radius 0.25 exactly reads
      {kMid, 375, 0, -0.25}, {600, 600, 0.2, 0.2},  // each axis inside, the radius outside
      {0, kMax, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b));
    device_.position.x = device_.position.u = c.a;
    device_.position.y = device_.position.r = c.b;
    // A fresh reader per row: Initialize alone takes the first reading, with no Check.
    clsJoystick joystick;
    Open(joystick);
    EXPECT_DOUBLE_EQ(joystick.J1X(), c.x);
    EXPECT_DOUBLE_EQ(joystick.J1Y(), c.y);
    // The second stick: U across, R down.
    EXPECT_DOUBLE_EQ(joystick.J2X(), c.x);
    EXPECT_DOUBLE_EQ(joystick.J2Y(), c.y);
  }
}

// The second stick needs both R and U; the pad follows the hat flag alone. A disabled part reads 0
// even with U at full and the hat at 9000.
TEST_F(clsJoystickTest, CapabilitiesEnableTheSecondStickAndThePad) {
  struct Case {
    bool hasR, hasU, hasPov;
    bool j2, pad;
  };
  const Case cases[] = {
      {true, true, true, true, true},
      {true, false, true, false, true},
      {false, true, false, false, false},
  };
  device_.position.u = kMax;
  device_.position.pov = 9000;
  for (const Case& c : cases) {
    device_.caps.hasR = c.hasR;
    device_.caps.hasU = c.hasU;
    device_.caps.hasPov = c.hasPov;
    clsJoystick joystick;
    Open(joystick);
    EXPECT_TRUE(joystick.J1Enabled());
    EXPECT_EQ(joystick.J2Enabled(), c.j2);
    EXPECT_EQ(joystick.PadEnabled(), c.pad);
    EXPECT_EQ(joystick.J2X(), c.j2 ? 1 : 0);
    EXPECT_EQ(joystick.PadX(), c.pad ? 1 : 0);
  }
}

// Hat values run in steps of 4500 clockwise from up, and up reads y = -1. Only the eight exact
// steps below 36000 read, so 4501 and 36000 give 0, 0 like the centred value.
TEST_F(clsJoystickTest, HatReadsAsAUnitVector) {
  struct Case {
    std::uint32_t pov;
    double x, y;
  };
  const Case cases[] = {
      {0, 0, -1},      {4500, kS, -kS},   {9000, 1, 0},
      {13500, kS, kS}, {18000, 0, 1},     {22500, -kS, kS},
      {27000, -1, 0},  {31500, -kS, -kS}, {platform::kPovCentred, 0, 0},
      {4501, 0, 0},    {36000, 0, 0},
  };
  // One reader serves every row: Check refreshes the hat each time.
  clsJoystick joystick;
  Open(joystick);
  for (const Case& c : cases) {
    device_.position.pov = c.pov;
    joystick.Check();
    EXPECT_EQ(joystick.PadX(), c.x) << c.pov;
    EXPECT_EQ(joystick.PadY(), c.y) << c.pov;
  }
}

// Word bits map to indices out of order: 8 gives 0, 1 gives 1, 2 gives 2, 4 gives 3, 64 gives 4
// and 128 gives 5; bit 16 maps to no index but still counts for AnyKey. Indices 6 and 7 come from
// Z above or below 32767, and these do not count for AnyKey.
TEST_F(clsJoystickTest, ButtonTable) {
  struct Case {
    std::uint32_t buttons, z;
    int held;  // the one index held, -1 for none
    bool anyKey;
  };
  const Case cases[] = {
      {8, 32767, 0, true},
      {1, 32767, 1, true},
      {2, 32767, 2, true},
      {4, 32767, 3, true},
      {64, 32767, 4, true},
      {128, 32767, 5, true},
      {16, 32767, -1, true},
      {0, 32768, 6, false},
      {0, 32766, 7, false},
      {0, 32767, -1, false},
      {0x80000001u, 32767, 1, false},  // read as a signed word
  };
  clsJoystick joystick;
  Open(joystick);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons);
    device_.position.buttons = c.buttons;
    device_.position.z = c.z;
    joystick.Check();
    // In each row exactly the one index named, or none, is held.
    for (int index = 0; index < 8; ++index) EXPECT_EQ(joystick.ButtonHold(index), index == c.held);
    EXPECT_EQ(joystick.AnyKey(), c.anyKey);
  }
  // Indices outside 0 to kButtonCount - 1 answer false.
  EXPECT_FALSE(joystick.ButtonHold(-1));
  EXPECT_FALSE(joystick.ButtonHold(clsJoystick::kButtonCount));
}

// Down and Up each last for a single Check after the change: the second pressed poll has Hold
// without Down, and only the first released poll has Up.
TEST_F(clsJoystickTest, ButtonEdgesLastOnePoll) {
  struct Poll {
    bool pressed;
    bool hold, down, up;
  };
  const Poll polls[] = {
      {true, true, true, false},    {true, true, false, false}, {false, false, false, true},
      {false, false, false, false}, {true, true, true, false},
  };
  clsJoystick joystick;
  Open(joystick);
  int n = 0;
  for (const Poll& p : polls) {
    SCOPED_TRACE(++n);
    device_.position.buttons = p.pressed ? 1 : 0;
    joystick.Check();
    EXPECT_EQ(joystick.ButtonHold(1), p.hold);
    EXPECT_EQ(joystick.ButtonDown(1), p.down);
    EXPECT_EQ(joystick.ButtonUp(1), p.up);
  }
}

// A failing Poll leaves the scaled axes and the buttons as they were; since the held state did not
// change, no Down edge appears either.
TEST_F(clsJoystickTest, AFailedPollKeepsTheLastValues) {
  device_.position.x = kMax;
  device_.position.buttons = 1;
  clsJoystick joystick;
  Open(joystick);
  device_.pollFails = true;
  device_.position.x = 0;
  device_.position.buttons = 0;
  joystick.Check();
  EXPECT_EQ(joystick.J1X(), 1);
  EXPECT_TRUE(joystick.ButtonHold(1));
  EXPECT_FALSE(joystick.ButtonDown(1));
}

// The cursor moves by 5 pixels per unit of J1 + J2 + pad, summed per axis and rounded: a full
// right stick gives 5; the pad at 4500 gives about 3.54 each way, so 104, 96; 750 scales to 0.5,
// which gives 2.5 and becomes 2. With a zero move SetCursorPos is not called, so the log stays
// empty.
TEST_F(clsJoystickTest, JoystickMouseMovesByTheSumOfSticksAndPad) {
  struct Case {
    const char* name;
    std::uint32_t x, y, u, r, pov;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"all at rest, sticks a little off centre", 560, 450, 540, 560, platform::kPovCentred, {}},
      {"first stick right", kMax, kMid, kMid, kMid, platform::kPovCentred, {"move 105,100"}},
      {"pad up and right", kMid, kMid, kMid, kMid, 4500, {"move 104,96"}},
      {"sticks cancel out", kMax, kMid, 0, kMid, platform::kPovCentred, {}},
      {"2.5 rounds to 2", 750, kMid, kMid, kMid, platform::kPovCentred, {"move 102,100"}},
      {"second stick down", kMid, kMid, kMid, kMax, platform::kPovCentred, {"move 100,105"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device_.position.x = c.x;
    device_.position.y = c.y;
    device_.position.u = c.u;
    device_.position.r = c.r;
    device_.position.pov = c.pov;
    // Assigning a fresh RecordingMouse resets the log and the cursor in place, so the pointer
    // handed over in SetUp still reaches it.
    mouse_ = RecordingMouse();
    clsJoystick joystick;
    Open(joystick);
    joystick.JoystickMouse();
    EXPECT_EQ(mouse_.log, c.log);
  }
}

// A click is the press and release pair logged when bit 1 or bit 128 goes from set to clear
// between the opening reading and the Check. Both clearing at once still gives one click, a press
// gives none, and bit 8 never clicks.
TEST_F(clsJoystickTest, ReleasingTheFirstOrEighthButtonClicksOnce) {
  struct Case {
    std::uint32_t before, after;
    bool clicks;
  };
  const Case cases[] = {
      {1, 0, true}, {128, 0, true}, {129, 0, true}, {0, 1, false}, {1, 1, false}, {8, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
    mouse_ = RecordingMouse();
    device_.position.buttons = c.before;
    clsJoystick joystick;
    Open(joystick);
    device_.position.buttons = c.after;
    joystick.Check();
    joystick.JoystickMouse();
    const std::vector<std::string> click{"down", "up"};
    EXPECT_EQ(mouse_.log, c.clicks ? click : std::vector<std::string>());
  }
}

// A reader whose Initialize fails stays dead: it is not dead before the first attempt, it keeps
// the number it was given, and a later Initialize answers false without asking for capabilities
// again.
TEST_F(clsJoystickTest, ADeadObjectAnswersFalseAndDoesNothing) {
  device_.present = false;
  device_.position.x = kMax;
  device_.position.buttons = 0xFF;
  clsJoystick joystick;
  EXPECT_FALSE(joystick.Dead());
  EXPECT_FALSE(joystick.Initialize(3));
  EXPECT_TRUE(joystick.Dead());
  EXPECT_EQ(joystick.Number(), 3);

  // Even with a controller there now, it stays dead without asking again.
  device_.present = true;
  EXPECT_FALSE(joystick.Initialize(0));
  EXPECT_EQ(device_.capabilityQuestions, 1);

  // Once dead, Check and JoystickMouse neither poll nor move the cursor, and every query answers
  // false or 0, though the device has X at full and all eight low bits set.
  joystick.Check();
  joystick.JoystickMouse();
  EXPECT_EQ(device_.polls, 0);
  EXPECT_TRUE(mouse_.log.empty());
  EXPECT_FALSE(joystick.AnyKey());
  for (int index = 0; index < 8; ++index) {
    EXPECT_FALSE(joystick.ButtonHold(index));
    EXPECT_FALSE(joystick.ButtonDown(index));
    EXPECT_FALSE(joystick.ButtonUp(index));
  }
  EXPECT_FALSE(joystick.J1Enabled());
  EXPECT_EQ(joystick.J1X(), 0);
}

// Number(n) changes which controller later polls ask for: opened on 2, the Check after Number(1)
// polls 1.
TEST_F(clsJoystickTest, PollsTheControllerItWasOpenedWith) {
  clsJoystick joystick;
  ASSERT_TRUE(joystick.Initialize(2));
  EXPECT_EQ(device_.lastNumber, 2);
  joystick.Number(1);
  joystick.Check();
  EXPECT_EQ(device_.lastNumber, 1);
}

// --- the SDL binding, on SDL's own virtual controllers ---

class SdlJoystickTest : public ::testing::Test {
 protected:
  // With no device installed, the reader goes through the SDL binding, driven below through SDL's
  // virtual controllers.
  void SetUp() override { platform::SetJoysticks(nullptr); }
};

// Axes are taken in order X, Y, Z, R, U, with Z acting as the pair of Z buttons: 20000 lies above
// the centre and sets index 6. SDL buttons 0 and 6 set indices 1 and 4, as bits 1 and 64 do on the
// scripted device.
TEST_F(SdlJoystickTest, APlainJoystickReadsItsAxesInOrderAndItsFirstHat) {
  using V = platform::SdlVirtualJoystick;
  auto stick = V::Joystick(5, 8, 1);
  // Skips rather than fails where the SDL build offers no virtual joystick.
  if (!stick) GTEST_SKIP() << "SDL has no virtual joysticks here";
  stick->SetAxis(0, 32767);   // X
  stick->SetAxis(1, -32768);  // Y
  stick->SetAxis(2, 20000);   // Z
  stick->SetAxis(3, 32767);   // R: the second stick's Y
  stick->SetAxis(4, 0);       // U: the second stick's X
  stick->SetButton(0, true);
  stick->SetButton(6, true);
  // Down and left reads as the diagonal -kS, kS, with y growing downward as on the scripted hat.
  stick->SetHat(0, V::kHatDown | V::kHatLeft);
  clsJoystick joystick;
  ASSERT_TRUE(joystick.Initialize(stick->Number()));
  EXPECT_TRUE(joystick.J2Enabled());
  EXPECT_TRUE(joystick.PadEnabled());
  EXPECT_EQ(joystick.J1X(), 1);
  EXPECT_EQ(joystick.J1Y(), -1);
  EXPECT_EQ(joystick.J2X(), 0);
  EXPECT_EQ(joystick.J2Y(), 1);
  EXPECT_EQ(joystick.PadX(), -kS);
  EXPECT_EQ(joystick.PadY(), kS);
  const bool held[8] = {false, true, false, false, true, false, true, false};
  for (int index = 0; index < 8; ++index) EXPECT_EQ(joystick.ButtonHold(index), held[index]);
}

// Gamepad buttons map to fixed indices: Y 0, A 1, Back 4, Start 5, and the triggers 6 and 7. The
// left stick is J1, the right stick J2 and the D-pad the pad, where two neighbours give a diagonal
// and opposite directions cancel.
TEST_F(SdlJoystickTest, AGamepadReadsInThePadLayout) {
  using V = platform::SdlVirtualJoystick;
  // A released trigger sits at the low end of its axis.
  auto Rest = [](int axis) -> std::int16_t {
    // Puts an axis back after its row, so each row starts from a gamepad at rest.
    return axis == V::kTriggerLeft || axis == V::kTriggerRight ? -32768 : 0;
  };
  auto pad = V::Gamepad();
  if (!pad) GTEST_SKIP() << "SDL has no virtual gamepads here";
  clsJoystick joystick;
  ASSERT_TRUE(joystick.Initialize(pad->Number()));
  EXPECT_TRUE(joystick.J2Enabled());
  EXPECT_TRUE(joystick.PadEnabled());
  // At rest: nothing pressed, the triggers included.
  for (int index = 0; index < 8; ++index) EXPECT_FALSE(joystick.ButtonHold(index)) << index;
  EXPECT_EQ(joystick.J1X(), 0);

  struct Case {
    const char* name;
    int axis;  // -1: none
    std::int16_t value;
    std::vector<int> buttons;
    int button;  // the index held, -1 for none
    double j1x, j2x, j2y, padX, padY;
  };
  // Rows run in order on one reader; each row undoes its own axis and buttons at the end, so the
  // next row sees only its own input.
  const Case cases[] = {
      {"A", -1, 0, {V::kA}, 1, 0, 0, 0, 0, 0},
      {"Y", -1, 0, {V::kY}, 0, 0, 0, 0, 0, 0},
      {"Start", -1, 0, {V::kStart}, 5, 0, 0, 0, 0, 0},
      {"Back", -1, 0, {V::kBack}, 4, 0, 0, 0, 0, 0},
      {"left trigger", V::kTriggerLeft, 32767, {}, 6, 0, 0, 0, 0, 0},
      {"right trigger", V::kTriggerRight, 32767, {}, 7, 0, 0, 0, 0, 0},
      {"left stick right", V::kLeftX, 32767, {}, -1, 1, 0, 0, 0, 0},
      {"right stick left", V::kRightX, -32768, {}, -1, 0, -1, 0, 0, 0},
      {"right stick down", V::kRightY, 32767, {}, -1, 0, 0, 1, 0, 0},
      {"pad up and right", -1, 0, {V::kDpadUp, V::kDpadRight}, -1, 0, 0, 0, kS, -kS},
      {"pad up and down cancel", -1, 0, {V::kDpadUp, V::kDpadDown}, -1, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.axis >= 0) pad->SetAxis(c.axis, c.value);
    for (int b : c.buttons) pad->SetButton(b, true);
    joystick.Check();
    for (int index = 0; index < 8; ++index)
      EXPECT_EQ(joystick.ButtonHold(index), index == c.button);
    EXPECT_EQ(joystick.J1X(), c.j1x);
    EXPECT_EQ(joystick.J2X(), c.j2x);
    EXPECT_EQ(joystick.J2Y(), c.j2y);
    EXPECT_EQ(joystick.PadX(), c.padX);
    EXPECT_EQ(joystick.PadY(), c.padY);
    if (c.axis >= 0) pad->SetAxis(c.axis, Rest(c.axis));
    for (int b : c.buttons) pad->SetButton(b, false);
  }
}

// Both a negative number and one far beyond any attached controller fail Initialize and leave the
// reader dead.
TEST_F(SdlJoystickTest, NoSuchControllerLeavesTheObjectDead) {
  clsJoystick joystick;
  EXPECT_FALSE(joystick.Initialize(-1));
  EXPECT_TRUE(joystick.Dead());
  clsJoystick far;
  EXPECT_FALSE(far.Initialize(1000));
  EXPECT_TRUE(far.Dead());
}

}  // namespace
