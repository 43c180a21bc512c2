#include "synthesis.h"

#include <algorithm>
#include <cmath>

#include "winparts/core/harmonic_sum.h"
#include "winparts/core/rounding.h"

namespace ostrane {

using winparts::AngleQuotient;
using winparts::RoundHalfEven;
namespace {

constexpr int kLowestSample = -128;
constexpr int kHighestSample = 127;
constexpr int kZeroLine = 128;

}  // namespace

Samples SynthesiseWave(const LevelTable& levels, int w) {
  CheckWave(w);
  std::array<double, kHarmonics> amplitudes{};
  for (int h = 1; h <= kHarmonics; ++h) {
    // A 16-bit level halved in single precision: 255 gives 127.5.
    amplitudes[static_cast<std::size_t>(h - 1)] = static_cast<float>(levels.at(h, w)) / 2.0f;
  }
  const auto sums = winparts::SumHarmonics(amplitudes, AngleQuotient::Single);
  Samples out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] =
        static_cast<std::uint8_t>(std::clamp(sums[i], kLowestSample, kHighestSample) + kZeroLine);
  }
  return out;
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
