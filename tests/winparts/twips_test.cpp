#include "winparts/core/twips.h"

#include <gtest/gtest.h>

namespace winparts {
namespace {

TEST(Twips, FifteenTwipsToAPixelRoundedToNearest) {
  struct Case {
    int twips, pixels;
  };
  for (const Case& c :
       {Case{0, 0}, Case{15, 1}, Case{7950, 530}, Case{7245, 483}, Case{135, 9}, Case{2655, 177},
        Case{7, 0}, Case{8, 1}, Case{-15, -1}, Case{-22, -1}, Case{-23, -2}}) {
    EXPECT_EQ(TwipsToPixels(c.twips), c.pixels) << c.twips;
  }
}

TEST(Twips, CentringDropsTheRemainderOfTheHalving) {
  EXPECT_EQ(CenteredOffset(12000, 7950), 2025);
  EXPECT_EQ(CenteredOffset(101, 50), 25);
  // A window larger than the screen: the quotient is cut towards zero.
  EXPECT_EQ(CenteredOffset(50, 101), -25);
}

}  // namespace
}  // namespace winparts
