/*
 * Keeps each code's table byte together with its holders, one pad flag and a keyboard count, so a
 * code goes up only when neither source holds it. A Left or right member of a modifier pair also
 * drives the pair's shared code. Read shows taps made since the last read and clears them; Write
 * and ReleaseAll drop every hold.
 */
#include "platform/input/KeyTable.h"

#include <cstdint>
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
  // Example: byte 0x00 goes to 0x81, up gives 0x01, down again gives 0x80. The early return keeps
  // the toggle bit to one flip for each time the key goes down.
  state_[code] = static_cast<std::uint8_t>((state_[code] ^ kToggle) | kDown);
  wentDown_[code] = true;
}

void KeyTable::GoUp(std::uint8_t code) {
  state_[code] &= static_cast<std::uint8_t>(~kDown);
}

void KeyTable::Press(std::uint8_t code, bool repeat, Source source) {
  if (repeat) return;
  if (source == Source::Pad) {
    padHolds_[code] = true;
  } else if (keyboardHolds_[code] < UINT16_MAX) {
    ++keyboardHolds_[code];
  }
  GoDown(code);
  if (const ModifierPair* pair = PairOf(code)) GoDown(pair->shared);
}

void KeyTable::Release(std::uint8_t code, Source source) {
  if (source == Source::Pad) {
    padHolds_[code] = false;
  } else if (keyboardHolds_[code] > 0) {
    --keyboardHolds_[code];
  }
  // Why: docs/BEHAVIOUR.md#input-keyboard-and-pad-together
  if (padHolds_[code] || keyboardHolds_[code] > 0) return;
  GoUp(code);
  if (const ModifierPair* pair = PairOf(code)) {
    // The shared code goes up only once both keys of the pair are up: with both Shifts down,
    // letting go of one leaves 16 down.
    if (!(state_[pair->left] & kDown) && !(state_[pair->right] & kDown)) GoUp(pair->shared);
  }
}

// Why: docs/BEHAVIOUR.md#input-focus-loss-releases-keys
void KeyTable::ReleaseAll() {
  for (std::uint8_t& byte : state_) byte &= static_cast<std::uint8_t>(~kDown);
  std::memset(padHolds_, 0, sizeof padHolds_);
  std::memset(keyboardHolds_, 0, sizeof keyboardHolds_);
  // Everything goes up at once, taps not yet read included.
  std::memset(wentDown_, 0, sizeof wentDown_);
}

bool KeyTable::Holds(std::uint8_t code, Source source) const {
  return source == Source::Pad ? padHolds_[code] : keyboardHolds_[code] > 0;
}

void KeyTable::Read(std::uint8_t (&state)[256]) {
  // Why: docs/BEHAVIOUR.md#input-taps-count
  for (int code = 0; code < 256; ++code) {
    // Example: a key down and up between two reads has byte 0x01; this read shows 0x81, and the
    // next one 0x01.
    state[code] = wentDown_[code] ? static_cast<std::uint8_t>(state_[code] | kDown) : state_[code];
  }
  std::memset(wentDown_, 0, sizeof wentDown_);
}

void KeyTable::Write(const std::uint8_t (&state)[256]) {
  // Toggle bits are copied as written, so later presses flip from the written values.
  std::memcpy(state_, state, sizeof state_);
  // A written key is held by nobody: the next release of any source lets it go.
  std::memset(padHolds_, 0, sizeof padHolds_);
  std::memset(keyboardHolds_, 0, sizeof keyboardHolds_);
  std::memset(wentDown_, 0, sizeof wentDown_);
}

}  // namespace platform
