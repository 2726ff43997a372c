#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/time/TickMath.h"

// Ticks either side of the clock's wrap are as near each other as any others.
TEST(TickMathTest, SumsAndDifferencesWrapWithTheClock) {
  const struct {
    std::int32_t a, b, sum, difference;
  } cases[] = {
      {5, 3, 8, 2},
      {INT32_MAX, 1, INT32_MIN, INT32_MAX - 1},
      {INT32_MIN, -1, INT32_MAX, INT32_MIN + 1},
      {INT32_MIN + 2, INT32_MAX - 2, -1, 5},
      {-1, INT32_MIN, INT32_MAX, INT32_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
    EXPECT_EQ(platform::WrapAdd(c.a, c.b), c.sum);
    EXPECT_EQ(platform::WrapSub(c.a, c.b), c.difference);
  }
}
