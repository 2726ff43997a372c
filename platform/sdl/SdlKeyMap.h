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

  SdlKeyMap();

  // The key code of the key at this place; 0 when the game has none for it.
  std::uint8_t VirtualKey(std::int32_t scancode) const;

  // Reads a key map: one action per line, `action = key` or
  // `action = key, key`; `#` starts a comment. A moved action leaves its
  // default keys. A line naming an unknown action or key changes nothing and
  // adds a message naming the file, the line and what is wrong.
  void Apply(const std::string& text, const std::string& fileName,
             std::vector<std::string>& messages);
  // The same from a file; a missing file is no key map and no message.
  void ApplyFile(const std::string& path, std::vector<std::string>& messages);

 private:
  static constexpr int kPlaces = 512;
  std::uint8_t codes_[kPlaces] = {};
};

}  // namespace platform
