#include "designer/core/synthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "winparts/core/rounding.h"

namespace ostrane {
namespace {

using winparts::RoundHalfEven;

void SetLevel(LevelTable& t, int h, int w, int v) {
  t.row(h)[w - 1] = static_cast<std::int16_t>(v);
}

TEST(SynthesiseWave, SilentDesignIsTheZeroLineEverywhere) {
  const LevelTable silent;
  for (int w = 1; w <= kWaves; ++w) {
    const Samples s = SynthesiseWave(silent, w);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](int v) { return v == 128; })) << "wave " << w;
  }
}

TEST(SynthesiseWave, FullFundamentalIsAHalfSineOfAmplitude127Point5) {
  LevelTable t;
  SetLevel(t, 1, 5, 255);
  const Samples s = SynthesiseWave(t, 5);
  for (int k = 1; k <= kSamples; ++k) {
    const double expected = 128 + RoundHalfEven(127.5 * std::sin(3.141593 * (k - 1) / 63));
    EXPECT_EQ(s[k - 1], expected) << "sample " << k;
  }
  EXPECT_EQ(s[0], 128);
  EXPECT_EQ(s[63], 128);
  EXPECT_EQ(*std::max_element(s.begin(), s.end()), 255);
  // Only wave 5 carries the level.
  EXPECT_EQ(SynthesiseWave(t, 4), SynthesiseWave(LevelTable{}, 4));
  EXPECT_EQ(SynthesiseWave(t, 6), SynthesiseWave(LevelTable{}, 6));
}

TEST(SynthesiseWave, FirstAndThirdHarmonicClipOnBothLobesAndCancelInTheMiddle) {
  LevelTable t;
  SetLevel(t, 1, 9, 255);
  SetLevel(t, 3, 9, 255);
  const Samples s = SynthesiseWave(t, 9);
  for (int k = 1; k <= kSamples; ++k) {
    const bool clipped = (k >= 7 && k <= 20) || (k >= 45 && k <= 58);
    if (clipped) {
      EXPECT_EQ(s[k - 1], 255) << "sample " << k;
    } else {
      EXPECT_LT(s[k - 1], 255) << "sample " << k;
    }
  }
  EXPECT_EQ(s[31], 128);
  EXPECT_EQ(s[32], 128);
}

TEST(SynthesiseWave, SumsBeyondBothLimitsAreCut) {
  // Harmonics 2 and 10 agree a quarter of the way in (both +1) and three
  // quarters of the way in (both -1): twice 127.5 either way.
  LevelTable t;
  SetLevel(t, 2, 2, 255);
  SetLevel(t, 10, 2, 255);
  const Samples s = SynthesiseWave(t, 2);
  EXPECT_EQ(s[16], 255);
  EXPECT_EQ(s[47], 0);
}

TEST(SynthesiseWave, RoundsAfterEveryHarmonic) {
  // Level 1 gives each sine an amplitude of 0.5: every single term rounds to
  // 0 (a half goes to even), so the sum stays 0 although the unrounded terms
  // add up to several units.
  LevelTable t;
  for (int h = 1; h <= kHarmonics; ++h) SetLevel(t, h, 3, 1);
  const Samples s = SynthesiseWave(t, 3);
  EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](int v) { return v == 128; }));
}

// Samples where the quotient h * (k - 1) / 63 taken in double precision
// would give a result one off: the quotient is single precision.
struct QuotientCase {
  int h, level, k;
};

class SingleHarmonicTest : public ::testing::TestWithParam<QuotientCase> {};

TEST_P(SingleHarmonicTest, UsesASinglePrecisionQuotient) {
  const auto [h, level, k] = GetParam();
  LevelTable t;
  SetLevel(t, h, 30, level);
  const float q = static_cast<float>(h * (k - 1)) / 63.0f;
  const double half = level / 2.0;
  const double expected = 128 + RoundHalfEven(std::sin(q * 3.141593) * half);
  const double with_double_quotient =
      128 + RoundHalfEven(std::sin(h * (k - 1) / 63.0 * 3.141593) * half);
  ASSERT_NE(expected, with_double_quotient) << "case does not tell the two apart";
  EXPECT_EQ(SynthesiseWave(t, 30)[k - 1], expected);
}

INSTANTIATE_TEST_SUITE_P(Samples, SingleHarmonicTest,
                         ::testing::Values(QuotientCase{3, 242, 46}, QuotientCase{6, 229, 62},
                                           QuotientCase{11, 231, 18}, QuotientCase{16, 77, 44}));

TEST(SynthesiseWave, ArgumentOutsideTheDesignIsRejectedByName) {
  const LevelTable t;
  for (int w : {0, 62, -3}) {
    try {
      SynthesiseWave(t, w);
      ADD_FAILURE() << "wave " << w << " accepted";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("wave " + std::to_string(w)), std::string::npos)
          << e.what();
    }
  }
}

// Random designs of every density, from a few harmonics to all 62 at
// random levels, and levels at the extremes, where the sums clip.
class SynthesiseTableTest : public ::testing::TestWithParam<int> {};

TEST_P(SynthesiseTableTest, EveryWaveHasTheBytesOfTheOneWaveSynthesis) {
  const int density = GetParam();  // percent of levels that are not 0
  std::mt19937 rng(static_cast<std::uint32_t>(1000 + density));
  for (int design = 0; design < 6; ++design) {
    LevelTable t;
    std::uniform_int_distribution<int> percent(0, 99), level(0, kMaxLevel), extreme(0, 1);
    for (int h = 1; h <= kHarmonics; ++h) {
      for (int w = 1; w <= kWaves; ++w) {
        if (percent(rng) >= density) continue;
        SetLevel(t, h, w, design % 2 == 0 ? level(rng) : extreme(rng) * kMaxLevel);
      }
    }
    const DesignedWaves table = SynthesiseTable(t);
    for (int w = 1; w <= kWaves; ++w) {
      ASSERT_EQ(table[static_cast<std::size_t>(w - 1)], SynthesiseWave(t, w))
          << "density " << density << ", design " << design << ", wave " << w;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Densities, SynthesiseTableTest, ::testing::Values(0, 3, 20, 60, 100));

TEST(SinePreview, FundamentalStartsAndEndsAt127AndPeaksAt254) {
  const Samples p = SinePreview(1);
  EXPECT_EQ(p[0], 127);
  EXPECT_EQ(p[63], 127);
  EXPECT_EQ(*std::max_element(p.begin(), p.end()), 254);
  EXPECT_GE(*std::min_element(p.begin(), p.end()), 127);
}

// Harmonic h runs through h half periods: its samples (leaving out those on
// the zero line 127) change side h - 1 times.
class SinePreviewHalfPeriods : public ::testing::TestWithParam<int> {};

TEST_P(SinePreviewHalfPeriods, ChangesSideOnceBetweenHalfPeriods) {
  const int h = GetParam();
  const Samples p = SinePreview(h);
  int changes = 0;
  int side = 0;
  for (int v : p) {
    if (v == 127) continue;
    const int now = v > 127 ? 1 : -1;
    if (side != 0 && now != side) ++changes;
    side = now;
  }
  EXPECT_EQ(changes, h - 1);
  EXPECT_EQ(p[0], 127);
  EXPECT_EQ(p[63], 127);
  EXPECT_LE(*std::max_element(p.begin(), p.end()), 254);
}

INSTANTIATE_TEST_SUITE_P(Harmonics, SinePreviewHalfPeriods,
                         ::testing::Values(1, 2, 3, 7, 10, 31, 32, 61, 62));

TEST(SinePreview, Harmonic62AlternatesSidesOnEveryInnerSample) {
  const Samples p = SinePreview(62);
  for (int k = 2; k <= 63; ++k) {
    EXPECT_NE(p[k - 1], 127) << "sample " << k;
    EXPECT_NE(p[k - 1] > 127, p[k - 2] > 127) << "sample " << k;
  }
}

TEST(SinePreview, HarmonicOutsideRangeIsRejected) {
  EXPECT_THROW(SinePreview(0), std::out_of_range);
  EXPECT_THROW(SinePreview(63), std::out_of_range);
}

}  // namespace
}  // namespace ostrane
