#include "platform/time/SystemTimer.h"

#include <windows.h>
// timeBeginPeriod needs the types that windows.h declares.
#include <mmsystem.h>

// Older SDKs lack the flag (Windows 10 1803 and later have the timer).
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace platform::system_timer {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr std::int64_t kNanosecondsPerTick = 100;  // of a waitable timer's due time

// The system's timer interrupt at 1 ms while the program runs: the plain
// waitable timer and Sleep wake on it, at 15.6 ms by default.
struct FineTimerPeriod {
  FineTimerPeriod() : asked(timeBeginPeriod(1) == TIMERR_NOERROR) {}
  ~FineTimerPeriod() {
    if (asked) timeEndPeriod(1);
  }
  FineTimerPeriod(const FineTimerPeriod&) = delete;
  FineTimerPeriod& operator=(const FineTimerPeriod&) = delete;
  bool asked;
};

// Each sleeping thread's own timer, closed as the thread ends.
struct SleepTimer {
  SleepTimer() {
    handle = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                    TIMER_ALL_ACCESS);
    // Before Windows 10 1803 only the plain timer is there.
    if (!handle) handle = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  }
  ~SleepTimer() {
    if (handle) CloseHandle(handle);
  }
  SleepTimer(const SleepTimer&) = delete;
  SleepTimer& operator=(const SleepTimer&) = delete;
  HANDLE handle = nullptr;
};

std::int64_t Frequency() {
  static const std::int64_t frequency = [] {
    LARGE_INTEGER value{};
    QueryPerformanceFrequency(&value);  // never fails since Windows XP
    return value.QuadPart > 0 ? value.QuadPart : 1;
  }();
  return frequency;
}

}  // namespace

void AskForPreciseWakeUps() {
  static FineTimerPeriod period;
}

std::int64_t Now() {
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  const std::int64_t frequency = Frequency();
  // Whole seconds and the rest apart, so that the product cannot overflow.
  return count.QuadPart / frequency * kNanosecondsPerSecond +
         count.QuadPart % frequency * kNanosecondsPerSecond / frequency;
}

void SleepUntil(std::int64_t moment) {
  thread_local SleepTimer timer;
  // A timer may fire a little before the counter reads the moment; it is
  // set again for what is left.
  for (std::int64_t left = moment - Now(); left > 0; left = moment - Now()) {
    const std::int64_t ticks = (left + kNanosecondsPerTick - 1) / kNanosecondsPerTick;
    LARGE_INTEGER due{};
    due.QuadPart = -ticks;  // negative: relative to now
    if (!timer.handle || !SetWaitableTimer(timer.handle, &due, 0, nullptr, nullptr, FALSE) ||
        WaitForSingleObject(timer.handle, INFINITE) != WAIT_OBJECT_0) {
      // No timer: whole milliseconds, rounded up so as never to wake early.
      Sleep(static_cast<DWORD>((left + 999'999) / 1'000'000));
    }
  }
}

}  // namespace platform::system_timer
