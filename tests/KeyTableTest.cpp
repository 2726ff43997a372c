#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/KeyTable.h"
#include "platform/sdl/SdlKeyMap.h"

namespace {

using platform::KeyTable;

enum class Op { Press, Repeat, Release, ReleaseAll };

struct KeySequence {
  std::string name;
  std::vector<Op> ops;
  std::uint8_t expected;
};

class KeyTableSequenceTest : public testing::TestWithParam<KeySequence> {};

TEST_P(KeyTableSequenceTest, LeavesTheExpectedByte) {
  constexpr std::uint8_t kKey = 65;
  KeyTable keys;
  for (const Op op : GetParam().ops) {
    switch (op) {
      case Op::Press:
        keys.Press(kKey);
        break;
      case Op::Repeat:
        keys.Press(kKey, true);
        break;
      case Op::Release:
        keys.Release(kKey);
        break;
      case Op::ReleaseAll:
        keys.ReleaseAll();
        break;
    }
  }
  EXPECT_EQ(keys.State(kKey), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyTableSequenceTest,
    testing::Values(
        KeySequence{"PressSetsDownAndFlipsToggle", {Op::Press}, 0x81},
        KeySequence{"ReleaseKeepsToggle", {Op::Press, Op::Release}, 0x01},
        KeySequence{"SecondPressFlipsBack", {Op::Press, Op::Release, Op::Press}, 0x80},
        KeySequence{"RepeatIsNoPress", {Op::Press, Op::Repeat, Op::Repeat}, 0x81},
        KeySequence{"RepeatOfAReleasedKeyIsNoPress", {Op::Press, Op::Release, Op::Repeat}, 0x01},
        KeySequence{"PressOfAHeldKeyIsNoPress", {Op::Press, Op::Press}, 0x81},
        KeySequence{"ReleaseOfAnUpKeyChangesNothing", {Op::Release}, 0x00},
        KeySequence{"FocusLossReleasesWithoutFlip", {Op::Press, Op::ReleaseAll}, 0x01},
        KeySequence{"PressAfterFocusLossIsAPress", {Op::Press, Op::ReleaseAll, Op::Press}, 0x80}),
    [](const testing::TestParamInfo<KeySequence>& info) { return info.param.name; });

TEST(KeyTableTest, FocusLossReleasesEveryKey) {
  KeyTable keys;
  for (int code = 0; code < 256; ++code) keys.Press(static_cast<std::uint8_t>(code));
  keys.ReleaseAll();
  std::uint8_t state[256];
  keys.Read(state);
  for (int code = 0; code < 256; ++code) EXPECT_EQ(state[code], 0x01) << "code " << code;
}

TEST(KeyTableTest, EitherKeyOfAPairHoldsTheSharedCode) {
  struct Pair {
    std::uint8_t left, right, shared;
  };
  for (const Pair pair : {Pair{160, 161, 16}, Pair{162, 163, 17}, Pair{164, 165, 18}}) {
    KeyTable keys;
    keys.Press(pair.left);
    keys.Press(pair.right);
    EXPECT_EQ(keys.State(pair.shared), 0x81) << int(pair.shared);  // one press, not two
    keys.Release(pair.left);
    EXPECT_EQ(keys.State(pair.shared), 0x81) << int(pair.shared);
    keys.Release(pair.right);
    EXPECT_EQ(keys.State(pair.shared), 0x01) << int(pair.shared);
    EXPECT_EQ(keys.State(pair.left), 0x01);
  }
}

TEST(KeyTableTest, WrittenTableIsReadBack) {
  KeyTable keys;
  keys.Press(27);
  std::uint8_t written[256] = {};
  written[40] = 0x81;
  keys.Write(written);
  std::uint8_t read[256];
  keys.Read(read);
  EXPECT_EQ(0, std::memcmp(read, written, sizeof read));
  keys.Release(40);
  EXPECT_EQ(keys.State(40), 0x01);
}

// SDL keycodes and scancodes as plain numbers: keys with a character are that
// character; the others are their scancode with bit 30 set.
struct SdlKeyCase {
  std::int32_t keycode;
  std::int32_t scancode;
  std::uint8_t expected;
};

constexpr std::int32_t Special(std::int32_t scancode) {
  return scancode | (1 << 30);
}

TEST(SdlKeyMapTest, MapsToVirtualKeyCodes) {
  const SdlKeyCase cases[] = {
      {27, 41, 27},              // Escape
      {' ', 44, 32},             // Space
      {'\r', 40, 13},            // Return
      {'\t', 43, 9},             // Tab
      {'\b', 42, 8},             // Backspace
      {127, 76, 46},             // Delete
      {'a', 4, 65},              // letters, lower-case keycodes
      {'z', 29, 90},             //
      {'0', 39, 48},             // digits
      {'9', 38, 57},             //
      {Special(80), 80, 37},     // Left
      {Special(82), 82, 38},     // Up
      {Special(79), 79, 39},     // Right
      {Special(81), 81, 40},     // Down
      {Special(58), 58, 112},    // F1
      {Special(69), 69, 123},    // F12
      {Special(73), 73, 45},     // Insert
      {Special(74), 74, 36},     // Home
      {Special(75), 75, 33},     // PageUp
      {Special(77), 77, 35},     // End
      {Special(78), 78, 34},     // PageDown
      {Special(98), 98, 96},     // keypad 0
      {Special(97), 97, 105},    // keypad 9
      {Special(88), 88, 13},     // keypad Enter
      {Special(225), 225, 160},  // left Shift
      {Special(229), 229, 161},  // right Shift
      {Special(228), 228, 163},  // right Ctrl
      {Special(226), 226, 164},  // left Alt
      {0x0444, 4, 65},           // Cyrillic ef on the A key
      {'&', 30, 49},             // French digit row: the 1 key
      {Special(257), 257, 0},    // a key the game has no code for
  };
  for (const SdlKeyCase& c : cases) {
    EXPECT_EQ(platform::VirtualKeyFromSdl(c.keycode, c.scancode), c.expected)
        << "keycode 0x" << std::hex << c.keycode;
  }
}

}  // namespace
