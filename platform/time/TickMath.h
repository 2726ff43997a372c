#pragma once
// Sums and differences of clock ticks. The millisecond clock is 32 bits and
// wraps around after 49.7 days, so both must wrap with it: the difference of
// two nearby ticks is small and signed even across the wrap.

#include <cstdint>

namespace platform {

constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace platform
