#pragma once
// Stands between the game and its host to record the key table of every
// frame into a replay, or to feed the game the recorded tables instead of the
// real keyboard. Every other service is the real host's.

#include <cstddef>

#include "platform/host/ForwardingHost.h"
#include "shell/clsReplay.h"

class clsReplayHost : public platform::ForwardingHost {
 public:
  enum class Mode { Record, Play };

  clsReplayHost(platform::Host& pInner, clsReplay& pReplay, Mode pMode)
      : ForwardingHost(pInner), mReplay(pReplay), mMode(pMode) {}

  void GetKeyboardState(std::uint8_t (&state)[256]) override;

  // Recording: the replay keeps the frames so far, and later ones pass
  // through unrecorded (a replay holds one run).
  // Why: docs/BEHAVIOUR.md#replay-holds-one-run
  void EndRecording() { mRecording = false; }

  // Playing: every recorded frame has been handed out.
  bool Exhausted() const { return mMode == Mode::Play && mAt.Frame >= mReplay.mFrames.size(); }

 private:
  clsReplay& mReplay;
  Mode mMode;
  bool mRecording = true;
  // Playing: where the next frame stands and the keys as the last one left
  // them.
  clsReplayFrames::Position mAt;
  clsReplay::KeyTable mKeys{};
};
