#pragma once
// The length of a day. The game's date-times count days, the time of day
// being the fraction, so these turn seconds and milliseconds into days.

#include <chrono>

namespace platform {

inline constexpr std::chrono::seconds kDay = std::chrono::hours(24);
inline constexpr double kSecondsPerDay = std::chrono::duration<double>(kDay).count();
inline constexpr double kMillisecondsPerDay =
    std::chrono::duration<double, std::milli>(kDay).count();

}  // namespace platform
