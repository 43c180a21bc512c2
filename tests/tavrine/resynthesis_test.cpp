/*
 * Tests the analysis that turns sampled sound into a table of waves. ComputeWindowSpectra replaces
 * samples with magnitudes, BuildWaveSpectra condenses the windows into one spectrum per wave, and
 * Resynthesize finds each spectrum's fundamental and harmonics and adds them up into samples. The
 * tests take these stages from last to first, feeding each one hand-made input. Most spectra hold
 * a few set bins at a rate of 1024 Hz, and results are checked through the printed log and single
 * samples.
 */
#include "analysis/resynthesis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

#include "Corvex/fft.h"
#include "snd_fixture.h"
#include "temp_dir.h"

namespace resynth {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Collects what the analysis prints.
class Log {
 public:
  Log() : file_(open_memstream(&buf_, &len_)) {}
  ~Log() {
    // Closing may still update the buffer through `buf_`, so it must come before the free.
    std::fclose(file_);
    std::free(buf_);
  }
  std::FILE* file() { return file_; }
  std::string Text() {
    // open_memstream brings `buf_` and `len_` up to date only on a flush or close.
    std::fflush(file_);
    return std::string(buf_, len_);
  }

 private:
  char* buf_ = nullptr;
  std::size_t len_ = 0;
  // Declared after `buf_` and `len_` because members are initialised in this order: their
  // initialisers must run before open_memstream gets their addresses, or they could overwrite what
  // it stored.
  std::FILE* file_;
};

using Wave = std::vector<int>;

Wave WaveOf(const WaveTable& t, int i) {
  return Wave(t.begin() + i * kWaveSamples, t.begin() + (i + 1) * kWaveSamples);
}

// 127 is the zero line of a wave, whose samples swing 127 to either side, from 0 to 254.
Wave Flat() {
  return Wave(kWaveSamples, 127);
}

// Bins not named are zero. The index is not checked, so each key must lie from 0 to kBins - 1.
std::array<double, kBins> Spectrum(const std::map<int, double>& bins) {
  std::array<double, kBins> s{};
  for (const auto& [j, v] : bins) s[j] = v;
  return s;
}

Settings With(int wave_count, int verbose = 0) {
  Settings s;
  s.wave_count = wave_count;
  s.verbose = verbose;
  return s;
}

// --- Fundamental ------------------------------------------------------------

struct FundamentalCase {
  const char* name;
  std::map<int, double> bins;
  std::uint32_t rate;
  std::int32_t pitch;
  std::int32_t pitchgain;
};

void PrintTo(const FundamentalCase& c, std::ostream* os) {
  *os << c.name;
}

class Fundamentals : public ::testing::TestWithParam<FundamentalCase> {};

// Each bin is compared with the integer part of the best so far. After 100.7 the mark is 100, so a
// later 100.3 takes over although it is weaker, while 100.0 does not.
TEST_P(Fundamentals, StrongestBinAgainstTheTruncatedBest) {
  const Fundamental f = FindFundamental(Spectrum(GetParam().bins), GetParam().rate);
  EXPECT_EQ(f.pitch, GetParam().pitch);
  EXPECT_EQ(f.pitchgain, GetParam().pitchgain);
}

// The pitch is bin * rate / 1024, cut to whole hertz: bin 8 at 44100 Hz is 344.53, so 344. At the
// highest rate the product 511 * 0x7FFFFFFF is far beyond 32 bits, which this case covers.
const FundamentalCase kFundamentals[] = {
    {"later_bin_between_integer_part_and_value_takes_over", {{5, 100.7}, {9, 100.3}}, 1024, 9, 100},
    {"later_bin_equal_to_integer_part_does_not", {{5, 100.7}, {9, 100.0}}, 1024, 5, 100},
    {"stronger_later_bin", {{5, 100.7}, {9, 101.2}}, 1024, 9, 101},
    {"below_one_still_counts_against_zero", {{7, 0.5}, {9, 0.4}}, 1024, 9, 0},
    {"bin_zero_is_not_a_fundamental", {{0, 5000.0}, {3, 1.0}}, 1024, 3, 1},
    {"silence_has_none", {}, 1024, 0, 0},
    {"pitch_is_truncated_hertz", {{8, 8000.0}}, 44100, 344, 8000},
    {"rate_too_low_gives_pitch_zero", {{5, 300.0}}, 100, 0, 300},
    {"highest_rate", {{511, 1.0}}, 0x7FFFFFFF, 1071644671, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, Fundamentals, ::testing::ValuesIn(kFundamentals),
                         [](const auto& tested) { return std::string(tested.param.name); });

// --- Harmonics --------------------------------------------------------------

// At 1024 Hz bin j is j Hz, so with the fundamental at bin 20 bin j is
// harmonic j / 20.
TEST(Harmonics, AcceptedJustAboveAWholeNumberAndRejectedJustBelow) {
  WaveSpectra spectra{};
  // Bins 39 and 41 lie equally far from harmonic 2, at 1.95 and 2.05, yet only the one above it is
  // accepted. Bin 40 between them is zero, so each stands out as a peak.
  spectra[0] = Spectrum({{20, 1000.0}, {39, 400.0}, {41, 500.0}, {60, 300.0}, {61, 300.0}});
  WaveTable out;
  Log log;
  Resynthesize(spectra, 1024, With(1, 2), "", log.file(), out);
  // 60 and 61 are equal neighbours: neither stands out, so neither is a candidate.
  EXPECT_EQ(log.Text(),
            "harmonic 1.000 at 1000.000\n"
            "harmonic 1.950000 rejected\n"
            "harmonic 2.050 at 500.000\n");
}

TEST(Harmonics, RejectedOnesAreListedOnlyAtLevelTwo) {
  WaveSpectra spectra{};
  spectra[0] = Spectrum({{20, 1000.0}, {39, 400.0}});
  WaveTable out;
  Log log;
  Resynthesize(spectra, 1024, With(1, 1), "", log.file(), out);
  EXPECT_EQ(log.Text(), "harmonic 1.000 at 1000.000\n");
}

TEST(Harmonics, HighestHarmonicDependsOnTheCycleSetting) {
  WaveSpectra spectra{};
  // With the fundamental at bin 10, bins 320 and 330 are harmonics 32 and 33, one on each side of
  // the default limit of 32.
  spectra[0] = Spectrum({{10, 1000.0}, {320, 50.0}, {330, 40.0}});
  WaveTable out;
  Log full;
  Resynthesize(spectra, 1024, With(1, 2), "", full.file(), out);
  EXPECT_THAT(full.Text(), HasSubstr("harmonic 32.000 at 50.000\n"));
  // Level two also lists rejected harmonics, so the missing text shows that bin 330 is not even
  // considered.
  EXPECT_THAT(full.Text(), Not(HasSubstr("33.0")));

  Settings half = With(1, 2);
  half.periode = 1.0;
  half.maxharm = 64.0;
  Log positive;
  Resynthesize(spectra, 1024, half, "", positive.file(), out);
  EXPECT_THAT(positive.Text(), HasSubstr("harmonic 33.000 at 40.000\n"));
}

TEST(Harmonics, PitchZeroFindsNoneAndLeavesTheWaveSilent) {
  WaveSpectra spectra{};
  // The strongest bin, 5, gives 5 * 100 / 1024 = 0.49 Hz, which is cut to 0 and leaves nothing to
  // measure harmonics against.
  spectra[0] = Spectrum({{5, 300.0}, {9, 100.0}});
  WaveTable out;
  Log log;
  Resynthesize(spectra, 100, With(1, 2), "", log.file(), out);
  EXPECT_EQ(log.Text(), "");
  EXPECT_EQ(WaveOf(out, 0), Flat());
}

TEST(Harmonics, QuietRunPrintsNothing) {
  WaveSpectra spectra{};
  // This spectrum holds both accepted and rejected harmonics, so neither kind may be printed at
  // level 0.
  spectra[0] = Spectrum({{20, 1000.0}, {39, 400.0}, {41, 500.0}});
  WaveTable out;
  Log log;
  Resynthesize(spectra, 1024, With(1, 0), "", log.file(), out);
  EXPECT_EQ(log.Text(), "");
}

// --- Scaling ----------------------------------------------------------------

TEST(Scaling, PeakOfAnIntermediateSumCountsTowardsTheScale) {
  // Harmonics 1 and 3 at 3:1: the sum peaks at 0.943 of harmonic 1's
  // amplitude, but harmonic 1 alone reached 1.0 on the way.
  WaveSpectra spectra{};
  spectra[0] = Spectrum({{10, 900.0}, {30, 300.0}});
  WaveTable out;
  Resynthesize(spectra, 1024, With(1), "", nullptr, out);
  const Wave w = WaveOf(out, 0);
  // Sample 8 is an eighth of harmonic 1's 64-sample cycle. Scaling to the final sum's own peak
  // would give 254 here instead of 246.
  EXPECT_EQ(w[8], 127 + 119);  // 127 * (sin(pi/4) + sin(3pi/4) / 3) = 119.7
  EXPECT_EQ(*std::max_element(w.begin(), w.end()), 246);
}

TEST(Scaling, LaterWavesAreScaledAgainstTheLoudestSoFar) {
  WaveSpectra loud_first{};
  loud_first[0] = Spectrum({{20, 1000.0}});
  loud_first[1] = Spectrum({{20, 500.0}});
  WaveTable out;
  Resynthesize(loud_first, 1024, With(2), "", nullptr, out);
  EXPECT_EQ(WaveOf(out, 0)[16], 254);
  // Half the loudest amplitude gives 63.5, cut to 63.
  EXPECT_EQ(WaveOf(out, 1)[16], 127 + 63);

  WaveSpectra quiet_first{};
  quiet_first[0] = Spectrum({{20, 500.0}});
  quiet_first[1] = Spectrum({{20, 1000.0}});
  Resynthesize(quiet_first, 1024, With(2), "", nullptr, out);
  // The quieter wave was the loudest when it was built, so it has full height and is not scaled
  // down again once the second one appears.
  EXPECT_EQ(WaveOf(out, 0)[16], 254);
  EXPECT_EQ(WaveOf(out, 1)[16], 254);
}

TEST(Scaling, WaveWithoutHarmonicsIsSilentAlsoBeforeAnythingSounded) {
  WaveSpectra spectra{};
  // Wave 0 stays empty, so it is built while no peak is known yet; wave 2 is empty after one is.
  spectra[1] = Spectrum({{20, 1000.0}});
  WaveTable out;
  Resynthesize(spectra, 1024, With(3), "", nullptr, out);
  EXPECT_EQ(WaveOf(out, 0), Flat());
  EXPECT_EQ(WaveOf(out, 1)[16], 254);
  // Sample 48 is three quarters through the cycle, the sine's lowest point: 127 - 127 = 0.
  EXPECT_EQ(WaveOf(out, 1)[48], 0);
  EXPECT_EQ(WaveOf(out, 2), Flat());
}

TEST(Scaling, WavesPastTheWaveCountAreSilent) {
  WaveSpectra spectra{};
  // Every row gets a tone, so silence from wave 2 on can come only from the wave count.
  for (auto& row : spectra) row = Spectrum({{20, 1000.0}});
  WaveTable out;
  Resynthesize(spectra, 1024, With(2), "", nullptr, out);
  EXPECT_NE(WaveOf(out, 1), Flat());
  for (int i = 2; i < kWaves; ++i) EXPECT_EQ(WaveOf(out, i), Flat()) << i;
}

// --- Text files -------------------------------------------------------------

TEST(TextFiles, EachBuiltWaveIsWrittenAndAnnouncedInVerboseMode) {
  TempDir dir;
  WaveSpectra spectra{};
  spectra[0] = Spectrum({{20, 1000.0}});
  WaveTable out;
  Log log;
  // Wave 1 has an empty spectrum but lies within the count of 2, so its file is expected as well.
  Resynthesize(spectra, 1024, With(2, 1), dir.path().string(), log.file(), out);
  const std::string first = (dir / "spectr0.txt").string(), second = (dir / "spectr1.txt").string();
  EXPECT_EQ(log.Text(), "harmonic 1.000 at 1000.000\nwrote " + first + "\nwrote " + second + "\n");
  std::string want;
  for (int v : WaveOf(out, 0)) want += std::to_string(v) + "\n";
  std::ifstream in(first);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), want);
  EXPECT_FALSE(std::filesystem::exists(dir / "spectr2.txt"));
}

TEST(TextFiles, MissingFolderIsPassedOverSilently) {
  TempDir dir;
  WaveSpectra spectra{};
  spectra[0] = Spectrum({{20, 1000.0}});
  WaveTable out;
  Log log;
  // With the file not written, its "wrote" line must be missing too, while the wave itself is
  // still built.
  Resynthesize(spectra, 1024, With(1, 1), (dir / "missing").string(), log.file(), out);
  EXPECT_EQ(log.Text(), "harmonic 1.000 at 1000.000\n");
  EXPECT_EQ(WaveOf(out, 0)[16], 254);
}

// --- Sections ---------------------------------------------------------------

// Window b holds the value 4 * (b + 1) in every bin.
std::vector<std::uint16_t> Windows(int count) {
  std::vector<std::uint16_t> w(static_cast<std::size_t>(count) * kWindow);
  for (int b = 0; b < count; ++b) {
    std::fill_n(w.begin() + b * kWindow, kBins, static_cast<std::uint16_t>(4 * (b + 1)));
  }
  return w;
}

// Nine windows in sections of four fill two waves and leave window 8 over.
TEST(Sections, WithoutAveragingEachWaveTakesItsSectionsFirstWindowOverTheSectionSize) {
  const std::vector<std::uint16_t> w = Windows(9);
  WaveSpectra out;
  BuildWaveSpectra(w.data(), 4, With(2), out);
  EXPECT_EQ(out[0][0], 1.0);    // window 0: 4 / 4
  EXPECT_EQ(out[1][511], 5.0);  // window 4: 20 / 4
  // `out` is not initialised by the test, so this zero has to be set by BuildWaveSpectra.
  EXPECT_EQ(out[2][0], 0.0);
}

TEST(Sections, WithAveragingEachWaveTakesTheMeanOfItsSection) {
  const std::vector<std::uint16_t> w = Windows(9);
  WaveSpectra out;
  Settings s = With(2);
  s.avrg = 1;
  BuildWaveSpectra(w.data(), 4, s, out);
  EXPECT_EQ(out[0][7], 10.0);  // (4 + 8 + 12 + 16) / 4
  EXPECT_EQ(out[1][7], 26.0);  // (20 + 24 + 28 + 32) / 4
}

TEST(Sections, OnlyTheFirst61WavesGetASection) {
  // There are windows enough for all 64 waves, so the stop after wave 60 is not for lack of input.
  // Window 60 holds 4 * 61 = 244.
  const std::vector<std::uint16_t> w = Windows(65);
  WaveSpectra out;
  Settings s = With(64);
  s.avrg = 1;
  BuildWaveSpectra(w.data(), 1, s, out);
  EXPECT_EQ(out[60][3], 244.0);
  const std::array<double, kBins> zero{};
  for (int i = 61; i < kWaves; ++i) EXPECT_EQ(out[i], zero) << i;
}

// --- Window spectra ---------------------------------------------------------

TEST(WindowSpectra, ProgressCountsEveryWindowAgainstTheWholeWindows) {
  // A partial window is processed but not counted in the total: 2500 samples are two whole windows
  // of 1024 and a rest, hence "(3/2)". No samples at all still make one window.
  for (const auto& [count, windows, text] :
       std::vector<std::tuple<std::size_t, std::size_t, std::string>>{
           {2500, 3, "(1/2)\r(2/2)\r(3/2)\r"},
           {2048, 2, "(1/2)\r(2/2)\r"},
           {0, 1, "(1/0)\r"},
       }) {
    // The buffer is rounded up to whole windows, since the last one is worked on in full even when
    // `count` ends inside it.
    std::vector<std::int16_t> samples(windows * kWindow, 3);
    Log log;
    corvex::Corvex fft;
    const base::Result<std::size_t> done =
        ComputeWindowSpectra(fft, samples.data(), count, log.file());
    ASSERT_TRUE(done) << done.error().text;
    EXPECT_EQ(*done, windows) << count;
    EXPECT_EQ(log.Text(), text) << count;
  }
}

TEST(WindowSpectra, EachWindowsFirstHalfBecomesItsMagnitudes) {
  const std::size_t windows = 70;  // more than one batch of windows
  std::vector<std::int16_t> samples(windows * kWindow);
  for (std::size_t n = 0; n < samples.size(); ++n) {
    // Gives a repeatable pattern from -10000 to 9999. The subtraction wraps in unsigned
    // arithmetic, and the cast brings back the negative value: n = 1 gives 7919 - 10000 = -2081.
    samples[n] = static_cast<std::int16_t>((n * 7919) % 20000 - 10000);
  }
  // The magnitudes overwrite the samples in place, so the reference transform needs this copy.
  const std::vector<std::int16_t> original = samples;
  corvex::Corvex fft;
  const base::Result<std::size_t> done =
      ComputeWindowSpectra(fft, samples.data(), samples.size() - 10, nullptr);
  ASSERT_TRUE(done) << done.error().text;
  EXPECT_EQ(*done, windows);
  corvex::Corvex single;
  // Steps of 23 check windows 0, 23, 46 and 69. The last is the one `count` cuts 10 samples short,
  // and it must still match a transform of all its samples.
  for (std::size_t b = 0; b < windows; b += 23) {
    std::vector<std::uint16_t> want(kBins);
    ASSERT_TRUE(single.FFT(original.data() + b * kWindow, want.data(), kWindow));
    const auto* got = reinterpret_cast<const std::uint16_t*>(samples.data() + b * kWindow);
    EXPECT_EQ(std::vector<std::uint16_t>(got, got + kBins), want) << "window " << b;
  }
}

}  // namespace
}  // namespace resynth
