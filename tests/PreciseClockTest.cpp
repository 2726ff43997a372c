#include <gtest/gtest.h>

#include <cstdint>

#include "platform/time/PreciseClock.h"
#include "platform/time/TickMath.h"

namespace {

using platform::WrapAdd;
using platform::WrapSub;

// Waking early would make the frame wait spin; waking within the timer's
// latency of the moment is what lets it spin for that latency alone.
TEST(PreciseClockTest, SleepUntilWakesNoEarlierThanTheTimersLatency) {
  const platform::PreciseClock clock;
  EXPECT_GE(clock.WakeLatencyNanoseconds(), 0);
  EXPECT_LE(clock.WakeLatencyNanoseconds(), 500'000);
  for (const std::int32_t ahead : {1, 3, 7}) {
    const std::int32_t wake = WrapAdd(clock.Now(), ahead);
    clock.SleepUntil(wake);
    // At most the latency early, which is under a millisecond.
    EXPECT_GE(WrapSub(clock.Now(), wake), -1) << ahead;
  }
}

TEST(PreciseClockTest, MomentsPassedOrAWrapAheadReturnAtOnce) {
  const platform::PreciseClock clock;
  const std::int32_t now = clock.Now();
  for (const std::int32_t wake : {WrapSub(now, 1), WrapSub(now, 1000), WrapAdd(now, INT32_MIN)}) {
    const std::int32_t before = clock.Now();
    clock.SleepUntil(wake);
    // "At once": well under the second a mistaken sleep would take.
    EXPECT_LT(WrapSub(clock.Now(), before), 500) << wake;
  }
}

}  // namespace
