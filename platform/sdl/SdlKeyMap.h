#pragma once
// Which of the game's key codes each key of the keyboard gives. Keys are told
// apart by their place on the keyboard (SDL's scancode), not by what is
// printed on them, so the keys under the left hand are the same on a QWERTY,
// AZERTY or QWERTZ keyboard; places are named as on a US QWERTY keyboard.
// A key map file can move the game's actions to other keys. Plain ints, so
// that callers need no SDL.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class SdlKeyMap {
 public:
  // One of the game's actions: its name in a key map file and the key codes
  // the game reads for it.
  struct Action {
    const char* name;
    std::uint8_t codes[2];  // 0: unused
    const char* defaultKeys;
  };
  static const std::vector<Action>& Actions();

  // The largest key map file read; a larger one is left alone.
  static constexpr std::int64_t kMaxBytes = 1 << 20;

  SdlKeyMap();

  // The key code of the key at this place; 0 when the game has none for it.
  std::uint8_t VirtualKey(std::int32_t scancode) const;
  // The name a key map file knows the place by: SDL's, or a word for the
  // punctuation keys ("Comma", "Hash", ...), which SDL names by a sign that a
  // key map cannot hold. Empty for a place without a name.
  static std::string KeyName(std::int32_t scancode);

  // Reads a key map: one action per line, `action = key` or
  // `action = key, key`; `#` starts a comment. A moved action leaves its
  // default keys; a key it had by default, named again, gives what it gave.
  // Escape always ends the game: `end` may get more keys, no action may take
  // Escape. A line naming an unknown action or key changes nothing and adds
  // a message naming the file, the line and what is wrong (a few, and a
  // count of the rest); keys given to more than one action add one message.
  void Apply(const std::string& text, const std::string& fileName,
             std::vector<std::string>& messages);
  // The same from a file; a missing file is no key map and no message.
  void ApplyFile(const std::string& path, std::vector<std::string>& messages);

 private:
  static constexpr int kPlaces = 512;
  std::uint8_t codes_[kPlaces] = {};
};

}  // namespace platform
