/*
 * Checks how a harmonic wave is built from amplitudes and then joined to a wave from a file. The
 * amplitudes are summed as sines into a running value, each sum is cut or folded and moved to a
 * centre of 128, and the result is added to the file wave or replaces it. The tests cover the
 * whole path as well as the summing, limiting and mixing steps on their own. Values above 255 may
 * leave the limiting step when folding is on, and only the mix clips them.
 */
#include "wavloader/core/harmonics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace wavloader {
namespace {

// Harmonics count from 1 and array slots from 0, so harmonic must be at least 1.
Amplitudes Only(int harmonic, int amplitude) {
  Amplitudes a{};
  a[harmonic - 1] = amplitude;
  return a;
}

TEST(HarmonicWave, SingleFundamentalIsAHalfSineAroundTheCentre) {
  const WaveArray wave = HarmonicWave(Only(1, 100), false);
  for (int i = 1; i <= 64; ++i) {
    // The angle runs from 0 to pi over 63 steps, so harmonic 1 covers half a period and never dips
    // below the centre. Its peak rounds to 100, which gives 228.
    const double expected = std::nearbyint(100 * std::sin(3.141593 * (i - 1) / 63)) + 128;
    EXPECT_EQ(wave[i - 1], expected) << "sample " << i;
  }
  EXPECT_EQ(*std::max_element(wave.begin(), wave.end()), 228);
}

TEST(HarmonicWave, FullSecondHarmonicIsCutAtBothLimits) {
  const WaveArray wave = HarmonicWave(Only(2, 255), false);
  int cutHigh = 0, cutLow = 0;
  for (int i = 1; i <= 64; ++i) {
    const auto v =
        static_cast<long>(std::nearbyint(255 * std::sin(3.141593 * (2.0 * (i - 1) / 63))));
    const int expected = v > 127 ? 255 : v < -128 ? 0 : static_cast<int>(v) + 128;
    EXPECT_EQ(wave[i - 1], expected) << "sample " << i;
    cutHigh += v > 127;
    cutLow += v < -128;
  }
  // Without these counts the loop would still pass if no sample ever reached a limit.
  EXPECT_GT(cutHigh, 0);
  EXPECT_GT(cutLow, 0);
}

TEST(HarmonicWave, RunningValueIsRoundedAfterEveryHarmonic) {
  // At sample 2, harmonic 1 at 8 adds 0.399 and harmonic 2 at 4 adds 0.398:
  // each rounds away, though together they would round to 1.
  const Amplitudes a = [] {
    Amplitudes x{};
    x[0] = 8;
    x[1] = 4;
    return x;
  }();
  const double together = 8 * std::sin(3.141593 / 63) + 4 * std::sin(3.141593 * 2 / 63);
  ASSERT_EQ(std::nearbyint(together), 1);
  // The sum is read before the offset of 128 is added, so two contributions rounded away leave 0.
  EXPECT_EQ(SumHarmonics(a)[1], 0);
}

TEST(HarmonicWave, FirstAndLastSampleAreAlwaysTheCentre) {
  Amplitudes full{};
  full.fill(255);
  Amplitudes mixed{};
  // Spreads differing amplitudes over all harmonics within 0 to 255; h = 7 gives 259, which wraps
  // to 3.
  for (int h = 0; h < kHarmonics; ++h) mixed[h] = (h * 37) % 256;
  for (const Amplitudes& a : {full, mixed, Only(62, 255)}) {
    for (bool overflow : {false, true}) {
      const WaveArray wave = HarmonicWave(a, overflow);
      EXPECT_EQ(wave[0], 128);
      EXPECT_EQ(wave[63], 128);
    }
  }
}

TEST(HarmonicWave, AllZeroIsTheCentreEverywhere) {
  for (bool overflow : {false, true}) {
    const WaveArray wave = HarmonicWave(Amplitudes{}, overflow);
    EXPECT_TRUE(std::all_of(wave.begin(), wave.end(), [](int v) { return v == 128; }));
  }
}

struct LimitCase {
  int summed;
  bool overflow;
  int stored;
};

class Limit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Limit, CutsOrFoldsThenOffsets) {
  EXPECT_EQ(LimitAndOffset(GetParam().summed, GetParam().overflow), GetParam().stored);
}

// Folding starts only above 127, so 127 stores 255 while 128 drops to 9. Values below -128 are cut
// to 0 even with overflow on, as -15810 shows. Halves go to the even neighbour before 128 is
// added: 2072 gives 2.5, then 2, then 130.
INSTANTIATE_TEST_SUITE_P(Values, Limit,
                         ::testing::Values(LimitCase{0, false, 128}, LimitCase{127, false, 255},
                                           LimitCase{128, false, 255}, LimitCase{4000, false, 255},
                                           LimitCase{-128, false, 0}, LimitCase{-129, false, 0},
                                           LimitCase{-15810, true, 0}, LimitCase{127, true, 255},
                                           // Folding: round(v / 16 - 127).
                                           LimitCase{128, true, 9},     // -119
                                           LimitCase{2032, true, 128},  // 0
                                           LimitCase{4064, true, 255},  // 127
                                           LimitCase{2072, true, 130},  // 2.5 -> 2
                                           LimitCase{152, true, 10},    // -117.5 -> -118
                                           LimitCase{5000, true,
                                                     314},  // 185.5 -> 186, stays above 255
                                           LimitCase{15810, true, 989}));

TEST(Mix, AddsToTheFileWaveLessTheOffsetAndClips) {
  WaveArray harmonic{}, file{};
  harmonic.fill(128);
  file.fill(0);
  harmonic[0] = 300;  // folded values may pass 255
  file[0] = 10;
  harmonic[1] = 200;
  file[1] = 100;  // 172
  harmonic[2] = 200;
  file[2] = 250;  // clipped to 255
  harmonic[3] = 20;
  file[3] = 50;  // clipped to 0
  file[4] = 77;  // centre: the file wave itself
  const WaveArray mixed = MixHarmonicWave(harmonic, file, false);
  // The harmonic value enters the sum unclipped: 300 - 128 + 10 is 182, whereas clipping it to 255
  // first would give 137.
  EXPECT_EQ(mixed[0], 182);
  EXPECT_EQ(mixed[1], 172);
  EXPECT_EQ(mixed[2], 255);
  EXPECT_EQ(mixed[3], 0);
  EXPECT_EQ(mixed[4], 77);
  EXPECT_EQ(mixed[5], 0);  // zero file wave and centre harmonic
}

TEST(Mix, ExclusiveTakesTheHarmonicWaveClipped) {
  WaveArray harmonic{}, file{};
  file.fill(99);
  harmonic[0] = 300;
  harmonic[1] = 42;
  // In exclusive mode the file's 99 plays no part and no offset is taken off, so 42 stays 42.
  const WaveArray mixed = MixHarmonicWave(harmonic, file, true);
  EXPECT_EQ(mixed[0], 255);
  EXPECT_EQ(mixed[1], 42);
  EXPECT_EQ(mixed[2], 0);  // never-built harmonic wave: a flat line of 0
}

}  // namespace
}  // namespace wavloader
