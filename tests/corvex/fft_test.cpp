/*
 * Holds the Corvex transforms to a recursive reference, bit for bit wherever both use the same
 * tables. Three helpers, ViaFFT, ViaInPlace and ViaWindows, send the same samples through
 * different entry points and return the bins in one form, so that the results compare directly.
 * Other tests cover known spectra, the choice of kernel, the tables an object keeps between calls,
 * refused widths and, under AddressSanitizer, failed allocation. Random input comes from fixed
 * seeds, so a failure can be repeated.
 */
#include "Corvex/fft.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Corvex/fft_tables.h"
#include "reference_fft.h"

namespace {

using Samples = std::vector<std::int16_t>;
using Bins = std::vector<std::uint16_t>;

// Draws from -amplitude - 1 to amplitude: 5 gives -6 to 5, and 32767 gives the full 16-bit range.
// The clamp therefore matters only for larger amplitudes.
Samples RandomWindow(std::mt19937& rng, int width, int amplitude) {
  std::uniform_int_distribution<int> d(-amplitude - 1, amplitude);
  Samples s(width);
  for (auto& v : s) v = static_cast<std::int16_t>(std::max(-32768, std::min(32767, d(rng))));
  return s;
}

// Every helper may use a fresh object or a shared one: objects share nothing.
corvex::Corvex& Shared() {
  // This object lives as long as the process, so tests using it also meet tables left by earlier
  // widths.
  static corvex::Corvex fft;
  return fft;
}

// The bins start as 0xBEEF rather than 0, so that one the transform never writes does not look
// like a silent bin.
Bins ViaFFT(const Samples& s, corvex::Corvex& fft = Shared()) {
  Bins f(s.size() / 2, 0xBEEF);
  const base::Result<> r = fft.FFT(s.data(), f.data(), static_cast<int>(s.size()));
  EXPECT_TRUE(r) << r.error().text;
  return f;
}

// Takes a copy, because the transform overwrites its input: the bins end up in the first half of
// the sample array. They are copied out as unsigned, so a bin of 32768 does not turn negative.
Bins ViaInPlace(Samples s) {
  EXPECT_TRUE(Shared().TimeToFrequencyFFT(s.data(), static_cast<int>(s.size())));
  Bins f(s.size() / 2);
  std::memcpy(f.data(), s.data(), f.size() * sizeof(std::uint16_t));
  return f;
}

// Several windows through the side-by-side path; returns each one's bins.
std::vector<Bins> ViaWindows(const std::vector<Samples>& windows) {
  // Needs at least one window, and all of them must be as wide as the first.
  const std::size_t width = windows.front().size();
  Samples all;
  for (const Samples& w : windows) all.insert(all.end(), w.begin(), w.end());
  corvex::Corvex fft;
  EXPECT_TRUE(fft.TimeToFrequencyFFTWindows(all.data(), windows.size(), static_cast<int>(width)));
  std::vector<Bins> out;
  for (std::size_t b = 0; b < windows.size(); ++b) {
    Bins f(width / 2);
    // Each window's bins stay where its samples began. With width 1024, window 2 starts at 2048
    // and its bins fill 2048 to 2559.
    std::memcpy(f.data(), all.data() + b * width, f.size() * sizeof(std::uint16_t));
    out.push_back(f);
  }
  return out;
}

// Comparing the bits instead of the floats also tells 0.0 from -0.0, which == treats as equal.
std::vector<std::uint32_t> Bits(const std::vector<reference::Complex>& v) {
  std::vector<std::uint32_t> b;
  for (const auto& c : v) {
    b.push_back(std::bit_cast<std::uint32_t>(c.r));
    b.push_back(std::bit_cast<std::uint32_t>(c.i));
  }
  return b;
}

std::vector<std::uint32_t> Bits(const std::vector<corvex::complex>& v) {
  std::vector<std::uint32_t> b;
  for (const auto& c : v) {
    b.push_back(std::bit_cast<std::uint32_t>(c.r));
    b.push_back(std::bit_cast<std::uint32_t>(c.i));
  }
  return b;
}

// --- Bit-exactness against the recursive definition -----------------------

class RandomWindows : public ::testing::TestWithParam<int> {};

TEST_P(RandomWindows, EveryPathMatchesTheRecursiveTransformBitForBit) {
  const int width = GetParam();
  reference::RecursiveFFT ref(width);
  std::mt19937 rng(1234u + static_cast<unsigned>(width));
  const int count = width == 1024 ? 400 : 60;
  std::vector<Samples> windows;
  for (int n = 0; n < count; ++n) {
    // Full-scale, moderate and nearly silent windows take turns, so rounding is tried on large and
    // on tiny magnitudes.
    const int amplitude = (n % 3 == 0) ? 32767 : (n % 3 == 1) ? 300 : 5;
    windows.push_back(RandomWindow(rng, width, amplitude));
  }
  // All windows go through in one call, and the loop below then compares each with the
  // single-window paths.
  const std::vector<Bins> batched = ViaWindows(windows);
  for (int n = 0; n < count; ++n) {
    const Bins want = ref.Magnitudes(windows[n]);
    ASSERT_EQ(ViaFFT(windows[n]), want) << "FFT, window " << n;
    ASSERT_EQ(ViaInPlace(windows[n]), want) << "TimeToFrequencyFFT, window " << n;
    ASSERT_EQ(batched[n], want) << "several windows at once, window " << n;
  }
}

TEST_P(RandomWindows, ComplexTransformsMatchTheRecursiveTransformBitForBit) {
  const int width = GetParam();
  reference::RecursiveFFT ref(width);
  std::mt19937 rng(99u + static_cast<unsigned>(width));
  std::uniform_real_distribution<float> d(-40000.0f, 40000.0f);
  corvex::Corvex fft;
  // The complex transforms work with the tables the object already has, so the width must be set
  // first.
  ASSERT_TRUE(fft.SetFFTWindowWidth(width));
  for (int n = 0; n < 20; ++n) {
    std::vector<reference::Complex> want(width);
    std::vector<corvex::complex> got(width);
    for (int j = 0; j < width; ++j) {
      // Braces evaluate from left to right, so the real part is drawn before the imaginary one.
      want[j] = {d(rng), d(rng)};
      got[j] = {want[j].r, want[j].i};
    }
    ref.Forward(want);
    ASSERT_TRUE(fft.fft(got.data(), width));
    ASSERT_EQ(Bits(got), Bits(want)) << "fft, round " << n;
    // Continues from the forward result, which has just been shown identical on both sides. A
    // mismatch after this point comes from the inverse alone.
    ref.Inverse(want);
    ASSERT_TRUE(fft.ifft(got.data(), width));
    ASSERT_EQ(Bits(got), Bits(want)) << "ifft, round " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, RandomWindows, ::testing::Values(2, 4, 8, 32, 256, 1024, 4096));

// A named window given as a function of the sample index. The impulse positions and the sine
// assume a width of 1024, with n running from 0 to 1023.
struct SpecialWindow {
  const char* name;
  std::int16_t (*sample)(int n);
};

const SpecialWindow kSpecialWindows[] = {
    {"zeros", [](int) -> std::int16_t { return 0; }},
    {"all_1000", [](int) -> std::int16_t { return 1000; }},
    {"all_min", [](int) -> std::int16_t { return -32768; }},
    {"all_max", [](int) -> std::int16_t { return 32767; }},
    {"alternating_full_scale",
     [](int n) -> std::int16_t { return n % 2 ? std::int16_t{32767} : std::int16_t{-32768}; }},
    {"impulse_first", [](int n) -> std::int16_t { return n == 0 ? 32767 : 0; }},
    {"impulse_second_negative", [](int n) -> std::int16_t { return n == 1 ? -32768 : 0; }},
    {"impulse_middle", [](int n) -> std::int16_t { return n == 511 ? 32767 : 0; }},
    {"impulse_last", [](int n) -> std::int16_t { return n == 1023 ? -32768 : 0; }},
    {"eight_cycle_sine",
     [](int n) -> std::int16_t {
       // Eight cycles in 1024 samples are 128 samples per cycle, a whole number, so the tone falls
       // exactly on bin 8.
       return static_cast<std::int16_t>(std::lround(8192.0 * std::sin(2.0 * M_PI * 8 * n / 1024)));
     }},
    {"full_scale_square",
     [](int n) -> std::int16_t {
       // 64 samples high and 64 low also make eight periods, but with sharp edges at full scale.
       return (n / 64) % 2 ? std::int16_t{-32768} : std::int16_t{32767};
     }},
};

// GoogleTest finds this overload through the argument's namespace and prints the name instead of
// the raw bytes of the struct.
void PrintTo(const SpecialWindow& w, std::ostream* os) {
  *os << w.name;
}

class SpecialWindows : public ::testing::TestWithParam<SpecialWindow> {};

TEST_P(SpecialWindows, MatchTheRecursiveTransformBitForBit) {
  Samples s(1024);
  for (int n = 0; n < 1024; ++n) s[n] = GetParam().sample(n);
  reference::RecursiveFFT ref(1024);
  const Bins want = ref.Magnitudes(s);
  EXPECT_EQ(ViaFFT(s), want);
  EXPECT_EQ(ViaInPlace(s), want);
  // Alone in a group of lanes, and in the middle of one.
  EXPECT_EQ(ViaWindows({s}).front(), want);
  // The neighbours hold a constant 77, so anything leaking between lanes would change the spectrum
  // at index 2.
  Samples other(1024, 77);
  EXPECT_EQ(ViaWindows({other, other, s, other})[2], want);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Windows, SpecialWindows, ::testing::ValuesIn(kSpecialWindows),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(WindowGroups, AnyNumberOfWindowsGivesEachItsOwnSpectrum) {
  reference::RecursiveFFT ref(256);
  std::mt19937 rng(7);
  // The counts lie around multiples of 8 and 16, so groups of either size are met exactly full,
  // one short and one over; 33 leaves a single window after 32.
  for (int count : {1, 3, 7, 8, 9, 15, 16, 17, 33}) {
    std::vector<Samples> windows;
    for (int n = 0; n < count; ++n) windows.push_back(RandomWindow(rng, 256, 20000));
    const std::vector<Bins> got = ViaWindows(windows);
    for (int n = 0; n < count; ++n) {
      ASSERT_EQ(got[n], ref.Magnitudes(windows[n])) << count << " windows, window " << n;
    }
  }
}

// The processor picks one build; every build it can run must agree. Widths
// from 2048 on have levels done over the whole width after those done block
// by block, 2048 ending on a single level and 4096 on two.
TEST(WindowGroups, EveryInstructionSetBuildMatchesTheRecursiveTransform) {
  for (const corvex::detail::LaneKernel& kernel : corvex::detail::SupportedLaneKernels()) {
    for (int width : {2, 4, 8, 16, 1024, 2048, 4096}) {
      reference::RecursiveFFT ref(width);
      std::mt19937 rng(static_cast<unsigned>(width));
      // The kernels are called directly here, without a Corvex object to choose one, so the test
      // has to build the tables itself.
      auto tables = corvex::detail::Tables::Build(width);
      ASSERT_TRUE(tables);
      // Width 1024 gets 40 groups, larger widths 4 and smaller ones 10, which bounds the time
      // spent on the slow recursive reference.
      for (int group = 0; group < (width == 1024 ? 40 : width > 1024 ? 4 : 10); ++group) {
        // Odd groups have one window for each lane of the kernel, even ones always five.
        const int count = group % 2 ? kernel.lanes : 5;
        Samples all;
        std::vector<Samples> windows;
        for (int n = 0; n < count; ++n) {
          // Loud and quiet windows sit side by side, so a lane that picks up values from its
          // neighbour is easy to notice.
          windows.push_back(RandomWindow(rng, width, n % 2 ? 32767 : 400));
          all.insert(all.end(), windows.back().begin(), windows.back().end());
        }
        kernel.run(**tables, all.data(), count);
        for (int n = 0; n < count; ++n) {
          Bins got(width / 2);
          std::memcpy(got.data(), all.data() + n * width, got.size() * sizeof(std::uint16_t));
          ASSERT_EQ(got, ref.Magnitudes(windows[n]))
              << kernel.name << ", width " << width << ", group " << group << ", window " << n;
        }
      }
    }
  }
}

// --- Choosing the kernel ---------------------------------------------------

std::vector<std::int16_t> SpectraWith(const std::string& kernel, std::vector<std::int16_t> all,
                                      std::size_t windows, int width) {
  // `all` is a copy, and the whole of it is returned. Comparing two results thus covers the bins,
  // whatever the transform leaves behind them in each window, and any samples after the last
  // window.
  corvex::Corvex fft;
  const base::Result<> used = fft.UseKernel(kernel);
  EXPECT_TRUE(used) << used.error().text;
  EXPECT_EQ(*fft.Kernel(), kernel);
  EXPECT_TRUE(fft.TimeToFrequencyFFTWindows(all.data(), windows, width));
  return all;
}

TEST(Kernels, EveryOneThisProcessorRunsGivesTheGenericKernelsBytes) {
  const std::vector<std::string> kernels = corvex::Corvex::Kernels();
  ASSERT_FALSE(kernels.empty());
  EXPECT_NE(std::find(kernels.begin(), kernels.end(), "generic"), kernels.end());
  std::mt19937 rng(2718);
  for (int width : {4, 64, 1024}) {
    for (std::size_t windows : {std::size_t{1}, std::size_t{8}, std::size_t{29}}) {
      std::vector<std::int16_t> all;
      for (std::size_t n = 0; n < windows; ++n) {
        const Samples w = RandomWindow(rng, width, n % 2 ? 32767 : 700);
        all.insert(all.end(), w.begin(), w.end());
      }
      all.push_back(4321);  // past the last window: left alone
      // The generic kernel is checked against the reference first. The others then only have to
      // equal its buffer to be right as well.
      const std::vector<std::int16_t> generic = SpectraWith("generic", all, windows, width);
      reference::RecursiveFFT ref(width);
      for (std::size_t n = 0; n < windows; ++n) {
        // `all` still holds the input samples, since SpectraWith worked on its own copy.
        const Samples window(all.begin() + n * width, all.begin() + (n + 1) * width);
        Bins got(width / 2);
        std::memcpy(got.data(), generic.data() + n * width, got.size() * sizeof(std::uint16_t));
        ASSERT_EQ(got, ref.Magnitudes(window)) << "generic, width " << width << ", window " << n;
      }
      for (const std::string& kernel : kernels) {
        ASSERT_EQ(SpectraWith(kernel, all, windows, width), generic)
            << kernel << ", width " << width << ", " << windows << " windows";
      }
    }
  }
}

TEST(Kernels, AnUnknownNameIsRefusedAndTheObjectKeepsItsKernel) {
  corvex::Corvex fft;
  // A kernel is chosen by name first, so the last check has a known choice to find unchanged.
  ASSERT_TRUE(fft.UseKernel("generic"));
  const base::Result<> refused = fft.UseKernel("sse9");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, base::Code::kBadInput);
  // Only the beginning and one name are compared, because the list that follows depends on the
  // build.
  EXPECT_THAT(refused.error().text, ::testing::StartsWith("no FFT kernel is called \"sse9\"; "
                                                          "this build has "));
  EXPECT_THAT(refused.error().text, ::testing::HasSubstr("generic"));
  EXPECT_EQ(*fft.Kernel(), "generic");
}

// Only on processors that lack some build's instructions is there one to refuse.
TEST(Kernels, OnesThisProcessorCannotRunAreRefused) {
  const std::vector<std::string> runnable = corvex::Corvex::Kernels();
  for (const corvex::detail::LaneKernel& k : corvex::detail::BuiltLaneKernels()) {
    corvex::Corvex fft;
    const base::Result<> used = fft.UseKernel(k.name);
    // Kernels() lists what can run here, while BuiltLaneKernels() can hold more. UseKernel must
    // accept exactly the first set and refuse the rest with a message of their own.
    const bool runs = std::find(runnable.begin(), runnable.end(), k.name) != runnable.end();
    EXPECT_EQ(used.ok(), runs) << k.name;
    if (!runs) {
      EXPECT_THAT(used.error().text,
                  ::testing::StartsWith(std::string("FFT kernel \"") + k.name +
                                        "\" needs instructions this processor lacks"));
    }
  }
}

// The variable is read once per process, so each case runs in a child.
TEST(Kernels, TheEnvironmentNamesTheDefault) {
  // In this style the child starts the test program anew instead of only forking. A plain fork
  // would inherit a value the parent had already read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* value;
    const char* outcome;
  };
  // Unset, the fastest: which one that is depends on the processor.
  const Case cases[] = {
      {"generic", "kernel generic, transform ok"},
      {"", "kernel [a-z0-9]+, transform ok"},
      {"avx9000", "CORVEX_KERNEL: no FFT kernel is called \"avx9000\""},
  };
  const char* old = std::getenv("CORVEX_KERNEL");
  // Copied at once, because setenv may invalidate the text getenv points to. Afterwards `old`
  // serves only to tell whether the variable was set.
  const std::string saved = old ? old : "";
  for (const Case& c : cases) {
    ::setenv("CORVEX_KERNEL", c.value, 1);
    EXPECT_EXIT(
        {
          corvex::Corvex fft;
          Samples s(1024, 1000);
          const base::Result<std::string> kernel = fft.Kernel();
          const base::Result<> done = fft.TimeToFrequencyFFTWindows(s.data(), 1, 1024);
          if (kernel && done && s[0] == 1000) {
            std::fprintf(stderr, "kernel %s, transform ok\n", kernel->c_str());
          } else if (!kernel && !done) {
            // Kernel() and the transform must fail together. If only one does, nothing is printed
            // and the pattern fails to match, even though the exit status is 0.
            std::fprintf(stderr, "%s\n", done.error().text.c_str());
          }
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), c.outcome)
        << "CORVEX_KERNEL=" << c.value;
  }
  if (old) {
    ::setenv("CORVEX_KERNEL", saved.c_str(), 1);
  } else {
    ::unsetenv("CORVEX_KERNEL");
  }
}

TEST(WindowGroups, LeavesSamplesPastTheLastWindowAlone) {
  // Three windows of 64 take samples 0 to 191, which leaves the five from 192 to 196 to keep their
  // value.
  Samples all(3 * 64 + 5, 1234);
  corvex::Corvex fft;
  ASSERT_TRUE(fft.TimeToFrequencyFFTWindows(all.data(), 3, 64));
  for (std::size_t n = 3 * 64; n < all.size(); ++n) EXPECT_EQ(all[n], 1234) << n;
}

// --- What the spectra mean --------------------------------------------------

TEST(Magnitudes, ConstantGoesToBinZeroOnly) {
  // Magnitudes are divided by the width: 1024 samples of 1000 add up to 1024000, and bin 0 gets
  // 1000.
  Bins f = ViaFFT(Samples(1024, 1000));
  EXPECT_EQ(f[0], 1000);
  for (std::size_t k = 1; k < f.size(); ++k) ASSERT_EQ(f[k], 0) << "bin " << k;
}

TEST(Magnitudes, SineLandsInItsBinAtHalfItsAmplitude) {
  Samples s(1024);
  for (int n = 0; n < 1024; ++n) {
    s[n] = static_cast<std::int16_t>(std::lround(8192.0 * std::sin(2.0 * M_PI * 8 * n / 1024)));
  }
  const Bins f = ViaFFT(s);
  // The amplitude of 8192 is split between bin 8 and its mirror image, bin 1016, and only the
  // lower half is returned. The tolerance allows for samples rounded to integers.
  EXPECT_NEAR(f[8], 4096, 2);
  for (std::size_t k = 0; k < f.size(); ++k) {
    if (k != 8) {
      // Rounding the sine to integers spreads a little noise over the other bins, so they need not
      // be exactly 0.
      ASSERT_LE(f[k], 1) << "bin " << k;
    }
  }
}

TEST(Magnitudes, FullScaleInputStaysInRange) {
  const Bins f = ViaFFT(Samples(1024, -32768));
  // 32768 fits an unsigned bin but not a signed sample, so the magnitude must not pass through 16
  // signed bits.
  EXPECT_EQ(f[0], 32768);
}

TEST(ComplexTransforms, InverseUndoesForwardToSinglePrecision) {
  corvex::Corvex fft;
  ASSERT_TRUE(fft.SetFFTWindowWidth(512));
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> d(-1000.0f, 1000.0f);
  std::vector<corvex::complex> p(512), orig(512);
  // Both arrays receive the same draw. The round trip must return these values themselves, not 512
  // times as much, so the pair of transforms has to include the scaling.
  for (int j = 0; j < 512; ++j) orig[j] = p[j] = {d(rng), d(rng)};
  ASSERT_TRUE(fft.fft(p.data(), 512));
  ASSERT_TRUE(fft.ifft(p.data(), 512));
  for (int j = 0; j < 512; ++j) {
    ASSERT_NEAR(p[j].r, orig[j].r, 1e-3) << j;
    ASSERT_NEAR(p[j].i, orig[j].i, 1e-3) << j;
  }
}

TEST(ComplexTransforms, ShorterTransformUsesEveryOtherTwiddleOfTheCurrentWidth) {
  corvex::Corvex fft;
  // Tables for 1024 also serve a transform of 64: a step of k/64 of a turn equals 16k/1024, so the
  // factors needed are all among those of the larger width.
  ASSERT_TRUE(fft.SetFFTWindowWidth(1024));
  reference::RecursiveFFT ref(64);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> d(-100.0f, 100.0f);
  std::vector<corvex::complex> got(64);
  std::vector<reference::Complex> want(64);
  for (int j = 0; j < 64; ++j) {
    want[j] = {d(rng), d(rng)};
    got[j] = {want[j].r, want[j].i};
  }
  ASSERT_TRUE(fft.fft(got.data(), 64));
  ref.Forward(want);
  for (int j = 0; j < 64; ++j) {
    // Subsampled float twiddles of a larger table may differ from a table
    // computed for 64, so compare to single precision here.
    ASSERT_NEAR(got[j].r, want[j].r, 1e-2) << j;
    ASSERT_NEAR(got[j].i, want[j].i, 1e-2) << j;
  }
}

TEST(InverseMagnitudes, RoundsToNearestAndSaturates) {
  std::vector<std::uint16_t> f(1024, 0);
  // The samples start as -1, so any that iFFT fails to write is noticed in the comparison.
  std::vector<std::int16_t> s(1024, -1);
  f[0] = 40000;  // a constant of 40000 / 1024 = 39.06
  corvex::Corvex fft;
  ASSERT_TRUE(fft.iFFT(f.data(), s.data(), 1024));
  for (int n = 0; n < 1024; ++n) ASSERT_EQ(s[n], 39) << n;

  // At sample 0 all 1024 equal bins add up, and 1024 * 65535 / 1024 is 65535, which is cut to
  // 32767. At every other sample they cancel out.
  f.assign(1024, 65535);  // an impulse of 65535 at 0: too big for a sample
  ASSERT_TRUE(fft.iFFT(f.data(), s.data(), 1024));
  EXPECT_EQ(s[0], 32767);
  for (int n = 1; n < 1024; ++n) ASSERT_EQ(s[n], 0) << n;
}

// --- Object state -----------------------------------------------------------

TEST(WindowWidth, SameWidthHandsBackTheSameZeroedWorkArray) {
  corvex::Corvex fft;
  base::Result<corvex::complex*> first = fft.SetFFTWindowWidth(128);
  ASSERT_TRUE(first);
  // Dirties the work array, so that zeros found later must come from the second call.
  for (int j = 0; j < 128; ++j) (*first)[j] = {1.5f, -2.5f};
  base::Result<corvex::complex*> second = fft.SetFFTWindowWidth(128);
  ASSERT_TRUE(second);
  // A caller who kept the first pointer can go on using it after asking for the same width again.
  EXPECT_EQ(*first, *second);
  for (int j = 0; j < 128; ++j) {
    ASSERT_EQ((*second)[j].r, 0.0f);
    ASSERT_EQ((*second)[j].i, 0.0f);
  }
}

TEST(WindowWidth, AnotherWidthRebuildsTheTables) {
  std::mt19937 rng(3);
  corvex::Corvex fft;
  // The sequence shrinks, returns to an earlier width, grows past it and shrinks again, so tables
  // left from a previous width would give a wrong spectrum.
  for (int width : {1024, 16, 1024, 2048, 8}) {
    ASSERT_TRUE(fft.SetFFTWindowWidth(width));
    const Samples s = RandomWindow(rng, width, 30000);
    reference::RecursiveFFT ref(width);
    ASSERT_EQ(ViaFFT(s, fft), ref.Magnitudes(s)) << "width " << width;
  }
}

// Each object has tables of its own: two widths in turn never disturb each other.
TEST(WindowWidth, ObjectsShareNothing) {
  std::mt19937 rng(17);
  corvex::Corvex narrow, wide;
  reference::RecursiveFFT ref64(64), ref1024(1024);
  for (int round = 0; round < 6; ++round) {
    const Samples a = RandomWindow(rng, 64, 30000);
    const Samples b = RandomWindow(rng, 1024, 30000);
    ASSERT_EQ(ViaFFT(a, narrow), ref64.Magnitudes(a)) << round;
    ASSERT_EQ(ViaFFT(b, wide), ref1024.Magnitudes(b)) << round;
  }
  // The tables must travel with the move. The window that follows is new, so its spectrum has to
  // be computed by the moved-to object.
  corvex::Corvex moved = std::move(wide);
  const Samples c = RandomWindow(rng, 1024, 100);
  EXPECT_EQ(ViaFFT(c, moved), ref1024.Magnitudes(c));
}

// --- Refused widths ---------------------------------------------------------

class BadWidths : public ::testing::TestWithParam<int> {};

TEST_P(BadWidths, AreRefusedWithAMessageNamingTheWidth) {
  const int width = GetParam();
  const std::string named = "FFT window width " + std::to_string(width) + " is not a power of two";
  // The buffers hold only 8 entries, so widths such as 1000 must be refused before any sample is
  // read or written.
  Samples s(8, 7);
  Bins f(8, 9);
  corvex::Corvex fft;
  // Turns an unexpected success into text that fails the match. Asking a successful result for its
  // error would end the process instead.
  auto refused = [&](const base::Result<>& r) {
    return r ? std::string("(accepted)") : r.error().text;
  };
  const base::Result<corvex::complex*> set = fft.SetFFTWindowWidth(width);
  ASSERT_FALSE(set);
  EXPECT_EQ(set.error().code, base::Code::kBadInput);
  EXPECT_THAT(set.error().text, ::testing::StartsWith(named));
  EXPECT_THAT(refused(fft.FFT(s.data(), f.data(), width)), ::testing::StartsWith(named));
  EXPECT_THAT(refused(fft.TimeToFrequencyFFT(s.data(), width)), ::testing::StartsWith(named));
  EXPECT_THAT(refused(fft.iFFT(f.data(), s.data(), width)), ::testing::StartsWith(named));
  EXPECT_THAT(refused(fft.TimeToFrequencyFFTWindows(s.data(), 1, width)),
              ::testing::StartsWith(named));
  EXPECT_EQ(s, Samples(8, 7));  // nothing touched
  EXPECT_EQ(f, Bins(8, 9));
}

// 1 is on the list although it is a power of two: the smallest width the tests above transform is
// 2.
INSTANTIATE_TEST_SUITE_P(Widths, BadWidths, ::testing::Values(-4, 0, 1, 3, 6, 1000, 1025));

TEST(BadWidths, ComplexTransformLongerThanTheTablesIsRefused) {
  corvex::Corvex fft;
  std::vector<corvex::complex> p(128);
  EXPECT_FALSE(fft.fft(p.data(), 64));  // no tables yet
  ASSERT_TRUE(fft.SetFFTWindowWidth(64));
  const base::Result<> longer = fft.fft(p.data(), 128);
  ASSERT_FALSE(longer);
  EXPECT_EQ(longer.error().text,
            "FFT size 128 needs tables of at least that width; the current width is 64");
  // 12 and 1 would both fit the current tables of 64, so they are refused for their own value and
  // not for being too long.
  EXPECT_FALSE(fft.ifft(p.data(), 12));
  EXPECT_FALSE(fft.fft(p.data(), 1));
}

// --- Allocation failure -----------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
// The allocator limit must be in place when a process starts, so the
// attempt runs in a child that reports through its exit status.
TEST(AllocationFailure, IsAnErrorTheCallerGetsBackAndTheObjectStaysUsable) {
  // AddressSanitizer reads its options when a process starts, so the child has to be a newly
  // started program and not just a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* old = std::getenv("ASAN_OPTIONS");
  // Kept as a copy for the same reason as above: setenv may invalidate the original text. The new
  // options are appended to it, so the ones already set stay in force.
  const std::string saved = old ? old : "";
  ::setenv("ASAN_OPTIONS",
           (saved + ":allocator_may_return_null=1:max_allocation_size_mb=64").c_str(), 1);
  // 2^24 complex values of two floats take 128 MB, above the 64 MB allowed, so the allocator
  // returns null. The same object must then still manage width 1024, where a constant of 1000
  // gives 1000 in bin 0. The printed line shows which of the two checks failed.
  EXPECT_EXIT(
      {
        corvex::Corvex fft;
        const base::Result<corvex::complex*> r = fft.SetFFTWindowWidth(1 << 24);
        const bool reported =
            !r && r.error().code == base::Code::kOutOfMemory &&
            r.error().text == "not enough memory for the FFT tables of width 16777216";
        Samples s(1024, 1000);
        Bins f(512);
        const bool usable = fft.FFT(s.data(), f.data(), 1024).ok() && f[0] == 1000;
        std::fprintf(stderr, "reported %d usable %d\n", reported, usable);
        std::exit(reported && usable ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "reported 1 usable 1");
  ::setenv("ASAN_OPTIONS", saved.c_str(), 1);
}
#endif

}  // namespace
