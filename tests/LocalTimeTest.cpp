#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/time/LocalTime.h"

namespace {

// Sets TZ for the test's length and puts back what was there.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace

// The game's clock and the screenshots' names read the local time: the offset
// follows daylight saving, and its sign is the zone's side of Greenwich.
TEST(LocalTimeTest, CalendarAndOffsetFollowTheZone) {
  constexpr std::time_t kWinter = 1'736'000'000;  // 2025-01-04 14:13:20 UTC
  constexpr std::time_t kSummer = 1'752'000'000;  // 2025-07-08 18:40:00 UTC
  const struct {
    const char* zone;
    std::time_t at;
    int year, month, day, hour, minute;
    long long ahead;
  } cases[] = {
      {"UTC0", kWinter, 2025, 1, 4, 14, 13, 0},
      {"EST5EDT,M3.2.0,M11.1.0", kWinter, 2025, 1, 4, 9, 13, -5 * 3600},
      {"EST5EDT,M3.2.0,M11.1.0", kSummer, 2025, 7, 8, 14, 40, -4 * 3600},
      {"CET-1CEST,M3.5.0,M10.5.0/3", kSummer, 2025, 7, 8, 20, 40, 2 * 3600},
      {"IST-5:30", kWinter, 2025, 1, 4, 19, 43, 5 * 3600 + 1800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " at " + std::to_string(c.at));
    const TimeZone zone(c.zone);
    const platform::local_time::LocalTime local = platform::local_time::At(c.at);
    EXPECT_EQ(local.calendar.tm_year + 1900, c.year);
    EXPECT_EQ(local.calendar.tm_mon + 1, c.month);
    EXPECT_EQ(local.calendar.tm_mday, c.day);
    EXPECT_EQ(local.calendar.tm_hour, c.hour);
    EXPECT_EQ(local.calendar.tm_min, c.minute);
    EXPECT_EQ(local.secondsAheadOfUtc, c.ahead);
  }
}
