#pragma once
// The operating system's monotonic timer, as PreciseClock uses it. Each
// system has its implementation in its own folder (platform/posix).

#include <cstdint>

namespace platform::system_timer {

// Asks the system to wake this thread's sleeps on time rather than batched
// with other wake-ups; once, before timing starts.
void AskForPreciseWakeUps();
// Nanoseconds of the monotonic timer, from an arbitrary start.
std::int64_t Now();
// Sleeps until Now() reads at least moment; returns at once for a past one.
void SleepUntil(std::int64_t moment);

}  // namespace platform::system_timer
