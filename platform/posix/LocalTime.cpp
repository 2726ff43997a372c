/*
 * Splits a time into local calendar fields and the zone's offset east of UTC, in seconds.
 */
#include "platform/time/LocalTime.h"

namespace platform::local_time {

LocalTime At(std::time_t seconds) {
  LocalTime local;
  localtime_r(&seconds, &local.calendar);
  local.secondsAheadOfUtc = local.calendar.tm_gmtoff;
  return local;
}

}  // namespace platform::local_time
