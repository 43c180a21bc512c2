#include "synthesis.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <span>

#include "winparts/core/harmonic_sum.h"
#include "winparts/core/rounding.h"

namespace ostrane {

using winparts::AngleQuotient;
using winparts::RoundHalfEven;
using winparts::RoundHalfEvenSmall;
namespace {

constexpr int kLowestSample = -128;
constexpr int kHighestSample = 127;
constexpr int kZeroLine = 128;

Samples Limited(std::span<const int, kSamples> sums) {
  Samples out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] =
        static_cast<std::uint8_t>(std::clamp(sums[i], kLowestSample, kHighestSample) + kZeroLine);
  }
  return out;
}

// Half a level in single precision, as the designer has always halved it:
// 255 gives 127.5.
double Amplitude(const LevelTable& levels, int h, int w) {
  return static_cast<float>(levels.at(h, w)) / 2.0f;
}

// sin(HarmonicAngle(h, k)) for every harmonic and sample: the very values
// the one-wave sum takes.
using SineTable = std::array<std::array<double, kSamples>, kHarmonics>;

const SineTable& Sines() {
  static const SineTable table = [] {
    SineTable t{};
    for (int h = 1; h <= kHarmonics; ++h) {
      for (int k = 1; k <= kSamples; ++k) {
        t[static_cast<std::size_t>(h - 1)][static_cast<std::size_t>(k - 1)] =
            std::sin(winparts::HarmonicAngle(h, k, AngleQuotient::Single));
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

Samples SynthesiseWave(const LevelTable& levels, int w) {
  CheckWave(w);
  std::array<double, kHarmonics> amplitudes{};
  for (int h = 1; h <= kHarmonics; ++h) {
    // A 16-bit level halved in single precision: 255 gives 127.5.
    amplitudes[static_cast<std::size_t>(h - 1)] = Amplitude(levels, h, w);
  }
  return Limited(winparts::SumHarmonics(amplitudes, AngleQuotient::Single));
}

namespace {

// x rounded half to even by the hardware's own rounding to nearest: adding
// 1.5 * 2^52 leaves no fraction bits, subtracting it again is exact. For
// |x| below 2^51, and only while the rounding mode is to nearest. No branch,
// so the loop over the samples runs in vector registers.
constexpr double kRoundingShift = 6755399441055744.0;

inline double RoundedByShift(double x) {
  return (x + kRoundingShift) - kRoundingShift;
}

// Adds harmonic `sine` at `amplitude` to every running sum, rounding each.
template <bool kShift>
void AddHarmonic(std::array<double, kSamples>& running, const std::array<double, kSamples>& sine,
                 double amplitude) {
  for (std::size_t k = 0; k < running.size(); ++k) {
    const double x = running[k] + sine[k] * amplitude;
    running[k] = kShift ? RoundedByShift(x) : RoundHalfEvenSmall(x);
  }
}

}  // namespace

DesignedWaves SynthesiseTable(const LevelTable& levels) {
  const SineTable& sines = Sines();
  // The sums stay far below 2^51 (62 x 127.5 at most).
  const bool shift = std::fegetround() == FE_TONEAREST;
  DesignedWaves waves{};
  for (int w = 1; w <= kWaves; ++w) {
    // Each sample's running sum takes the harmonics in the same order as
    // the one-wave sum, with the same operations; only the loops swap.
    std::array<double, kSamples> running{};
    for (int h = 1; h <= kHarmonics; ++h) {
      const double amplitude = Amplitude(levels, h, w);
      if (amplitude == 0) continue;  // a whole running value plus zero rounds to itself
      const auto& sine = sines[static_cast<std::size_t>(h - 1)];
      if (shift) {
        AddHarmonic<true>(running, sine, amplitude);
      } else {
        AddHarmonic<false>(running, sine, amplitude);
      }
    }
    std::array<int, kSamples> sums{};
    for (std::size_t k = 0; k < sums.size(); ++k) sums[k] = static_cast<int>(running[k]);
    waves[static_cast<std::size_t>(w - 1)] = Limited(sums);
  }
  return waves;
}

Samples SinePreview(int h) {
  CheckHarmonic(h);
  Samples out{};
  for (int k = 1; k <= kSamples; ++k) {
    const double angle = winparts::HarmonicAngle(h, k, AngleQuotient::Single);
    out[k - 1] = static_cast<std::uint8_t>(RoundHalfEven(std::sin(angle) * 127 + 127));
  }
  return out;
}

}  // namespace ostrane
