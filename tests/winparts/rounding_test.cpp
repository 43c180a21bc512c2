/*
 * Checks rounding to the nearest whole number with halves going to the even neighbour, in a
 * general function and a variant for small values. A table fixes the expected results, then the
 * two are compared on many random values.
 */
#include "winparts/core/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace winparts {
namespace {

struct RoundCase {
  double in;
  double out;
};

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
  // An input of -0.5 may round to negative zero, which compares equal to 0.
  EXPECT_EQ(RoundHalfEven(GetParam().in), GetParam().out) << GetParam().in;
  // The small variant is tested only below 2^31 in size, so 1e17 goes to the general one alone.
  if (std::fabs(GetParam().in) < 2147483648.0) {
    EXPECT_EQ(RoundHalfEvenSmall(GetParam().in), GetParam().out) << GetParam().in;
  }
}

TEST(RoundHalfEvenSmall, AgreesWithTheGeneralRoundingNearHalvesAndWholeNumbers) {
  // The fixed seed repeats the same values on each run, so a failure can be reproduced.
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> whole(-20000, 20000);
  const double nudges[] = {0.0, 0.5, -0.5, 1e-9, -1e-9, 0.5 + 1e-12, 0.5 - 1e-12, 0.25, 0.75};
  for (int i = 0; i < 20000; ++i) {
    for (double nudge : nudges) {
      const double x = whole(rng) + nudge;
      ASSERT_EQ(RoundHalfEvenSmall(x), RoundHalfEven(x)) << x;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundHalfEvenTest,
    ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2}, RoundCase{3.5, 4},
                      RoundCase{-0.5, 0}, RoundCase{-1.5, -2}, RoundCase{-2.5, -2},
                      RoundCase{-117.5, -118}, RoundCase{0.49, 0}, RoundCase{2.4999, 2},
                      RoundCase{2.4999999, 2}, RoundCase{2.5000001, 3}, RoundCase{-2.5000001, -3},
                      RoundCase{127.0, 127}, RoundCase{-127.0, -127}, RoundCase{-0.25, 0},
                      RoundCase{-0.75, -1}, RoundCase{1e17, 1e17}));

}  // namespace
}  // namespace winparts
