#include "shell/clsReplayHost.h"

#include <algorithm>

#include "platform/input/VirtualKeys.h"
#include "shell/modMain.h"

void clsReplayHost::GetKeyboardState(std::uint8_t (&state)[256]) {
  // The table the game reads is recorded, not the devices that fed it.
  // Why: docs/BEHAVIOUR.md#input-replays-without-a-pad
  if (mMode == Mode::Record) {
    inner_.GetKeyboardState(state);
    if (!mRecording) return;
    clsReplay::KeyTable table;
    std::copy(std::begin(state), std::end(state), table.begin());
    mReplay.mFrames.push_back(table);
    return;
  }
  // The recorded keys play the game, but the player at the keyboard may
  // still end the show with Escape, as he ends a game of his own.
  // Why: docs/BEHAVIOUR.md#replay-recorded-screen
  std::uint8_t real[256];
  inner_.GetKeyboardState(real);
  if ((real[platform::vk::kEscape] & 0x80) != 0) gNextState = kStateQuitting;
  if (mReplay.mFrames.Next(mAt, mKeys)) {
    std::copy(mKeys.begin(), mKeys.end(), std::begin(state));
  } else {
    std::fill(std::begin(state), std::end(state), 0);
  }
}
