#include "platform/time/SystemTimer.h"

#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

namespace platform::system_timer {

namespace {
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
}  // namespace

void AskForPreciseWakeUps() {
  // The kernel may defer a sleeper's wake-up by the thread's timer slack
  // (50 us by default) to batch wake-ups; the frame wants its moment.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

std::int64_t Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

void SleepUntil(std::int64_t moment) {
  timespec until{};
  until.tv_sec = static_cast<time_t>(moment / kNanosecondsPerSecond);
  until.tv_nsec = static_cast<long>(moment % kNanosecondsPerSecond);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace platform::system_timer
