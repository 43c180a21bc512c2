// The view of the table Velmora writes, under its window: it follows the
// waves the user loads and changes.
#include <gtest/gtest.h>

#include "velmora_fixture.h"

namespace velmora_test {
namespace {

using Cycle = std::array<float, 128>;

Cycle Played(const wavloader::WaveArray& s) {
  Cycle c{};
  for (std::size_t n = 0; n < 64; ++n) {
    c[n] = static_cast<float>(s[n] - 128) / 128;
    c[64 + n] = static_cast<float>(128 - s[63 - n]) / 128;
  }
  return c;
}

TEST(MorphView, ShowsTheLoadedWavesAndTheirBlendAtEveryPosition) {
  Velmora v;
  winparts::CycleWaterfall* waterfall = v.w().morphView()->waterfall();
  ASSERT_EQ(waterfall->cycles().size(), 64u);
  v.AddFile("start.wav", WavOfSamples(Ramp(20, 3)));
  v.AddFile("end.wav", WavOfSamples(Flat(200)));
  ASSERT_TRUE(v.ClickFile(Side::Start, "start.wav"));
  ASSERT_TRUE(v.ClickFile(Side::End, "end.wav"));
  const Cycle a = Played(Ramp(20, 3)), b = Played(Flat(200));
  const auto& cycles = waterfall->cycles();
  EXPECT_EQ(cycles[0], a);
  EXPECT_EQ(cycles[60], b);
  EXPECT_EQ(cycles[63], b);
  for (std::size_t k = 0; k < 128; ++k) EXPECT_NEAR(cycles[20][k], (2 * a[k] + b[k]) / 3, 1e-6);
  // "Inv" turns the start wave over, and the view with it.
  v.Click(v.w().side(Side::Start).invert());
  EXPECT_EQ(waterfall->cycles()[0], Played(v.state(Side::Start).waves.wave));
  EXPECT_NE(waterfall->cycles()[0], a);
}

TEST(MorphView, LiesOutsideTheDesignedArea) {
  Velmora v;
  EXPECT_EQ(v.w().centralWidget()->size(), QSize(530, 483));
  EXPECT_FALSE(v.w().centralWidget()->geometry().intersects(v.w().morphView()->geometry()));
  EXPECT_TRUE(v.w().morphView()->isVisible());
}

}  // namespace
}  // namespace velmora_test
