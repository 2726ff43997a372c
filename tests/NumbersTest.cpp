/*
 * Checks the numeric helpers that the game's arithmetic and replays rest on: rounding, flooring,
 * the turn constants, reading a number from the start of a text, and a seeded random sequence that
 * must repeat exactly. Each table test streams the failing input after the expectation, so a
 * broken row names itself.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

#include "base/Numbers.h"
#include "base/Random.h"

// Halves go to the even neighbour in both signs, values beyond the int32 range clamp to its ends,
// and NaN gives 0.
TEST(NumbersTest, RoundToEvenTakesHalvesToTheEvenNeighbour) {
  const struct {
    double value;
    std::int32_t expected;
  } cases[] = {{2.5, 2},
               {3.5, 4},
               {-2.5, -2},
               {-3.5, -4},
               {0.49999, 0},
               {7.0, 7},
               {1e12, std::numeric_limits<std::int32_t>::max()},
               {-1e12, std::numeric_limits<std::int32_t>::min()},
               {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundToEven(c.value), c.expected) << c.value;
}

TEST(NumbersTest, IntIsTheFloor) {
  // Int floors rather than truncates, as -0.5 giving -1 shows, and it returns a double.
  EXPECT_EQ(Int(0.999), 0.0);
  EXPECT_EQ(Int(1.0), 1.0);
  EXPECT_EQ(Int(-0.5), -1.0);
}

// Recorded games replay only with the full turn the monster's half turn
// doubles to, which is short of 2 pi in its last bits.
TEST(NumbersTest, FullTurnIsTwiceTheShortPiNotTwoPiInFull) {
  EXPECT_NE(kHalfTurn, std::numbers::pi);
  EXPECT_EQ(kFullTurn, 2 * kHalfTurn);
  EXPECT_NE(kFullTurn, 2 * std::numbers::pi);
}

TEST(NumbersTest, LeadingNumberReadsAsFarAsTheTextIsADecimalNumber) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {{"7", 7},
               {"2.5", 2.5},
               {"12abc", 12},
               {"x", 0},
               {"", 0},
               {"0007", 7},
               {"-3", -3},
               {"+4.", 4},
               {".5", 0.5},
               {"1e3", 1000},
               {"1e", 1},
               {"1e+", 1},
               {"-", 0},
               {".", 0},
               {" 42", 42},
               {"1.5.6", 1.5},
               {"1e999", DBL_MAX},
               {"-1e999", -DBL_MAX},
               {"1e-999", 0}};
  // The rows expect leading spaces to be skipped, an exponent without digits to be left unread
  // ("1e" gives 1), overflow to clamp to plus or minus DBL_MAX and underflow to give 0.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.expected) << c.text;
}

TEST(RandomTest, SameSeedSameSequenceAndAlwaysInTheUnitInterval) {
  Randomize(42);
  double first[100];
  for (double& r : first) {
    r = Rnd();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
  Randomize(42);
  // EXPECT_EQ rather than a tolerance: the same seed must give bit-identical doubles.
  for (double r : first) EXPECT_EQ(Rnd(), r);
  Randomize(43);
  EXPECT_NE(Rnd(), first[0]);
}
