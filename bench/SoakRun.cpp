#include "bench/SoakRun.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include "bench/ReplayWorld.h"
#include "game/clsMan.h"
#include "game/frmMain.h"
#include "platform/gdi/Gdi.h"

std::int64_t SoakRun::ResidentKiB() {
  // Second field of statm: resident pages.
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * 4;
}

bool SoakRun::Run(std::string* message) {
  ReplayWorld world(ReplayWorld::Monster::Crested);
  // The fight and the death, recorded by the bot; the rest flies on.
  clsReplay replay = world.Record(20000, 300);
  bool died = false;
  const std::int64_t recorded = static_cast<std::int64_t>(replay.mFrames.size());
  if (recorded <= frames_) ReplayWorld::FlyOn(replay, frames_ - recorded + 10);

  // The first reading waits until the fight is over, the notices have come
  // and gone and the view is flying: from then on nothing should be made
  // that is not released.
  const std::int64_t settled = std::min(std::max(recorded + 500, frames_ / 5), frames_ / 2);
  const auto began = std::chrono::steady_clock::now();
  world.Play(replay, [&](std::int64_t frame, std::chrono::nanoseconds) {
    played_ = frame;
    if (frmMain && frmMain->mMan->mState != clsMan::kAlive) died = true;
    if (frame == settled) start_ = {frame, gdi::LiveObjectCount(), ResidentKiB()};
    if (frame == frames_) {
      end_ = {frame, gdi::LiveObjectCount(), ResidentKiB()};
      return false;
    }
    return true;
  });
  seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (played_ < frames_) {
    if (message) *message = "the replay ended after " + std::to_string(played_) + " frames";
    return false;
  }
  if (!died) {
    if (message) *message = "the man never died";
    return false;
  }
  return true;
}

bool SoakRun::Flat(std::int64_t slackKiB) const {
  return end_.liveObjects <= start_.liveObjects &&
         end_.residentKiB - start_.residentKiB <= slackKiB;
}
