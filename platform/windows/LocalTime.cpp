#include "platform/time/LocalTime.h"

namespace platform::local_time {

LocalTime At(std::time_t seconds) {
  LocalTime local;
  if (localtime_s(&local.calendar, &seconds) != 0) return local;
  // The C runtime keeps no offset in struct tm: the local fields read as UTC
  // give it.
  const std::time_t asIfUtc = _mkgmtime(&local.calendar);
  if (asIfUtc != -1) local.secondsAheadOfUtc = static_cast<std::int64_t>(asIfUtc - seconds);
  return local;
}

}  // namespace platform::local_time
