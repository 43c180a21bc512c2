/*
 * Checks the arithmetic between the editor's coordinates, waves and levels, and the lines drawn
 * from them. A width is first turned into a whole column width, which then places the pointer on a
 * wave and the curve's points on the screen. Reading a level from the pointer and drawing a level
 * use different steps, height / 255 and height / 256, so they are tested separately. Out-of-range
 * pointers are clamped, while NaN and sizes that leave nothing to divide by must throw.
 */
#include "designer/core/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ostrane {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Width in editor units and the whole number of units expected per column.
struct WidthCase {
  double width;
  int column_width;
};

class ColumnWidthTest : public ::testing::TestWithParam<WidthCase> {};

// The width is rounded before the division, and the division drops the remainder: 7439.4 becomes
// 7439 and gives 123, 7439.5 becomes 7440 and gives 124. At the low end 59.5 becomes 60, the
// smallest width with a column.
TEST_P(ColumnWidthTest, RoundsHalfToEvenThenDividesBy60) {
  EXPECT_EQ(ColumnWidth(GetParam().width), GetParam().column_width) << GetParam().width;
}

INSTANTIATE_TEST_SUITE_P(Widths, ColumnWidthTest,
                         ::testing::Values(WidthCase{7425, 123}, WidthCase{7439.4, 123},
                                           WidthCase{7439.5, 124}, WidthCase{7440.5, 124},
                                           WidthCase{7499.5, 125}, WidthCase{7500.5, 125},
                                           WidthCase{119.5, 2}, WidthCase{59.5, 1},
                                           WidthCase{60, 1}));

class BadWidthTest : public ::testing::TestWithParam<double> {};

// 59.4 rounds to 59 and would give columns of width 0. NaN and infinity have no whole-number width
// at all.
TEST_P(BadWidthTest, IsRejectedWithTheValue) {
  try {
    ColumnWidth(GetParam());
    ADD_FAILURE() << "width " << GetParam() << " accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("level editor width"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, BadWidthTest,
                         ::testing::Values(59.4, 0.0, -7425.0, kNaN, kInf, 2e9));

// Waves are counted from 1 and levels from 0 at the bottom to 255 at the top.
struct PositionCase {
  const char* name;
  double x, y;
  Position expected;
};

// Editor 7425 x 2040: columns of 123 units.
const EditorGeometry kEditor{7425, 2040, 0};

class PositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionTest, MapsPointerToWaveAndLevel) {
  EXPECT_EQ(PositionUnderPointer(GetParam().x, GetParam().y, kEditor), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, PositionTest,
    ::testing::Values(PositionCase{"TopLeft", 0, 0, {1, 255}},
                      PositionCase{"BottomLeft", 0, 2040, {1, 0}},
                      PositionCase{"LeftOfEditor", -500, 1020, {1, 127}},
                      PositionCase{"HalfBelowColumnRoundsToEven", 122.5, 8, {1, 254}},
                      PositionCase{"HalfAtColumnRoundsUp", 123.5, 8, {2, 254}},
                      PositionCase{"RoundsIntoTheNextColumn", 122.6, 8, {2, 254}},
                      PositionCase{"LastColumnStart", 7380, 2039, {61, 0}},
                      PositionCase{"RightEdge", 7425, 100, {61, 242}},
                      PositionCase{"FarRight", 99999, 100, {61, 242}},
                      PositionCase{"HugeRight", 1e300, 100, {61, 242}},
                      PositionCase{"AboveEditor", 600, -300, {5, 255}},
                      PositionCase{"BelowEditor", 600, 2600, {5, 0}},
                      PositionCase{"FarAbove", 600, -kInf, {5, 255}},
                      PositionCase{"FarBelow", 600, kInf, {5, 0}},
                      PositionCase{"NegativeInfinityX", -kInf, 0, {1, 255}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(PositionUnderPointer, DividesByTheRoundedHeight) {
  // 255 * 2024.7 rounds to 516298 or 516299; divided by 2025 (not 2024.7) it is 254.
  EXPECT_EQ(PositionUnderPointer(0, 0, {7425, 2024.7, 0}).level, 254);
}

// Drawing does add the top offset, so the same geometry is treated differently in LevelY.
TEST(PositionUnderPointer, IgnoresTheTopOffsetForTheLevel) {
  // The level is read from H - Y alone, as the position rule says.
  EXPECT_EQ(PositionUnderPointer(0, 0, {7425, 2040, 300}).level, 255);
}

struct BadPointerCase {
  const char* name;
  double x, y;
  EditorGeometry editor;
  const char* mentions;
};

// Values that cannot be clamped to an edge have to be refused.
class BadPointerTest : public ::testing::TestWithParam<BadPointerCase> {};

TEST_P(BadPointerTest, IsRejectedWithAMessageNamingTheValue) {
  const auto& c = GetParam();
  try {
    PositionUnderPointer(c.x, c.y, c.editor);
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
  }
}

// Height 0.4 rounds to 0 and width 30 gives 0 per column, so both would end in a division by zero.
// An infinite top is refused even though the level does not depend on it.
INSTANTIATE_TEST_SUITE_P(
    Pointer, BadPointerTest,
    ::testing::Values(BadPointerCase{"NaNX", kNaN, 0, kEditor, "pointer X"},
                      BadPointerCase{"NaNY", 0, kNaN, kEditor, "pointer Y"},
                      BadPointerCase{"FlatEditor", 0, 0, {7425, 0.4, 0}, "height 0.4"},
                      BadPointerCase{"NarrowEditor", 0, 0, {30, 2040, 0}, "width 30"},
                      BadPointerCase{"InfiniteTop", 0, 0, {7425, 2040, kInf}, "top inf"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct MoveCase {
  double x;
  int column_width;
  bool shows;
};

class ShowsWaveOnMoveTest : public ::testing::TestWithParam<MoveCase> {};

// X is rounded before the remainder is taken: 152.4 becomes 152, 29 into the second column, and
// shows; 153 is 30 in and does not. A negative X has a remainder of 0 or below and so passes too.
TEST_P(ShowsWaveOnMoveTest, OnlyWithinTheFirst30UnitsOfAColumn) {
  const auto& c = GetParam();
  EXPECT_EQ(ShowsWaveOnMove(c.x, c.column_width), c.shows) << c.x << " mod " << c.column_width;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ShowsWaveOnMoveTest,
    ::testing::Values(MoveCase{0, 123, true}, MoveCase{29, 123, true},
                      MoveCase{29.5, 123, false},  // rounds to 30
                      MoveCase{30, 123, false}, MoveCase{122, 123, false}, MoveCase{123, 123, true},
                      MoveCase{152.4, 123, true}, MoveCase{153, 123, false},
                      MoveCase{-5, 123, true},
                      MoveCase{-100, 123, true},  // remainder takes the sign of X
                      MoveCase{19, 20, true}));   // columns narrower than 30 always show

// The remainder by 0 is undefined in C++, so the width has to be checked first.
TEST(ShowsWaveOnMove, RejectsAZeroColumn) {
  EXPECT_THROW(ShowsWaveOnMove(10, 0), std::invalid_argument);
}

// The height is split into 256 steps, here of 8, so level v lies (255 - v) * 8 below the top.
// Level 0 therefore lands at 2040 of 2048 and its line stays inside the editor.
TEST(LevelY, TopLevelOnTheTopEdgeAndZeroAStepAboveTheBottom) {
  const EditorGeometry editor{7425, 2048, 16};
  EXPECT_DOUBLE_EQ(LevelY(255, editor), 16);
  EXPECT_DOUBLE_EQ(LevelY(0, editor), 16 + 2040);
  EXPECT_DOUBLE_EQ(LevelY(128, editor), 16 + 127 * 8);
}

// Segment i runs from wave i to wave i + 1. The first goes from level 4 at Y 2008 to level 8 at Y
// 1976, one column of 123 further right.
TEST(LevelCurveLines, SixtyGreenSegmentsJoiningTheWaves) {
  LevelCurve curve{};
  for (int w = 1; w <= kWaves; ++w) curve[w - 1] = static_cast<std::int16_t>(w * 4);
  const EditorGeometry editor{7425, 2048, 0};
  const auto lines = LevelCurveLines(curve, editor);
  ASSERT_EQ(lines.size(), 60u);
  for (int i = 1; i <= 60; ++i) {
    const Line& l = lines[i - 1];
    EXPECT_EQ(l.colour, kGreen);
    EXPECT_DOUBLE_EQ(l.x1, (i - 1) * 123.0);
    EXPECT_DOUBLE_EQ(l.x2, i * 123.0);
    EXPECT_DOUBLE_EQ(l.y1, (255 - 4 * i) * 8.0);
    EXPECT_DOUBLE_EQ(l.y2, (255 - 4 * (i + 1)) * 8.0);
  }
  // Wave 61 sits at 60 columns, inside the editor's right edge.
  EXPECT_DOUBLE_EQ(lines.back().x2, 7380);
}

// The lines come in pairs, a centre line and then a trace segment, so drawing them in order puts
// the trace on top. A segment is 3780 / 63 = 60 wide and a level 2590 / 259 = 10 high. The middle
// sample 128 lies at 1270, slightly above the centre line at 1295.
TEST(WaveDisplayLines, CentreLineBeforeEveryGreenSegment) {
  Samples s{};
  s.fill(128);
  s[0] = 255;
  s[63] = 0;
  const DisplayGeometry display{0, 3780, 2590};
  const auto lines = WaveDisplayLines(s, display);
  ASSERT_EQ(lines.size(), 126u);
  for (int j = 1; j <= 63; ++j) {
    const Line& centre = lines[2 * (j - 1)];
    const Line& trace = lines[2 * (j - 1) + 1];
    EXPECT_EQ(centre, (Line{0, 1295, 3780, 1295, kBlue})) << j;
    EXPECT_EQ(trace.colour, kGreen);
    EXPECT_DOUBLE_EQ(trace.x1, (j - 1) * 60.0);
    EXPECT_DOUBLE_EQ(trace.x2, j * 60.0);
  }
  EXPECT_DOUBLE_EQ(lines[1].y1, 0);             // 255 on the top edge
  EXPECT_DOUBLE_EQ(lines[1].y2, 127 * 10.0);    // 128 at 127/259 of the height
  EXPECT_DOUBLE_EQ(lines[125].y2, 255 * 10.0);  // 0 is 4/259 above the bottom
}

// Only the start follows the left of the scale; the right end stays at the width, 3780, and is not
// shifted by -40.
TEST(WaveDisplayLines, CentreLineStartsAtTheScaleLeft) {
  Samples s{};
  const auto lines = WaveDisplayLines(s, {-40, 3780, 2590});
  EXPECT_DOUBLE_EQ(lines[0].x1, -40);
  EXPECT_DOUBLE_EQ(lines[0].x2, 3780);
}

TEST(WaveDisplayLines, RejectsNonFiniteGeometry) {
  EXPECT_THROW(WaveDisplayLines(Samples{}, {0, kNaN, 100}), std::invalid_argument);
}

}  // namespace
}  // namespace ostrane
