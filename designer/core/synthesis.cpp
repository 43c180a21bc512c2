#include "synthesis.h"

#include <algorithm>
#include <cmath>

#include "winparts/core/rounding.h"

namespace ostrane {

using winparts::RoundHalfEven;
namespace {

constexpr double kPi = 3.141593;  // the synthesis' own value, kept for exact results
constexpr float kAngleDivisor = 63.0f;
constexpr int kLowestSample = -128;
constexpr int kHighestSample = 127;
constexpr int kZeroLine = 128;

}  // namespace

double HarmonicAngle(int h, int k) {
  const float q = static_cast<float>(h * (k - 1)) / kAngleDivisor;
  return static_cast<double>(q) * kPi;
}

Samples SynthesiseWave(const LevelTable& levels, int w) {
  CheckWave(w);
  Samples out{};
  for (int k = 1; k <= kSamples; ++k) {
    double running = 0.0;  // always a whole number
    for (int h = 1; h <= kHarmonics; ++h) {
      // A 16-bit level halved in single precision: 255 gives 127.5.
      const float amplitude = static_cast<float>(levels.at(h, w)) / 2.0f;
      running = RoundHalfEven(running + std::sin(HarmonicAngle(h, k)) * amplitude);
    }
    const int limited = std::clamp(static_cast<int>(running), kLowestSample, kHighestSample);
    out[k - 1] = static_cast<std::uint8_t>(limited + kZeroLine);
  }
  return out;
}

Samples SinePreview(int h) {
  CheckHarmonic(h);
  Samples out{};
  for (int k = 1; k <= kSamples; ++k) {
    out[k - 1] =
        static_cast<std::uint8_t>(RoundHalfEven(std::sin(HarmonicAngle(h, k)) * 127 + 127));
  }
  return out;
}

}  // namespace ostrane
