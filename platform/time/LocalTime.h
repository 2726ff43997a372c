#pragma once
// The local calendar time, as the system's time zone gives it. Each system
// has its implementation in its own folder (platform/posix).

#include <cstdint>
#include <ctime>

namespace platform::local_time {

struct LocalTime {
  std::tm calendar{};  // the fields of struct tm, year from 1900, month from 0
  // How far the local clock is ahead of UTC at that moment, daylight saving
  // included.
  std::int64_t secondsAheadOfUtc = 0;
};

// The local time at `seconds` since 1970-01-01 00:00 UTC.
LocalTime At(std::time_t seconds);

}  // namespace platform::local_time
