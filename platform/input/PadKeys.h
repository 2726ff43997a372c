#pragma once
// A game controller played as keys: each poll turns the controller's sticks
// and buttons into the game's keys, held in the key table beside the
// keyboard's. The left stick (past a round dead zone) and the direction pad
// run and aim, A jumps, X holds on, B or the right trigger charges and
// strikes. Back ends the game like Escape, but only on a second press within
// a few seconds, so that a stray touch never ends a fight. Start asks for a
// pause, which the host carries out.

#include <cstdint>

#include "platform/input/KeyTable.h"

namespace platform {

struct PadState {
  // Sticks and triggers as SDL reads them: -32768 to 32767, triggers 0 up.
  std::int16_t leftX = 0;
  std::int16_t leftY = 0;
  std::int16_t rightTrigger = 0;
  bool a = false;
  bool b = false;
  bool x = false;
  bool back = false;
  bool start = false;
  bool dpadUp = false;
  bool dpadDown = false;
  bool dpadLeft = false;
  bool dpadRight = false;
};

class PadKeys {
 public:
  // Share of the stick's full throw that still counts as at rest.
  static constexpr double kDeadZone = 0.3;
  // How long Back waits for its confirming press, in milliseconds.
  static constexpr std::int32_t kConfirmMs = 3000;

  // Holds what the pad holds now and lets go of the rest. Returns true when
  // Start went down, i.e. the player asks for a pause.
  bool Update(const PadState& pad, std::int32_t nowMs, KeyTable& keys);
  // The controller is gone: every key it held goes up.
  // Why: docs/BEHAVIOUR.md#input-focus-loss-releases-keys
  void ReleaseAll(KeyTable& keys);
  // Whether a first press of Back waits for its confirmation.
  bool EndArmed() const { return armed_; }

 private:
  void Set(std::uint8_t code, bool down, KeyTable& keys);

  bool held_[256] = {};
  bool lastBack_ = false;
  bool lastStart_ = false;
  bool armed_ = false;
  std::int32_t armedAt_ = 0;
};

}  // namespace platform
