// A game controller plays through the key table: the pad's mapping, SDL's
// controllers coming and going, and a whole game played on a (virtual) pad
// against the same game played on the keyboard.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/ColourClass.h"
#include "game/clsMan.h"
#include "game/clsMonster.h"
#include "game/frmMain.h"
#include "game/modStateDump.h"
#include "platform/input/KeyTable.h"
#include "platform/input/PadKeys.h"
#include "platform/input/VirtualKeys.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlVirtualJoystick.h"
#include "shell/modMain.h"
#include "tests/TestWorld.h"
#include "toolkit/graphics/modGraphic.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

using platform::KeyTable;
using platform::PadKeys;
using platform::PadState;
namespace vk = platform::vk;
using V = platform::SdlVirtualJoystick;

// Checks that a game controller drives the same key table as the keyboard, at three levels.
// PadKeys turns a PadState snapshot and a time in milliseconds into held keys. PadBench drives
// platform::SdlGamepads with virtual SDL controllers, polled every 20 ms. PlayGame runs the whole
// game twice with one Bot choosing the controls: once through KeysOf on the keyboard and once
// through SetPad on a virtual pad. Held is the helper they share; it scans all 256 codes of a
// KeyTable and returns those whose state has the kDown bit set. Tests that need SDL virtual
// gamepads skip when V::Gamepad() gives none.
std::set<std::uint8_t> Held(const KeyTable& keys) {
  std::set<std::uint8_t> held;
  for (int code = 0; code < 256; ++code) {
    if (keys.State(static_cast<std::uint8_t>(code)) & KeyTable::kDown) {
      held.insert(static_cast<std::uint8_t>(code));
    }
  }
  return held;
}

TEST(PadKeysTest, SticksAndButtonsHoldTheGamesKeys) {
  struct Case {
    const char* name;
    PadState pad;
    std::set<std::uint8_t> held;
  };
  // pad takes a setter lambda and returns a default PadState with only those fields changed, so
  // each case names just what it presses.
  const auto pad = [](auto set) {
    PadState state;
    set(state);
    return state;
  };
  // The cases bracket each threshold between two values: a stick at 9000 holds nothing while 20000
  // holds Right, and a trigger at 8000 holds nothing while 30000 holds Z. A stick at -8000 on X
  // beside -30000 on Y yields only Up. Both Left and Right on the direction pad cancel to nothing.
  const Case cases[] = {
      {"at rest", {}, {}},
      {"stick inside the dead zone", pad([](PadState& p) { p.leftX = 9000, p.leftY = -3000; }), {}},
      {"stick right", pad([](PadState& p) { p.leftX = 20000; }), {vk::kRight}},
      {"stick up and a little left",
       pad([](PadState& p) { p.leftX = -8000, p.leftY = -30000; }),
       {vk::kUp}},
      {"stick diagonal",
       pad([](PadState& p) { p.leftX = -20000, p.leftY = 20000; }),
       {vk::kLeft, vk::kDown}},
      {"direction pad",
       pad([](PadState& p) { p.dpadLeft = p.dpadUp = true; }),
       {vk::kLeft, vk::kUp}},
      {"direction pad both ways", pad([](PadState& p) { p.dpadLeft = p.dpadRight = true; }), {}},
      {"A jumps", pad([](PadState& p) { p.a = true; }), {vk::kSpace}},
      {"X holds on", pad([](PadState& p) { p.x = true; }), {vk::kX}},
      {"B charges", pad([](PadState& p) { p.b = true; }), {vk::kZ}},
      {"right trigger charges", pad([](PadState& p) { p.rightTrigger = 30000; }), {vk::kZ}},
      {"right trigger touched", pad([](PadState& p) { p.rightTrigger = 8000; }), {}},
      {"a first Back ends nothing", pad([](PadState& p) { p.back = true; }), {}},
  };
  // Each case starts from a fresh KeyTable and PadKeys, so no Back arming or earlier press leaks
  // between cases. The second Update, 20 ms later at rest, checks that every key the case pressed
  // is let go.
  for (const Case& c : cases) {
    KeyTable keys;
    PadKeys padKeys;
    padKeys.Update(c.pad, 0, keys);
    EXPECT_EQ(Held(keys), c.held) << c.name;
    padKeys.Update(PadState{}, 20, keys);
    EXPECT_EQ(Held(keys), std::set<std::uint8_t>{}) << c.name << ": let go";
  }
}

TEST(PadKeysTest, BackEndsTheGameOnlyWhenConfirmed) {
  KeyTable keys;
  PadKeys padKeys;
  PadState back;
  back.back = true;
  const PadState rest;
  // Back at 1000 and its release at 1020 only arm the end. The press at 1040 falls inside the
  // confirm window, so it reaches the table as Escape.
  padKeys.Update(back, 1000, keys);
  padKeys.Update(rest, 1020, keys);
  EXPECT_TRUE(padKeys.EndArmed());
  padKeys.Update(back, 1040, keys);
  EXPECT_EQ(keys.State(vk::kEscape), 0x81) << "the second press is Escape";
  padKeys.Update(rest, 1060, keys);
  EXPECT_EQ(keys.State(vk::kEscape), 0x01);

  // A second press after the wait is a first press again.
  padKeys.Update(back, 5000, keys);
  padKeys.Update(rest, 5020, keys);
  // The Back at 5000 armed the end again. This press comes kConfirmMs + 1 ms after that release,
  // one past the window, so Escape stays as it was and the press only arms anew.
  padKeys.Update(back, 5020 + PadKeys::kConfirmMs + 1, keys);
  EXPECT_EQ(keys.State(vk::kEscape), 0x01);
  EXPECT_TRUE(padKeys.EndArmed());

  PadState start;
  start.start = true;
  // Update's bool reports a Start press only on the update where Start goes down; still holding it
  // at 9020 returns false.
  EXPECT_TRUE(padKeys.Update(start, 9000, keys)) << "Start asks for a pause";
  EXPECT_FALSE(padKeys.Update(start, 9020, keys)) << "once per press";
}

// The window losing the focus, or Start's pause, lets go of every key in the
// table; what the pad still holds goes down again on the next poll.
TEST(PadKeysTest, WhatThePadHoldsAcrossAFocusLossIsDownAgain) {
  KeyTable keys;
  PadKeys padKeys;
  PadState held;
  held.leftX = 30000;
  held.a = true;
  padKeys.Update(held, 0, keys);
  keys.ReleaseAll();
  EXPECT_EQ(Held(keys), std::set<std::uint8_t>{});
  // The pad has not changed since the ReleaseAll, yet Right and Space go down again. So the table
  // is written from the pad's state on every update, not only when the pad changes.
  padKeys.Update(held, 20, keys);
  EXPECT_EQ(Held(keys), (std::set<std::uint8_t>{vk::kRight, vk::kSpace}));
  EXPECT_EQ(keys.State(vk::kRight), 0x80) << "a press of its own, as a keyboard key's would be";
  padKeys.Update(PadState{}, 40, keys);
  EXPECT_EQ(Held(keys), std::set<std::uint8_t>{});
}

// Runs SDL's controllers into a key table as a host does once per frame.
struct PadBench {
  platform::SdlGamepads pads;
  KeyTable keys;
  std::int32_t now = 0;
  // Device events are pumped before the state is read, so a controller plugged or unplugged since
  // the last frame counts in this frame. The clock steps 20 ms per poll, so the first poll runs at
  // 20.
  void Poll() {
    pads.PumpDeviceEvents(keys);
    pads.Update(now += 20, keys);
  }
};

TEST(SdlGamepadsTest, UnpluggingReleasesEveryHeldControl) {
  PadBench bench;
  auto pad = V::Gamepad();
  if (!pad) GTEST_SKIP() << "SDL has no virtual gamepads here";
  // The pad exists before the first Poll, so that Poll sees it connect.
  bench.Poll();
  ASSERT_EQ(bench.pads.Connected(), 1u);
  pad->SetAxis(V::kLeftX, 32767);
  pad->SetButton(V::kX, true);
  pad->SetAxis(V::kTriggerRight, 32767);
  pad->SetButton(V::kA, true);
  bench.Poll();
  EXPECT_EQ(Held(bench.keys), (std::set<std::uint8_t>{vk::kRight, vk::kX, vk::kZ, vk::kSpace}));
  // Destroying the virtual controller unplugs it. The next Poll must see it gone and lift every
  // key it held, the stick's Right and the trigger's Z included.
  pad.reset();
  bench.Poll();
  EXPECT_EQ(bench.pads.Connected(), 0u);
  EXPECT_EQ(Held(bench.keys), std::set<std::uint8_t>{});
}

TEST(SdlGamepadsTest, TheNextControllerTakesOverWhenTheFirstGoes) {
  PadBench bench;
  auto first = V::Gamepad();
  if (!first) GTEST_SKIP() << "SDL has no virtual gamepads here";
  bench.Poll();
  auto second = V::Gamepad();
  ASSERT_NE(second, nullptr);
  first->SetButton(V::kA, true);
  second->SetButton(V::kX, true);
  bench.Poll();
  ASSERT_EQ(bench.pads.Connected(), 2u);
  // With two pads connected, only the first one's A reaches the table; the second's X is ignored
  // until the first is gone.
  EXPECT_EQ(Held(bench.keys), std::set<std::uint8_t>{vk::kSpace}) << "only the first one plays";
  first.reset();
  bench.Poll();
  EXPECT_EQ(Held(bench.keys), std::set<std::uint8_t>{vk::kX});
}

// A button pressed and let go between two frames is down for one frame, as a
// key tapped on the keyboard is; two such taps of Back end the game.
TEST(SdlGamepadsTest, AButtonTappedBetweenTwoFramesIsDownForOneFrame) {
  PadBench bench;
  auto pad = V::Gamepad();
  if (!pad) GTEST_SKIP() << "SDL has no virtual gamepads here";
  bench.Poll();
  std::uint8_t state[256];
  bench.keys.Read(state);
  // tap pumps events between the press and the release, so SDL records the button going down. The
  // button is already up again by the frame's Poll, so the press is known only from that event.
  const auto tap = [&](int button) {
    pad->SetButton(button, true);
    bench.pads.PumpDeviceEvents(bench.keys);  // SDL sees it go down...
    pad->SetButton(button, false);
    bench.Poll();  // ...and up again by the frame's poll
    bench.keys.Read(state);
  };
  const struct {
    int button;
    std::uint8_t code;
  } cases[] = {{V::kA, vk::kSpace}, {V::kX, vk::kX}, {V::kB, vk::kZ}, {V::kDpadLeft, vk::kLeft}};
  for (const auto& c : cases) {
    tap(c.button);
    EXPECT_EQ(state[c.code] & KeyTable::kDown, KeyTable::kDown) << int{c.code};
    bench.Poll();
    bench.keys.Read(state);
    EXPECT_EQ(state[c.code] & KeyTable::kDown, 0) << int{c.code} << " in the next frame";
  }
  // Tapped in two frames running: down in both, a new press in the second.
  tap(V::kA);
  const std::uint8_t first = state[vk::kSpace];
  tap(V::kA);
  EXPECT_EQ(first & KeyTable::kDown, KeyTable::kDown);
  EXPECT_EQ(state[vk::kSpace] & KeyTable::kDown, KeyTable::kDown);
  // The whole state byte must differ between the two frames, even though both have kDown set.
  EXPECT_NE(state[vk::kSpace], first) << "no new press";
  bench.Poll();

  // Both Back taps land in two polls 20 ms apart, close enough for the second to count as the
  // confirming press.
  tap(V::kBack);
  EXPECT_EQ(state[vk::kEscape] & KeyTable::kDown, 0) << "a first Back ends nothing";
  tap(V::kBack);
  EXPECT_EQ(state[vk::kEscape] & KeyTable::kDown, KeyTable::kDown) << "the second is Escape";
  bench.Poll();
  bench.keys.Read(state);
  EXPECT_EQ(state[vk::kEscape] & KeyTable::kDown, 0);
}

// A whole game, once on the keyboard and once on a pad, with the same bot
// choosing the controls each frame: the two must be the same game.
enum Control { kRun, kClimb, kJump, kHold, kCharge, kChargeByTrigger };

// Colours for the monster picture painted below: a flesh patch in an otherwise grip-yellow block.
constexpr std::uint32_t kGrip = ColourClass::kGripYellowSample;
constexpr std::uint32_t kFlesh = ColourClass::kFleshSample;

// A script driven frame by frame. Next is called once after each frame and returns the controls to
// hold, moving through steps 0 to 4 on the man's and monster 1's state. frame_ counts the calls,
// step_ is the current step and count_ counts the frames spent in that step.
class Bot {
 public:
  std::set<Control> Next() {
    ++frame_;
    // Before frmMain exists there is nothing to read, so no control is held.
    if (!frmMain) return {};
    const clsMan& man = *frmMain->mMan;
    const clsMonster& monster = frmMain->Monster(1);
    switch (step_) {
      case 0:  // hop once, then walk up to the monster once it stands
        if (frame_ < 30) return {kJump};
        if (monster.mState != clsMonster::kActive) return {};
        // The man runs while he is more than 1.2 left of the monster. With the monster at 10.0 he
        // runs while mX < 8.8 and takes hold once he reaches it.
        if (man.mX < monster.mX - 1.2) return {kRun};
        return Step(1, {kHold});
      case 1:  // hold on and climb
        // The short-circuit leaves count_ untouched until the man is attached, so the 40 climbing
        // frames count only from the attach.
        if (man.mAttachMonster == 0 || ++count_ < 40) return {kHold, kClimb};
        return Step(2, {kHold});
      case 2:  // charge with B, strike to the right
        // count_ runs 1 to 59 with Charge held, 59 frames. At 60 the Step frame drops Charge and
        // adds Run.
        if (++count_ < 60) return {kHold, kCharge};
        return Step(3, {kHold, kRun});
      case 3:  // and again with the trigger
        if (++count_ < 60) return {kHold, kChargeByTrigger};
        return Step(4, {kHold, kRun});
      default:
        return {};
    }
  }
  int StepReached() const { return step_; }

 private:
  // Moves to the given step and zeroes count_, returning the controls for this frame.
  std::set<Control> Step(int step, std::set<Control> controls) {
    step_ = step;
    count_ = 0;
    return controls;
  }
  int frame_ = 0;
  int step_ = 0;
  int count_ = 0;
};

// kCharge and kChargeByTrigger both map to Z. On the keyboard steps 2 and 3 are the same input,
// while the pad uses B for one and the trigger for the other.
std::set<std::uint8_t> KeysOf(const std::set<Control>& controls) {
  std::set<std::uint8_t> keys;
  for (const Control control : controls) {
    switch (control) {
      case kRun:
        keys.insert(vk::kRight);
        break;
      case kClimb:
        keys.insert(vk::kUp);
        break;
      case kJump:
        keys.insert(vk::kSpace);
        break;
      case kHold:
        keys.insert(vk::kX);
        break;
      case kCharge:
      case kChargeByTrigger:
        keys.insert(vk::kZ);
        break;
    }
  }
  return keys;
}

// Every control is set every frame, so one missing from the set is released. The resting stick at
// 1200 lies well inside the 9000 that PadKeysTest shows holding nothing.
void SetPad(V& pad, const std::set<Control>& controls) {
  const auto on = [&](Control control) { return controls.count(control) > 0; };
  pad.SetAxis(V::kLeftX, on(kRun) ? 28000 : 1200);  // resting sticks drift a little
  pad.SetButton(V::kDpadUp, on(kClimb));
  pad.SetButton(V::kA, on(kJump));
  pad.SetButton(V::kX, on(kHold));
  pad.SetButton(V::kB, on(kCharge));
  pad.SetAxis(V::kTriggerRight, on(kChargeByTrigger) ? 32767 : 0);
}

// 1100 frames, dumped every tenth, give 110 lines per game.
constexpr int kFrames = 1100;

struct Played {
  std::vector<std::string> dump;
  int stepReached = 0;
};

// Runs one game of kFrames frames and records a state line every 10 frames. With onThePad the host
// reads the virtual pad each frame; otherwise the bot's keys are held directly in the world.
// Returns an empty Played when no virtual pad can be made.
Played PlayGame(bool onThePad) {
  platform::HeadlessHost::Options options;
  options.screenWidth = 480;
  options.screenHeight = 480;
  // These locals live until PlayGame returns, after Main is done, so the deviceInput lambda that
  // captures them by reference never outlives them.
  std::unique_ptr<platform::SdlGamepads> pads;
  std::unique_ptr<V> pad;
  std::set<Control> wanted;
  if (onThePad) {
    pads = std::make_unique<platform::SdlGamepads>();
    pad = V::Gamepad();
    if (!pad) return {};
    // The hook sets the pad from the controls the bot chose after the previous frame, then pumps
    // and reads SDL. Like HoldKeysFromNextFrame on the keyboard path, this applies each choice one
    // frame later, so both games see the same inputs.
    options.deviceInput = [&](KeyTable& keys, std::int32_t, std::int32_t now) {
      SetPad(*pad, wanted);
      pads->PumpDeviceEvents(keys);
      pads->Update(now, keys);
    };
  }
  TestWorld world(options);
  world.WriteNotices();
  world.WritePicture("Monsters/1 Block 0.gif", 20, 30, [](std::int32_t x, std::int32_t y) {
    return x < 3 && y > 8 && y < 12 ? kFlesh : kGrip;
  });
  Bot bot;
  std::vector<std::string> dump;
  std::int64_t frame = 0;
  MainOptions main;
  // Both games use the same seed, which the line-by-line comparison relies on.
  main.seed = 7;
  main.saveHistory = false;
  main.afterFrame = [&] {
    ++frame;
    wanted = bot.Next();
    if (!onThePad) {
      const std::set<std::uint8_t> keys = KeysOf(wanted);
      world.HoldKeysFromNextFrame(keys);
    }
    // Setting kStateQuitting ends Main once frame 1100 is done.
    if (frame >= kFrames) gNextState = kStateQuitting;
    if (frame % 10 == 0) dump.push_back(StateDumpLine(frame));
  };
  Main(main);
  gNotice.reset();
  return {dump, bot.StepReached()};
}

bool AnyLineHas(const std::vector<std::string>& dump, const std::string& text) {
  for (const std::string& line : dump) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(GamepadGameTest, APadPlaysTheSameGameAsTheKeyboard) {
  // The probe pad is destroyed at once; each game makes its own.
  if (!V::Gamepad()) GTEST_SKIP() << "SDL has no virtual gamepads here";
  const Played keyboard = PlayGame(false);
  const Played pad = PlayGame(true);
  ASSERT_EQ(keyboard.dump.size(), pad.dump.size());
  for (std::size_t i = 0; i < keyboard.dump.size(); ++i) {
    ASSERT_EQ(pad.dump[i], keyboard.dump[i]) << "line " << i;
  }
  // The game got somewhere: the swordsman held on, charged and struck twice.
  EXPECT_EQ(keyboard.stepReached, 4);
  EXPECT_TRUE(AnyLineHas(keyboard.dump, " attach=1 "));
  EXPECT_TRUE(AnyLineHas(keyboard.dump, " jumpkey=32 "));
  bool charged = false;
  for (const std::string& line : keyboard.dump) {
    const auto sword = line.find(" sword=");
    // " sword=" is seven characters, so line[sword + 7] is the value's first character. A value
    // not starting with '0' counts as charged.
    charged = charged || (sword != std::string::npos && line[sword + 7] != '0');
  }
  EXPECT_TRUE(charged);
}

}  // namespace
