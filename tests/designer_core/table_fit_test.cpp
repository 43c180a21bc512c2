// Fitting designer levels to existing waves: designs come back as the same
// waves, clipped and impossible waves as the nearest design with its error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "designer/core/synthesis.h"
#include "designer/core/table_fit.h"
#include "winparts/core/harmonic_sum.h"

namespace {

using ostrane::Samples;
using ostrane::WaveLevels;

Samples Synthesise(const WaveLevels& levels) {
  ostrane::LevelTable table;
  for (int h = 1; h <= ostrane::kHarmonics; ++h) {
    table.row(h)[0] = static_cast<std::int16_t>(levels[static_cast<std::size_t>(h - 1)]);
  }
  return ostrane::SynthesiseWave(table, 1);
}

int LargestError(const Samples& a, const Samples& b) {
  int largest = 0;
  for (std::size_t k = 0; k < a.size(); ++k) largest = std::max(largest, std::abs(a[k] - b[k]));
  return largest;
}

// A design as one draws it: a few harmonics, their levels adding up to at
// most 254, so that no sample can clip.
WaveLevels RandomDesign(std::mt19937& rng) {
  WaveLevels levels{};
  const int count = 1 + static_cast<int>(rng() % 6);
  int room = 254;
  for (int i = 0; i < count && room > 0; ++i) {
    const int level = static_cast<int>(rng() % static_cast<unsigned>(std::min(room, 255) + 1));
    levels[rng() % levels.size()] = level;
    room -= level;
  }
  return levels;
}

TEST(TableFit, RandomDesignsComeBackAsTheSameWaves) {
  std::mt19937 rng(20261216);
  int same_levels = 0;
  constexpr int kDesigns = 120;
  for (int i = 0; i < kDesigns; ++i) {
    const WaveLevels design = RandomDesign(rng);
    const Samples wave = Synthesise(design);
    const ostrane::WaveFit fit = ostrane::FitWave(wave);
    ASSERT_EQ(fit.largest_error, 0) << "design " << i;
    EXPECT_EQ(fit.synthesised, wave) << "design " << i;
    EXPECT_EQ(Synthesise(fit.levels), wave) << "design " << i;
    // Where a level differs, the synthesis cannot tell the two apart (a
    // level of 1 adds less than half a step to every sample and is rounded
    // away; neighbouring levels often round to the same samples): the wave,
    // checked above, is what comes back exactly.
    for (std::size_t h = 0; h < design.size(); ++h) {
      EXPECT_LE(std::abs(fit.levels[h] - design[h]), 1) << "design " << i << " harmonic " << h + 1;
    }
    same_levels += fit.levels == design ? 1 : 0;
  }
  // Many designs come back with every level as it was.
  EXPECT_GT(same_levels, kDesigns / 4);
}

TEST(TableFit, AClippedDesignIsFittedWithItsErrorShown) {
  WaveLevels design{};
  design[0] = 255;
  design[2] = 255;  // harmonics 1 and 3 at full level clip in two places
  const Samples wave = Synthesise(design);
  const ostrane::WaveFit fit = ostrane::FitWave(wave);
  EXPECT_EQ(fit.synthesised, Synthesise(fit.levels));
  EXPECT_EQ(fit.largest_error, LargestError(fit.synthesised, wave));
  // Where the sum was cut at the limit, the wave no longer tells how far it
  // went, so another design may fit nearly as well: close, not exact.
  EXPECT_LE(fit.largest_error, 10);
}

TEST(TableFit, NegativeHarmonicsGiveTheNearestDesign) {
  // Harmonic 2 positive, harmonic 1 negative: the designer has no negative
  // levels, so harmonic 1 stays at 0 and the rest still fits.
  Samples wave{};
  for (int k = 1; k <= 64; ++k) {
    const double x = 60 * std::sin(winparts::HarmonicAngle(2, k, winparts::AngleQuotient::Single)) -
                     40 * std::sin(winparts::HarmonicAngle(1, k, winparts::AngleQuotient::Single));
    wave[static_cast<std::size_t>(k - 1)] = static_cast<std::uint8_t>(128 + std::lround(x));
  }
  const ostrane::WaveFit fit = ostrane::FitWave(wave);
  EXPECT_EQ(fit.levels[0], 0);
  EXPECT_NEAR(fit.levels[1], 120, 2);
  for (int level : fit.levels) {
    EXPECT_GE(level, 0);
    EXPECT_LE(level, 255);
  }
  EXPECT_EQ(fit.largest_error, LargestError(fit.synthesised, wave));
  // The missing harmonic is what remains: about its amplitude (40), and
  // a little more where the fit spreads the error over the samples.
  EXPECT_GE(fit.largest_error, 30);
  EXPECT_LE(fit.largest_error, 45);
  // Nothing the designer can make is closer than the fit, in the sum of
  // squares, among the single-level changes around it.
  auto squares = [&](const Samples& made) {
    long long s = 0;
    for (std::size_t k = 0; k < made.size(); ++k) s += (made[k] - wave[k]) * (made[k] - wave[k]);
    return s;
  };
  const long long best = squares(fit.synthesised);
  for (std::size_t h = 0; h < fit.levels.size(); ++h) {
    for (int step : {-1, 1}) {
      WaveLevels other = fit.levels;
      other[h] = std::clamp(other[h] + step, 0, 255);
      EXPECT_GE(squares(Synthesise(other)), best) << "harmonic " << h + 1;
    }
  }
}

TEST(TableFit, LeastSquaresLevelsStayInRange) {
  Samples wave{};
  wave.fill(255);  // far beyond what any design makes
  for (double level : ostrane::LeastSquaresLevels(wave)) {
    EXPECT_GE(level, 0.0);
    EXPECT_LE(level, 255.0);
  }
  const ostrane::WaveFit fit = ostrane::FitWave(wave);
  EXPECT_EQ(fit.largest_error, LargestError(fit.synthesised, wave));
  EXPECT_GT(fit.largest_error, 100);  // samples 1 and 64 are always 128
}

}  // namespace
