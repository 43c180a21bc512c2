#include "winparts/core/rounding.h"

#include <gtest/gtest.h>

namespace winparts {
namespace {

struct RoundCase {
  double in;
  double out;
};

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(GetParam().in), GetParam().out) << GetParam().in;
}

INSTANTIATE_TEST_SUITE_P(Values, RoundHalfEvenTest,
                         ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2},
                                           RoundCase{3.5, 4}, RoundCase{-0.5, 0},
                                           RoundCase{-1.5, -2}, RoundCase{-2.5, -2},
                                           RoundCase{-117.5, -118}, RoundCase{0.49, 0},
                                           RoundCase{2.4999, 2}, RoundCase{2.4999999, 2},
                                           RoundCase{2.5000001, 3}, RoundCase{-2.5000001, -3},
                                           RoundCase{127.0, 127}, RoundCase{1e17, 1e17}));

}  // namespace
}  // namespace winparts
