#pragma once
// A game recorded into a replay (--record FILE) or played back from one
// (--replay FILE), around Main: the file is checked or loaded before any
// play, the host's keyboard is recorded or replaced, the run starts from the
// replay's seed and roster, and the recording is written however the game
// ends. A session with neither file leaves the game as it is.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/host/Host.h"
#include "shell/clsReplay.h"
#include "shell/clsReplayHost.h"
#include "shell/modMain.h"

class ReplaySession {
 public:
  // At most one of the two paths is given; warnings (a replay that may not
  // play back the same game) go to warnings, each line its own.
  ReplaySession(std::string recordPath, std::string replayPath, std::FILE* warnings);

  bool Recording() const { return !recordPath_.empty(); }
  bool Replaying() const { return !replayPath_.empty(); }

  // Before any play: loads the replay to play, or makes sure the recording
  // can be kept, so that neither fails only after the game. False with the
  // text for the player in *problem.
  bool Open(std::string* problem);

  // The game screen the replay was recorded on; 0 x 0 before Open, or
  // without a replay.
  std::int32_t ScreenWidth() const { return replay_.mScreenWidth; }
  std::int32_t ScreenHeight() const { return replay_.mScreenHeight; }

  // Sets up options for the session's run on host, and gives the host the
  // game is to run on: host itself, or one that records or plays the keys
  // through it. The session and host outlive Main.
  platform::Host& Attach(platform::Host& host, MainOptions& options);

  // After Main: why the recording could not be written; "" when it was, or
  // when nothing was recorded.
  const std::string& SaveError() const { return saveError_; }

 private:
  void AttachRecording(platform::Host& host, MainOptions& options);
  void AttachReplay(platform::Host& host, MainOptions& options);
  // Tells which of the replay's monsters differ from the Monsters folder
  // now, then puts its roster back over the one just loaded.
  void RestoreRecordedRoster();

  std::string recordPath_;
  std::string replayPath_;
  std::FILE* warnings_;
  clsReplay replay_;
  std::unique_ptr<clsReplayHost> replayHost_;
  std::string saveError_;
};
