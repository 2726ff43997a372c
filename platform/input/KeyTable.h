#pragma once
// The program's own 256-byte key table, kept from key events: bit 7 is set
// while a key is down and bit 0 flips each time it goes down, which is what
// the keyboard reader's edge detection relies on. The left and right Shift,
// Ctrl and Alt keys also drive their shared code (16, 17, 18), which is down
// while either of the pair is. The keyboard and a game controller feed the
// same table: a key is down while either source holds it, so letting go on one
// never releases what the other still holds. Several keyboard keys may give
// one code (keys.ini's `jump = K, Space`): the code is down while any of them
// is. The game reads the table once a frame; a key that went down since the
// last read shows down in the next read even when it is up again by then, so
// that a tap quicker than a frame is one frame down and up in the next.

#include <cstdint>

namespace platform {

class KeyTable {
 public:
  static constexpr std::uint8_t kDown = 0x80;
  static constexpr std::uint8_t kToggle = 0x01;

  enum class Source : std::uint8_t { Keyboard = 1, Pad = 2 };

  // A key went down. Repeats of a held key are not presses, nor is a press of
  // a key the table already has down. Each keyboard press is one more key
  // holding the code, to be matched by its release.
  void Press(std::uint8_t code, bool repeat = false, Source source = Source::Keyboard);
  // The source lets go; the key goes up once no source holds it.
  void Release(std::uint8_t code, Source source = Source::Keyboard);
  // Every key goes up and keeps its toggle bit: used when the window loses
  // the keyboard, so that no key sticks. No source holds anything after it.
  void ReleaseAll();
  // Whether the source holds the code now.
  bool Holds(std::uint8_t code, Source source) const;

  // The table as the key events left it.
  std::uint8_t State(std::uint8_t code) const { return state_[code]; }
  // The game's once-a-frame read: the table, with every key that went down
  // since the previous read shown down. Starts the next frame's count.
  void Read(std::uint8_t (&state)[256]);
  void Write(const std::uint8_t (&state)[256]);

 private:
  void GoDown(std::uint8_t code);
  void GoUp(std::uint8_t code);
  std::uint8_t state_[256] = {};
  bool padHolds_[256] = {};
  std::uint16_t keyboardHolds_[256] = {};  // keyboard keys down that give the code
  bool wentDown_[256] = {};                // since the last Read
};

}  // namespace platform
