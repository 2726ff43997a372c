/*
 * Checks the state byte KeyTable keeps for each key code, and how SdlKeyMap turns SDL scancodes
 * into those codes, by default or as a keys.ini text moves them. The expected bytes treat 0x80 as
 * held and 0x01 as a toggle that flips on each fresh press, but not on repeats or on presses of a
 * key already held. The shared code of a left and right key pair, or a key held by both keyboard
 * and pad, stays held until the last holder lets go, and ReleaseAll lets go of all of it without a
 * flip. The key map tests cover default places, moved actions, lines that cannot be used, the
 * fixed Escape key and keys given to two actions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/input/KeyTable.h"
#include "platform/input/VirtualKeys.h"
#include "platform/sdl/SdlKeyMap.h"

namespace {

namespace vk = platform::vk;

using platform::KeyTable;

// The steps a sequence may apply to the one key, vk::kLetterA, that the parameterized test drives.
enum class Op { Press, Repeat, Release, ReleaseAll };

struct KeySequence {
  std::string name;
  std::vector<Op> ops;
  std::uint8_t expected;
};

class KeyTableSequenceTest : public testing::TestWithParam<KeySequence> {};

TEST_P(KeyTableSequenceTest, LeavesTheExpectedByte) {
  KeyTable keys;
  for (const Op op : GetParam().ops) {
    switch (op) {
      case Op::Press:
        keys.Press(vk::kLetterA);
        break;
      case Op::Repeat:
        keys.Press(vk::kLetterA, true);
        break;
      case Op::Release:
        keys.Release(vk::kLetterA);
        break;
      case Op::ReleaseAll:
        keys.ReleaseAll();
        break;
    }
  }
  EXPECT_EQ(keys.State(vk::kLetterA), GetParam().expected);
}

// SecondPressFlipsBack traces the toggle: press gives 0x81, release clears the held bit to 0x01,
// and a second press sets it and flips the toggle off, 0x80. The lambda makes each case's name the
// test name, so names must stay unique and valid identifiers.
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
  // One fresh press of each of the 256 codes turns every toggle on, so ReleaseAll must leave 0x01
  // everywhere.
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
  // 160 and 161 share 16, 162 and 163 share 17, 164 and 165 share 18; SdlKeyMapTest gives 160 and
  // 161 as left and right Shift.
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

// Write replaces the whole table: the Escape press made before it must not show, and the read must
// equal written byte for byte.
TEST(KeyTableTest, WrittenTableIsReadBack) {
  KeyTable keys;
  keys.Press(vk::kEscape);
  std::uint8_t written[256] = {};
  written[vk::kDown] = 0x81;
  keys.Write(written);
  std::uint8_t read[256];
  keys.Read(read);
  EXPECT_EQ(0, std::memcmp(read, written, sizeof read));
  keys.Release(vk::kDown);
  EXPECT_EQ(keys.State(vk::kDown), 0x01);
}

TEST(KeyTableTest, KeyboardAndPadHoldAKeyTogether) {
  using Source = KeyTable::Source;
  // Trace: pad press 0x81, keyboard press adds nothing, keyboard release leaves 0x81 while the pad
  // holds, pad release 0x01. A second pad press flips the toggle to 0x80, ReleaseAll clears the
  // held bit to 0x00, and a keyboard press then counts as fresh, giving 0x81.
  KeyTable keys;
  keys.Press(vk::kRight, false, Source::Pad);
  keys.Press(vk::kRight);  // the keyboard too: no second press
  EXPECT_EQ(keys.State(vk::kRight), 0x81);
  keys.Release(vk::kRight);
  EXPECT_EQ(keys.State(vk::kRight), 0x81) << "the pad still holds it";
  keys.Release(vk::kRight, Source::Pad);
  EXPECT_EQ(keys.State(vk::kRight), 0x01);
  keys.Press(vk::kRight, false, Source::Pad);
  keys.ReleaseAll();
  EXPECT_EQ(keys.State(vk::kRight), 0x00) << "focus loss lets go of the pad's keys too";
  keys.Press(vk::kRight);
  EXPECT_EQ(keys.State(vk::kRight), 0x81);
}

// The game reads the table once a frame: what each read shows when the key
// moves between reads. A tap quicker than a frame is down for one read.
TEST(KeyTableTest, ATapBetweenTwoReadsIsDownForOneRead) {
  struct Frame {
    std::vector<Op> before;  // what the key does before this frame's read
    std::uint8_t read;
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
  };
  using enum Op;
  // In "tapped twice" two fresh presses flip the toggle back off, yet the first read shows held,
  // 0x80, because a press came since the last read; the next read gives 0x00.
  const Case cases[] = {
      {"tapped", {{{Press, Release}, 0x81}, {{}, 0x01}, {{}, 0x01}}},
      {"tapped twice", {{{Press, Release, Press, Release}, 0x80}, {{}, 0x00}}},
      {"tapped, then held", {{{Press, Release, Press}, 0x80}, {{}, 0x80}, {{Release}, 0x00}}},
      {"held across reads", {{{Press}, 0x81}, {{Repeat}, 0x81}, {{Release}, 0x01}, {{}, 0x01}}},
      {"held, let go and pressed again", {{{Press}, 0x81}, {{Release, Press}, 0x80}, {{}, 0x80}}},
      {"held, then tapped again", {{{Press}, 0x81}, {{Release, Press, Release}, 0x80}, {{}, 0x00}}},
      {"tapped, then the focus lost", {{{Press, Release, ReleaseAll}, 0x01}, {{}, 0x01}}},
      {"held, then the focus lost", {{{Press}, 0x81}, {{ReleaseAll}, 0x01}}},
  };
  for (const Case& c : cases) {
    KeyTable keys;
    int frame = 0;
    for (const Frame& f : c.frames) {
      for (const Op op : f.before) {
        // Repeats go through Press with true, which, as RepeatIsNoPress expects, neither counts as
        // a press nor flips the toggle.
        if (op == Press || op == Repeat) keys.Press(vk::kLetterA, op == Repeat);
        if (op == Release) keys.Release(vk::kLetterA);
        if (op == ReleaseAll) keys.ReleaseAll();
      }
      std::uint8_t state[256];
      // Read closes a frame: a tap released before it shows as held once, and the next Read shows
      // it let go.
      keys.Read(state);
      EXPECT_EQ(state[vk::kLetterA], f.read) << c.name << ", read " << ++frame;
    }
  }

  // A tap of one Shift key holds the shared Shift code for the same read, and
  // a tap on the pad counts as one on the keyboard.
  KeyTable keys;
  // 160 is left Shift; its tap must show on 160 and on the shared code 16 for one read, and the
  // pad's Space tap the same way on vk::kSpace.
  keys.Press(160);
  keys.Release(160);
  keys.Press(vk::kSpace, false, KeyTable::Source::Pad);
  keys.Release(vk::kSpace, KeyTable::Source::Pad);
  std::uint8_t state[256];
  keys.Read(state);
  EXPECT_EQ(state[160], 0x81);
  EXPECT_EQ(state[16], 0x81);
  EXPECT_EQ(state[vk::kSpace], 0x81);
  keys.Read(state);
  EXPECT_EQ(state[160], 0x01);
  EXPECT_EQ(state[16], 0x01);
  EXPECT_EQ(state[vk::kSpace], 0x01);
}

// SDL scancodes as plain numbers: the place of a key on a US QWERTY keyboard.
TEST(SdlKeyMapTest, KeysAreReadByTheirPlace) {
  // An SDL scancode and the code VirtualKey must give for it; 0 means the key gives the game no
  // code.
  struct Case {
    std::int32_t scancode;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {41, vk::kEscape},
      {44, vk::kSpace},
      {40, vk::kReturn},
      {43, vk::kTab},
      {42, vk::kBackspace},
      {76, 46},           // Delete
      {4, vk::kLetterA},  // A: whatever the layout prints on it (Q on AZERTY)
      {29, vk::kZ},       // Z: W on AZERTY, Y on QWERTZ
      {27, vk::kX},
      {6, vk::kC},
      {30, 49},           // the 1 key, & on a French keyboard
      {39, vk::kDigit0},  // the 0 key
      {80, vk::kLeft},
      {82, vk::kUp},
      {79, vk::kRight},
      {81, vk::kDown},
      {58, vk::kF1},
      {69, 123},          // F12
      {73, 45},           // Insert
      {74, 36},           // Home
      {75, 33},           // PageUp
      {77, 35},           // End
      {78, 34},           // PageDown
      {98, 96},           // keypad 0
      {97, 105},          // keypad 9
      {88, vk::kReturn},  // keypad Enter
      {225, 160},         // left Shift
      {229, 161},         // right Shift
      {228, 163},         // right Ctrl
      {226, 164},         // left Alt
      {51, 186},          // the key right of L
      {257, 0},           // a key the game has no code for
      {0, 0},             // and none at all
      {100000, 0},
  };
  const platform::SdlKeyMap map;
  for (const Case& c : cases) {
    EXPECT_EQ(map.VirtualKey(c.scancode), c.expected) << "scancode " << c.scancode;
  }
}

TEST(SdlKeyMapTest, AKeyMapMovesActions) {
  constexpr std::int32_t kPlaceJ = 13, kPlaceK = 14, kPlaceZ = 29, kPlaceX = 27, kPlaceC = 6,
                         kPlaceSpace = 44;
  platform::SdlKeyMap map;
  std::vector<std::string> messages;
  // The text mixes capitals, no spaces round =, CRLF line ends, a whole-line comment, a comment
  // after the keys and a blank line, and none of these may give a message.
  map.Apply(
      "# my keys\n"
      "Charge = J\r\n"
      "hold=z\n"
      "jump = K, Space   # C stays free\n"
      "\n",
      "keys.ini", messages);
  EXPECT_TRUE(messages.empty()) << messages.front();
  // A moved place gives the action's code, not the key's own: J gives vk::kZ, charge's code, Z
  // gives hold's, vk::kX, and X, no longer named for hold, gives 0.
  EXPECT_EQ(map.VirtualKey(kPlaceJ), vk::kZ) << "J charges";
  EXPECT_EQ(map.VirtualKey(kPlaceZ), vk::kX) << "Z holds on";
  EXPECT_EQ(map.VirtualKey(kPlaceX), 0) << "X left hold";
  EXPECT_EQ(map.VirtualKey(kPlaceK), vk::kSpace);
  EXPECT_EQ(map.VirtualKey(kPlaceSpace), vk::kSpace);
  EXPECT_EQ(map.VirtualKey(kPlaceC), 0) << "C left jump";
}

TEST(SdlKeyMapTest, LinesItCannotUseSayWhyAndKeepTheDefault) {
  struct Case {
    const char* line;
    const char* said;
  };
  const Case cases[] = {
      {"charge = NoSuchKey", "keys.ini line 1: unknown key 'NoSuchKey'; charge stays on Z"},
      {"charge =", "keys.ini line 1: no key given; charge stays on Z"},
      {"fly = J", "keys.ini line 1: unknown action 'fly' (the actions are left, right"},
      {"charge J", "keys.ini line 1: 'charge J' is not of the form action = key"},
  };
  for (const Case& c : cases) {
    platform::SdlKeyMap map;
    std::vector<std::string> messages;
    map.Apply(c.line, "keys.ini", messages);
    ASSERT_EQ(messages.size(), 1u) << c.line;
    // rfind at position 0 finds the text only at the start, so each case gives a prefix; the
    // unknown-action message goes on past the first two actions.
    EXPECT_EQ(messages[0].rfind(c.said, 0), 0u) << messages[0];
    // Each bad line is dropped whole: charge stays on Z, scancode 29, and J, scancode 13, keeps
    // its own code 74.
    EXPECT_EQ(map.VirtualKey(29), vk::kZ) << c.line << ": Z still charges";
    EXPECT_EQ(map.VirtualKey(13), 74) << c.line << ": J is still J";
  }
}

// SDL scancodes of a few places, as plain numbers.
constexpr std::int32_t kPlaceC = 6, kPlaceF = 9, kPlaceH = 11, kPlaceJ = 13, kPlaceK = 14,
                       kPlaceQ = 20, kPlaceX = 27, kPlaceEscape = 41, kPlaceSpace = 44,
                       kPlaceComma = 54;

TEST(SdlKeyMapTest, TwoKeysOfOneActionHoldItTogether) {
  platform::SdlKeyMap map;
  std::vector<std::string> messages;
  // jump = K, Space gives both places jump's code, vk::kSpace, so the KeyTable sees one code
  // pressed by two keys.
  map.Apply("jump = K, Space\n", "keys.ini", messages);
  ASSERT_TRUE(messages.empty()) << messages.front();
  KeyTable keys;
  keys.Press(map.VirtualKey(kPlaceK));
  keys.Press(map.VirtualKey(kPlaceSpace));
  keys.Release(map.VirtualKey(kPlaceSpace));
  EXPECT_EQ(keys.State(vk::kSpace), 0x81) << "K still holds the jump";
  keys.Press(map.VirtualKey(kPlaceSpace));
  keys.Release(map.VirtualKey(kPlaceK));
  EXPECT_EQ(keys.State(vk::kSpace), 0x81) << "Space still holds the jump";
  keys.Release(map.VirtualKey(kPlaceSpace));
  EXPECT_EQ(keys.State(vk::kSpace), 0x01);
  // Trace: K press 0x81; Space's press and release add nothing while K holds; the last release
  // gives 0x01. The extra Space release must leave no debt, so the next K press is fresh and flips
  // the toggle to 0x80.
  keys.Release(map.VirtualKey(kPlaceSpace));  // a stray release cannot owe a press
  keys.Press(map.VirtualKey(kPlaceK));
  EXPECT_EQ(keys.State(vk::kSpace), 0x80);
  // From 0x80, ReleaseAll gives 0x00; K's press is then fresh, 0x81, and its release 0x01, so no
  // key held before the focus loss still counts.
  keys.ReleaseAll();
  keys.Press(map.VirtualKey(kPlaceK));
  keys.Release(map.VirtualKey(kPlaceK));
  EXPECT_EQ(keys.State(vk::kSpace), 0x01) << "focus loss forgets the keys that were down";
}

TEST(SdlKeyMapTest, RestatingTheDefaultsChangesNothing) {
  const platform::SdlKeyMap defaults;
  std::string all;
  // Each action's default keys are written back in keys.ini form, once alone and once after all
  // the actions before it, and both texts must leave all 512 places as the defaults give them.
  for (const auto& action : platform::SdlKeyMap::Actions()) {
    const std::string line = std::string(action.name) + " = " + action.defaultKeys + "\n";
    all += line;
    for (const std::string& text : {line, all}) {
      platform::SdlKeyMap map;
      std::vector<std::string> messages;
      map.Apply(text, "keys.ini", messages);
      EXPECT_TRUE(messages.empty()) << text << messages.front();
      for (std::int32_t place = 0; place < 512; ++place) {
        EXPECT_EQ(map.VirtualKey(place), defaults.VirtualKey(place)) << text << "place " << place;
      }
    }
  }
}

TEST(SdlKeyMapTest, EscapeAlwaysEndsTheGame) {
  struct Case {
    const char* text;
    std::int32_t place;
    std::uint8_t expected;
    const char* said;  // "" for no message
  };
  // Naming Escape for an action drops it from that action and keeps the rest: hold = Escape, H
  // makes H give hold's code vk::kX. Giving end other keys adds them, with a message unless Escape
  // is named among them.
  const Case cases[] = {
      {"hold = Escape", kPlaceX, vk::kX, "line 1: Escape always ends the game; hold stays on X"},
      {"hold = Escape, H", kPlaceH, vk::kX,
       "line 1: Escape always ends the game; hold gets only the other keys"},
      {"end = Q", kPlaceQ, vk::kEscape, "line 1: Escape always ends the game too"},
      {"end = Escape, Q", kPlaceQ, vk::kEscape, ""},
  };
  for (const Case& c : cases) {
    platform::SdlKeyMap map;
    std::vector<std::string> messages;
    map.Apply(c.text, "keys.ini", messages);
    EXPECT_EQ(map.VirtualKey(kPlaceEscape), vk::kEscape) << c.text;
    EXPECT_EQ(map.VirtualKey(c.place), c.expected) << c.text;
    if (*c.said == 0) {
      EXPECT_TRUE(messages.empty()) << c.text << ": " << messages.front();
    } else {
      ASSERT_EQ(messages.size(), 1u) << c.text;
      EXPECT_EQ(messages[0], std::string("keys.ini ") + c.said);
    }
  }
}

TEST(SdlKeyMapTest, KeysGivenToTwoActionsAreToldOnce) {
  struct Case {
    const char* text;
    const char* said;
  };
  // Each clash is told in one message whatever its size, and the action on the later line keeps
  // the key: in the first case end, last, gets J; in the third J does jump and K charge; in the
  // second hold's line beats jump's default Space.
  const Case cases[] = {
      {"left = J\nright = J\nup = J\ndown = J\njump = J\nhold = J\ncharge = J\nwound = "
       "J\nend = J, Escape\n",
       "keys.ini: keys given to more than one action do only one: J does end, not left, right, "
       "up, down, jump, hold, charge or wound"},
      {"hold = Space\n",
       "keys.ini: keys given to more than one action do only one: Space does "
       "hold, not jump"},
      {"hold = J\njump = J, K\ncharge = K\n",
       "keys.ini: keys given to more than one action do only one: J does jump, not hold; K does "
       "charge, not jump"},
  };
  for (const Case& c : cases) {
    platform::SdlKeyMap map;
    std::vector<std::string> messages;
    map.Apply(c.text, "keys.ini", messages);
    ASSERT_EQ(messages.size(), 1u) << c.text;
    EXPECT_EQ(messages[0], c.said);
    EXPECT_EQ(map.VirtualKey(kPlaceEscape), vk::kEscape) << c.text;
  }
  // Moving an action to a free key is no clash, nor is a key freed first.
  platform::SdlKeyMap map;
  std::vector<std::string> messages;
  // jump = J on the first line frees Space, so hold = Space on the second is no clash.
  map.Apply("jump = J\nhold = Space\ncharge = C\n", "keys.ini", messages);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST(SdlKeyMapTest, EveryKeyTheGameReadsHasANameKeysIniTakes) {
  const platform::SdlKeyMap defaults;
  int named = 0;
  // Scancodes 1 to 511 are tried; each place with a default code, Escape aside as it cannot be
  // moved, must have a KeyName that Apply reads, and wound = that name must give the place wound's
  // code vk::kF.
  for (std::int32_t place = 1; place < 512; ++place) {
    if (defaults.VirtualKey(place) == 0 || place == kPlaceEscape) continue;
    const std::string name = platform::SdlKeyMap::KeyName(place);
    ASSERT_FALSE(name.empty()) << "place " << place;
    platform::SdlKeyMap map;
    std::vector<std::string> messages;
    map.Apply("wound = " + name + "\n", "keys.ini", messages);
    EXPECT_EQ(map.VirtualKey(place), vk::kF) << name;
    for (const std::string& message : messages) {
      // Messages of another kind, such as a clash with the key's default action, are allowed; only
      // an unknown name fails.
      EXPECT_EQ(message.find("unknown key"), std::string::npos) << message;
    }
    ++named;
  }
  EXPECT_GT(named, 100);
  platform::SdlKeyMap map;
  std::vector<std::string> messages;
  map.Apply("wound = comma, Period, F\n", "keys.ini", messages);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(map.VirtualKey(kPlaceComma), vk::kF);
  EXPECT_EQ(map.VirtualKey(kPlaceF), vk::kF);
  EXPECT_EQ(map.VirtualKey(kPlaceC), vk::kC);
  EXPECT_EQ(map.VirtualKey(kPlaceJ), 74);
}

}  // namespace
