#include "shell/clsReplayHost.h"

#include <algorithm>

void clsReplayHost::GetKeyboardState(std::uint8_t (&state)[256]) {
  if (mMode == Mode::Record) {
    inner_.GetKeyboardState(state);
    clsReplay::KeyTable table;
    std::copy(std::begin(state), std::end(state), table.begin());
    mReplay.mFrames.push_back(table);
    return;
  }
  if (mNext < mReplay.mFrames.size()) {
    const clsReplay::KeyTable& table = mReplay.mFrames[mNext];
    std::copy(table.begin(), table.end(), std::begin(state));
  } else {
    std::fill(std::begin(state), std::end(state), 0);
  }
  ++mNext;
}
