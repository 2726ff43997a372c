/*
 * Keeps a 256-entry byte table, one byte per key code, with a down bit and a toggle bit. Presses
 * and releases update the table, and each paired left or right modifier also drives the shared
 * code of its pair. Read and Write copy the whole table.
 */
#include "platform/KeyTable.h"

#include <cstring>

namespace platform {

namespace {

// Left and right keys of a pair, and the code the pair shares.
struct ModifierPair {
  std::uint8_t left;
  std::uint8_t right;
  std::uint8_t shared;
};
constexpr ModifierPair kModifierPairs[] = {{160, 161, 16}, {162, 163, 17}, {164, 165, 18}};

const ModifierPair* PairOf(std::uint8_t code) {
  for (const ModifierPair& pair : kModifierPairs) {
    if (code == pair.left || code == pair.right) return &pair;
  }
  return nullptr;
}

}  // namespace

void KeyTable::GoDown(std::uint8_t code) {
  if (state_[code] & kDown) return;
  // Only the change from up to down flips kToggle, so holding a key or pressing it again while
  // down toggles it once.
  state_[code] = static_cast<std::uint8_t>((state_[code] ^ kToggle) | kDown);
}

void KeyTable::Press(std::uint8_t code, bool repeat) {
  if (repeat) return;
  GoDown(code);
  if (const ModifierPair* pair = PairOf(code)) GoDown(pair->shared);
}

void KeyTable::Release(std::uint8_t code) {
  state_[code] &= static_cast<std::uint8_t>(~kDown);
  if (const ModifierPair* pair = PairOf(code)) {
    // The shared code is released only when both sides are up. Pressing left and right and then
    // releasing left keeps it down.
    if (!(state_[pair->left] & kDown) && !(state_[pair->right] & kDown)) {
      state_[pair->shared] &= static_cast<std::uint8_t>(~kDown);
    }
  }
}

void KeyTable::ReleaseAll() {
  for (std::uint8_t& byte : state_) byte &= static_cast<std::uint8_t>(~kDown);
}

void KeyTable::Read(std::uint8_t (&state)[256]) const {
  std::memcpy(state, state_, sizeof state_);
}

void KeyTable::Write(const std::uint8_t (&state)[256]) {
  std::memcpy(state_, state, sizeof state_);
}

}  // namespace platform
