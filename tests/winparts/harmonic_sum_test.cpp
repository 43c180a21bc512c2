#include "winparts/core/harmonic_sum.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <utility>

namespace winparts {
namespace {

using Amplitudes = std::array<double, kSummedHarmonics>;

Amplitudes With(std::initializer_list<std::pair<int, double>> harmonics) {
  Amplitudes a{};
  for (const auto& [h, amplitude] : harmonics) a[static_cast<std::size_t>(h - 1)] = amplitude;
  return a;
}

Amplitudes Mixed(double scale) {
  Amplitudes a{};
  for (int h = 1; h <= kSummedHarmonics; ++h) {
    a[static_cast<std::size_t>(h - 1)] = ((h * 37) % 256) * scale;
  }
  return a;
}

struct SumCase {
  const char* name;
  Amplitudes amplitudes;
  AngleQuotient quotient;
  int sample;  // 0..63
  int sum;
};

class HarmonicSum : public ::testing::TestWithParam<SumCase> {};

TEST_P(HarmonicSum, MatchesTheIndependentlyComputedSum) {
  const SumCase& c = GetParam();
  EXPECT_EQ(SumHarmonics(c.amplitudes, c.quotient)[static_cast<std::size_t>(c.sample)], c.sum);
}

// Expected sums computed separately in Python (IEEE doubles, the single
// precision quotient through struct's 'f' format, its own half-to-even
// rounding). The first four rows are sums that lie within 1e-4 of a half:
// there the two quotients round apart, so a kernel with the wrong precision
// for a program fails them.
INSTANTIATE_TEST_SUITE_P(
    Cases, HarmonicSum,
    ::testing::Values(
        SumCase{"ThirdAt121DoubleRoundsUp", With({{3, 121}}), AngleQuotient::Double, 45, 53},
        SumCase{"ThirdAt121SingleRoundsDown", With({{3, 121}}), AngleQuotient::Single, 45, 52},
        SumCase{"EleventhAtHalfLevelDouble", With({{11, 115.5}}), AngleQuotient::Double, 17, 11},
        SumCase{"EleventhAtHalfLevelSingle", With({{11, 115.5}}), AngleQuotient::Single, 17, 12},
        SumCase{"RoundedAfterEveryHarmonic", With({{1, 8}, {2, 4}}), AngleQuotient::Double, 1, 0},
        SumCase{"MixedDoubleSecondSample", Mixed(1), AngleQuotient::Double, 1, 4950},
        SumCase{"MixedDoubleNineteenth", Mixed(1), AngleQuotient::Double, 18, -2419},
        SumCase{"MixedSingleHalvedSecond", Mixed(0.5), AngleQuotient::Single, 1, 2474},
        SumCase{"MixedSingleHalvedThirtySeventh", Mixed(0.5), AngleQuotient::Single, 36, -467},
        SumCase{"LastSampleIsZero", Mixed(1), AngleQuotient::Single, 63, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HarmonicAngle, QuotientPrecisionIsTheOnlyDifference) {
  // 3 * 45 / 63 is not exact in either precision; the two angles differ.
  EXPECT_NE(HarmonicAngle(3, 46, AngleQuotient::Double),
            HarmonicAngle(3, 46, AngleQuotient::Single));
  // A quotient exact in both (63 / 63) gives the same angle, kEditorPi.
  for (auto q : {AngleQuotient::Double, AngleQuotient::Single}) {
    EXPECT_EQ(HarmonicAngle(1, 64, q), kEditorPi);
    EXPECT_EQ(HarmonicAngle(62, 1, q), 0.0);
  }
}

}  // namespace
}  // namespace winparts
