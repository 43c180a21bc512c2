#include "winparts/core/scroll_range.h"

#include <gtest/gtest.h>

namespace winparts {
namespace {

TEST(ScrollRange, AscendingRangeMapsUnchanged) {
  const ScrollRange range(246, 306, 250);
  EXPECT_FALSE(range.reversed());
  EXPECT_EQ(range.ToolkitMinimum(), 246);
  EXPECT_EQ(range.ToolkitMaximum(), 306);
  EXPECT_EQ(range.ToolkitValue(), 250);
  EXPECT_EQ(range.FromToolkit(300), 300);
}

TEST(ScrollRange, ReversedRangeKeepsItsMinimumAtTheTop) {
  // A vertical bar from 15 down to 0: the toolkit's top end is its minimum.
  const ScrollRange range(15, 0, 3);
  EXPECT_TRUE(range.reversed());
  EXPECT_EQ(range.ToolkitMinimum(), -15);
  EXPECT_EQ(range.ToolkitMaximum(), 0);
  EXPECT_EQ(range.ToolkitValue(), -3);
  EXPECT_EQ(range.FromToolkit(-15), 15);  // top
  EXPECT_EQ(range.FromToolkit(0), 0);     // bottom
  // A step towards the toolkit's maximum moves towards the design's maximum.
  EXPECT_EQ(range.FromToolkit(range.ToolkitValue() + 1), 2);
}

TEST(ScrollRange, ConstructionClampsTheValue) {
  EXPECT_EQ(ScrollRange(0, 7, 9).value(), 7);
  EXPECT_EQ(ScrollRange(127, 0, -1).value(), 0);
}

TEST(ScrollRange, SettersReportWhetherTheValueChanged) {
  ScrollRange range(246, 306, 246);
  EXPECT_FALSE(range.SetValue(246));
  EXPECT_FALSE(range.SetMinimum(246));
  EXPECT_TRUE(range.SetValue(300));
  EXPECT_TRUE(range.SetMaximum(290));
  EXPECT_EQ(range.value(), 290);
  EXPECT_FALSE(range.SetValue(1000)) << "clamped to the maximum it already holds";
  EXPECT_EQ(range.value(), 290);
}

TEST(ScrollRange, ModelSwitchThroughAReversedMomentEndsInTheNewRange) {
  // Microwave to Microwave II, one setter at a time: after the minimum the
  // range runs backwards for a moment.
  ScrollRange range(246, 306, 247);
  EXPECT_TRUE(range.SetMinimum(1000));
  EXPECT_TRUE(range.reversed());
  EXPECT_EQ(range.value(), 306);
  EXPECT_TRUE(range.SetMaximum(1249));
  EXPECT_FALSE(range.reversed());
  EXPECT_EQ(range.value(), 1000);
  EXPECT_TRUE(range.SetValue(1001));
  // And back.
  EXPECT_FALSE(range.SetMinimum(246));
  EXPECT_TRUE(range.SetMaximum(306));
  EXPECT_EQ(range.value(), 306);
  EXPECT_TRUE(range.SetValue(247));
}

}  // namespace
}  // namespace winparts
