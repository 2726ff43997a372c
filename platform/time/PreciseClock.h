#pragma once
// The desktop's millisecond clock on the system's monotonic timer, with a
// sleep to an absolute moment of that timer. Waking from such a sleep is late
// by the timer's own latency only (tens of microseconds), never early, so a
// frame wait can sleep almost to its deadline and spin on the clock for that
// latency alone instead of for milliseconds.

#include <cstdint>

namespace platform {

class PreciseClock {
 public:
  PreciseClock();

  // Milliseconds since the clock was made, as a 32-bit value that wraps.
  std::int32_t Now() const;
  // Returns when the clock is about to read wakeTime: at most WakeLatency
  // before the millisecond begins. Returns at once for a moment that has
  // passed (by wrapped difference) or that lies a whole wrap ahead.
  void SleepUntil(std::int32_t wakeTime) const;
  // How late the system's timer wakes a sleeper, measured when the clock was
  // made; SleepUntil aims this much early.
  std::int64_t WakeLatencyNanoseconds() const { return latency_; }

 private:
  std::int64_t Elapsed() const;  // nanoseconds since start_
  void SleepUntilElapsed(std::int64_t elapsed) const;

  std::int64_t start_ = 0;  // the monotonic timer's reading when made, nanoseconds
  std::int64_t latency_ = 0;
};

}  // namespace platform
