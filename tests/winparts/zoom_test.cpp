#include "winparts/core/zoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace winparts {
namespace {

Zoom At(int percent) {
  const std::optional<Zoom> zoom = Zoom::FromPercent(percent);
  EXPECT_TRUE(zoom.has_value()) << percent;
  return zoom.value_or(Zoom());
}

TEST(Zoom, OnlyTheFourStepsExist) {
  for (const int p : {100, 125, 150, 200}) EXPECT_EQ(At(p).percent(), p);
  for (const int p : {0, -100, 99, 110, 175, 250, 300}) {
    EXPECT_FALSE(Zoom::FromPercent(p).has_value()) << p;
  }
  EXPECT_EQ(Zoom().percent(), 100);
}

TEST(Zoom, StepsUpAndDownAndStopsAtTheEnds) {
  EXPECT_EQ(At(100).Larger(), At(125));
  EXPECT_EQ(At(125).Larger(), At(150));
  EXPECT_EQ(At(150).Larger(), At(200));
  EXPECT_EQ(At(200).Larger(), At(200));
  EXPECT_EQ(At(200).Smaller(), At(150));
  EXPECT_EQ(At(125).Smaller(), At(100));
  EXPECT_EQ(At(100).Smaller(), At(100));
}

TEST(Zoom, TwipsBecomePixelsAtEveryStep) {
  struct Case {
    int percent, twips, pixels;
  };
  for (const Case& c : {
           Case{125, 135, 11},     // 11.25
           Case{125, 7455, 621},   // 621.25
           Case{150, 135, 14},     // 13.5 rounds up
           Case{150, 7455, 746},   // 745.5 rounds up
           Case{200, 135, 18},     //
           Case{200, 9645, 1286},  //
           Case{200, 7, 1},        // 0.93
           Case{200, 3, 0},        // 0.4
           Case{150, -135, -14},   // halves away from zero on both sides
           Case{125, -6, -1},      // -0.5
       }) {
    EXPECT_EQ(At(c.percent).Pixels(c.twips), c.pixels) << c.percent << " % of " << c.twips;
  }
}

TEST(Zoom, AtOneHundredPercentPixelsAreTheDesignedOnes) {
  for (int twips = -400; twips <= 12000; ++twips) {
    ASSERT_EQ(Zoom().Pixels(twips), TwipsToPixels(twips)) << twips;
  }
}

TEST(Zoom, APixelOfTheZoomedWindowMapsBackToTheSameDesignPosition) {
  // Every position the zoom puts a design pixel at reads back as that pixel,
  // not one a rounding step away.
  for (const int p : Zoom::kSteps) {
    const Zoom z = At(p);
    for (int design = 0; design <= 1000; ++design) {
      ASSERT_EQ(z.Unscaled(z.Scaled(static_cast<double>(design))), design) << p << " % " << design;
    }
  }
  EXPECT_EQ(At(200).Unscaled(31), 15.5);
  EXPECT_EQ(At(125).Unscaled(10), 8);
}

TEST(Zoom, LineWidthsGrowButNeverVanish) {
  EXPECT_EQ(At(100).LineWidth(1), 1);
  EXPECT_EQ(At(125).LineWidth(1), 1);
  EXPECT_EQ(At(150).LineWidth(1), 2);
  EXPECT_EQ(At(200).LineWidth(2), 4);
  EXPECT_EQ(At(125).LineWidth(0), 1);
}

TEST(Zoom, TheLargestStepThatFitsIsTaken) {
  // A window of 600 x 400 at 100 % with a 40-pixel menu that does not grow.
  const auto extent = [](Zoom z) { return WindowExtent{z.Scaled(600), z.Scaled(400) + 40}; };
  struct Case {
    int wanted, width, height, shown;
  };
  for (const Case& c : {
           Case{200, 1920, 1080, 200},  // 1200 x 840
           Case{200, 1199, 1080, 150},  // one pixel too narrow for 200 %
           Case{200, 1200, 839, 150},   // one pixel too low
           Case{200, 1000, 800, 150},   // 900 x 640
           Case{150, 899, 800, 125},    //
           Case{125, 1920, 1080, 125},  // never above the wish
           Case{200, 640, 480, 100},    // 750 x 540 at 125 % is too large
           Case{200, 300, 200, 100},    // not even 100 % fits: it stays the smallest
       }) {
    EXPECT_EQ(LargestFittingZoom(At(c.wanted), {c.width, c.height}, extent).percent(), c.shown)
        << c.wanted << " % on " << c.width << " x " << c.height;
  }
}

TEST(Zoom, OnlyTheStepsNotAboveTheWishAreTried) {
  std::vector<int> tried;
  const auto extent = [&](Zoom z) {
    tried.push_back(z.percent());
    return WindowExtent{100000, 100000};
  };
  EXPECT_EQ(LargestFittingZoom(At(150), {1000, 1000}, extent), Zoom());
  EXPECT_EQ(tried, (std::vector<int>{150, 125}));
}

TEST(Zoom, TheNoteSaysWhatWasWantedAndWhatIsShown) {
  EXPECT_EQ(ZoomLimitNote(At(200), At(150)), "Zoom 200 % does not fit this screen; shown at 150 %");
  EXPECT_EQ(ZoomLimitNote(At(125), At(125)), "");
}

}  // namespace
}  // namespace winparts
