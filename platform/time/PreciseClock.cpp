#include "platform/time/PreciseClock.h"

#include <algorithm>

#include "platform/time/SystemTimer.h"
#include "platform/time/TickMath.h"

namespace platform {

namespace {

constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;
// A latency measured above this is the machine being busy, not the timer.
constexpr std::int64_t kMostLatency = 500'000;
constexpr int kLatencySamples = 5;

}  // namespace

PreciseClock::PreciseClock() {
  system_timer::AskForPreciseWakeUps();
  start_ = system_timer::Now();
  // The smallest lateness of a few short sleeps is the timer's; a larger one
  // is another program holding the core.
  std::int64_t smallest = kMostLatency;
  for (int i = 0; i < kLatencySamples; ++i) {
    const std::int64_t target = Elapsed() + 200'000;
    SleepUntilElapsed(target);
    smallest = std::min(smallest, Elapsed() - target);
  }
  latency_ = std::max<std::int64_t>(0, smallest);
}

std::int64_t PreciseClock::Elapsed() const {
  return system_timer::Now() - start_;
}

std::int32_t PreciseClock::Now() const {
  const auto ms = static_cast<std::uint64_t>(Elapsed() / kNanosecondsPerMillisecond);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

void PreciseClock::SleepUntil(std::int32_t wakeTime) const {
  const std::int64_t elapsed = Elapsed();
  const std::int64_t nowMs = elapsed / kNanosecondsPerMillisecond;
  const auto ahead = WrapSub(wakeTime, static_cast<std::int32_t>(nowMs));
  if (ahead <= 0) return;
  SleepUntilElapsed((nowMs + ahead) * kNanosecondsPerMillisecond - latency_);
}

void PreciseClock::SleepUntilElapsed(std::int64_t elapsed) const {
  system_timer::SleepUntil(start_ + elapsed);
}

}  // namespace platform
