#include "platform/time/PreciseClock.h"

#include <sys/prctl.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace platform {

namespace {

constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
// A latency measured above this is the machine being busy, not the timer.
constexpr std::int64_t kMostLatency = 500'000;
constexpr int kLatencySamples = 5;

std::int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

}  // namespace

PreciseClock::PreciseClock() {
  // The kernel may defer a sleeper's wake-up by the thread's timer slack
  // (50 us by default) to batch wake-ups; the frame wants its moment.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  start_ = MonotonicNanoseconds();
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
  return MonotonicNanoseconds() - start_;
}

std::int32_t PreciseClock::Now() const {
  const auto ms = static_cast<std::uint64_t>(Elapsed() / kNanosecondsPerMillisecond);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

void PreciseClock::SleepUntil(std::int32_t wakeTime) const {
  const std::int64_t elapsed = Elapsed();
  const std::int64_t nowMs = elapsed / kNanosecondsPerMillisecond;
  const auto ahead = static_cast<std::int32_t>(static_cast<std::uint32_t>(wakeTime) -
                                               static_cast<std::uint32_t>(nowMs));
  if (ahead <= 0) return;
  SleepUntilElapsed((nowMs + ahead) * kNanosecondsPerMillisecond - latency_);
}

void PreciseClock::SleepUntilElapsed(std::int64_t elapsed) const {
  const std::int64_t target = start_ + elapsed;
  timespec until{};
  until.tv_sec = static_cast<time_t>(target / kNanosecondsPerSecond);
  until.tv_nsec = static_cast<long>(target % kNanosecondsPerSecond);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace platform
