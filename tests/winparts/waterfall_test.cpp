// The waterfall's layout: every row's trace stays inside the picture, rows
// step down and to the right, and a point on a row's zero line finds it.
#include "winparts/core/waterfall.h"

#include <gtest/gtest.h>

#include <string>

namespace winparts {
namespace {

struct LayoutCase {
  double width, height;
  int rows;
};

class WaterfallLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WaterfallLayoutTest, TracesStayInsideAndRowsAreFoundOnTheirZeroLine) {
  const LayoutCase c = GetParam();
  const WaterfallLayout l = LayOutWaterfall(c.width, c.height, c.rows);
  for (int row = 0; row < c.rows; ++row) {
    for (int k : {0, 127}) {
      EXPECT_GE(l.X(row, k, 128), 0);
      EXPECT_LE(l.X(row, k, 128), c.width);
    }
    for (double v : {-1.0, 1.0}) {
      EXPECT_GE(l.Y(row, v), 0) << "row " << row;
      EXPECT_LE(l.Y(row, v), c.height) << "row " << row;
    }
    EXPECT_EQ(RowAt(l, l.Baseline(row)), row);
    if (row > 0) {
      EXPECT_GT(l.Baseline(row), l.Baseline(row - 1));
      EXPECT_GT(l.X(row, 0, 128), l.X(row - 1, 0, 128));
    }
  }
  // Above the first row and below the last, the nearest row is taken.
  EXPECT_EQ(RowAt(l, -50), 0);
  EXPECT_EQ(RowAt(l, c.height + 50), c.rows - 1);
  // Full scale goes up, its negative down.
  EXPECT_LT(l.Y(0, 1.0), l.Baseline(0));
  EXPECT_GT(l.Y(0, -1.0), l.Baseline(0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WaterfallLayoutTest,
                         ::testing::Values(LayoutCase{643, 240, 61}, LayoutCase{530, 240, 64},
                                           LayoutCase{100, 80, 2}),
                         [](const ::testing::TestParamInfo<LayoutCase>& param_info) {
                           return std::to_string(param_info.param.rows) + "Rows";
                         });

TEST(WaterfallLayout, OneRowTakesTheWholeHeight) {
  const WaterfallLayout l = LayOutWaterfall(200, 100, 1);
  EXPECT_EQ(RowAt(l, 0), 0);
  EXPECT_DOUBLE_EQ(l.Y(0, 1.0), l.top);
  EXPECT_DOUBLE_EQ(l.X(0, 127, 128) - l.X(0, 0, 128), l.traceWidth);
}

TEST(WaterfallLayout, NoRowsIsAProgrammingError) {
  EXPECT_THROW(LayOutWaterfall(200, 100, 0), std::invalid_argument);
}

}  // namespace
}  // namespace winparts
