#include "shell/ReplaySession.h"

#include <chrono>
#include <exception>
#include <utility>
#include <vector>

#include "base/GameError.h"
#include "game/modRoster.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

// The pictures of the roster as they are now, to know them again in a replay.
std::vector<clsReplay::Picture> RosterPictures() {
  std::vector<clsReplay::Picture> pictures;
  for (std::size_t i = 0; i < gRoster.size(); ++i) {
    pictures.push_back(clsReplay::ReadPicture(gRoster[i].FileName, RosterPicturePath(i)));
  }
  return pictures;
}

}  // namespace

ReplaySession::ReplaySession(std::string recordPath, std::string replayPath, std::FILE* warnings)
    : recordPath_(std::move(recordPath)), replayPath_(std::move(replayPath)), warnings_(warnings) {}

bool ReplaySession::Open(std::string* problem) {
  if (Replaying()) {
    try {
      replay_.Load(replayPath_);
    } catch (const GameError& e) {
      *problem = e.text;
      return false;
    } catch (const std::exception& e) {
      *problem = "Error: the replay '" + replayPath_ + "' could not be read (" + e.what() + ")";
      return false;
    }
  }
  // A recording that could not be kept is told before the game is played,
  // not after.
  if (Recording()) {
    try {
      clsReplay::CheckRecordingPath(recordPath_);
    } catch (const GameError& e) {
      *problem = e.text;
      return false;
    }
  }
  return true;
}

platform::Host& ReplaySession::Attach(platform::Host& host, MainOptions& options) {
  if (Recording()) AttachRecording(host, options);
  if (Replaying()) AttachReplay(host, options);
  if (!replayHost_) return host;
  return *replayHost_;
}

void ReplaySession::AttachRecording(platform::Host& host, MainOptions& options) {
  replayHost_ = std::make_unique<clsReplayHost>(host, replay_, clsReplayHost::Mode::Record);
  replay_.mSeed = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  replay_.mScreenWidth = host.ScreenWidth();
  replay_.mScreenHeight = host.ScreenHeight();
  options.seed = replay_.mSeed;
  options.afterStartUp = [this, first = true]() mutable {
    if (!first) return;  // a later run is not recorded
    first = false;
    replay_.mRoster = gRoster;
    replay_.mPictures = RosterPictures();
    replay_.mReadmeShown = gNotice != nullptr;
  };
  // The recording is written however the game ends, an error included: a
  // replay of the game that went wrong is what a bug report needs.
  options.atEnd = [this] {
    try {
      replay_.Save(recordPath_);
    } catch (const std::exception& e) {
      saveError_ = e.what();
    }
  };
  // A replay holds one run, with its seed and its roster: the recording ends
  // where the player chooses to play again, and is written then, so that
  // nothing of the later run can cost it. Why: docs/BEHAVIOUR.md#replay-holds-one-run
  options.beforeNewRun = [this] {
    EndOfRun();
    replayHost_->EndRecording();
    return true;
  };
}

void ReplaySession::AttachReplay(platform::Host& host, MainOptions& options) {
  replayHost_ = std::make_unique<clsReplayHost>(host, replay_, clsReplayHost::Mode::Play);
  // A replay never changes the player's stored history.
  // Why: docs/BEHAVIOUR.md#replay-leaves-player-files
  options.saveHistory = false;
  // Played back, the replay ends where its run ended, a new run asked for
  // included. Why: docs/BEHAVIOUR.md#replay-holds-one-run
  options.beforeNewRun = [] { return false; };
  // Why: docs/BEHAVIOUR.md#replay-recorded-screen
  if (replay_.mScreenWidth != host.ScreenWidth() || replay_.mScreenHeight != host.ScreenHeight()) {
    std::fprintf(warnings_,
                 "morrowgate: this replay was recorded on a %dx%d screen; played on "
                 "another size it may not play back the same game\n",
                 replay_.mScreenWidth, replay_.mScreenHeight);
  }
  options.seed = replay_.mSeed;
  options.afterStartUp = [this] { RestoreRecordedRoster(); };
  options.afterFrame = [this] {
    if (replayHost_->Exhausted()) gNextState = kStateQuitting;
  };
}

void ReplaySession::RestoreRecordedRoster() {
  if (replay_.mRoster.size() != gRoster.size()) {
    std::fprintf(warnings_,
                 "morrowgate: the Monsters folder has changed since this replay was "
                 "recorded; it may not play back the same game\n");
  }
  // Replays recorded before pictures were recorded have none to compare.
  for (const std::string& name : replay_.ChangedPictures(PicturePathAt)) {
    std::fprintf(warnings_,
                 "morrowgate: the picture '%s' in the Monsters folder is not the one this replay "
                 "was recorded with; it may not play back the same game\n",
                 name.c_str());
  }
  // A replay starts from the roster it was recorded with, whatever
  // History.ini says today.
  RestoreRoster(replay_.mRoster, replay_.mReadmeShown);
}
