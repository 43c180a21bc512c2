/*
 * Computes a side's wave from harmonic amplitudes in two stages. HarmonicWave sums and limits the
 * harmonics around a centre of 128, and MixHarmonicWave combines that result with the file's
 * samples and does the final clip to a byte's range.
 */
#include "harmonics.h"

#include <algorithm>

#include "winparts/core/rounding.h"

namespace wavloader {

using winparts::RoundHalfEven;

std::array<int, kWaveLength> SumHarmonics(const Amplitudes& amplitudes) {
  std::array<double, kHarmonics> exact{};
  std::copy(amplitudes.begin(), amplitudes.end(), exact.begin());
  return winparts::SumHarmonics(exact, winparts::AngleQuotient::Double);
}

int LimitAndOffset(int summed, bool overflow) {
  int v = summed;
  if (v > 127) {
    // A sum of 200 is cut to 127, giving 255; with overflow it becomes 12.5 - 127 = -114.5, rounds
    // to the even -114 and gives 14.
    v = overflow ? static_cast<int>(RoundHalfEven(static_cast<double>(v) / 16.0 - 127.0)) : 127;
  }
  if (v < -128) v = -128;
  return v + 128;
}

WaveArray HarmonicWave(const Amplitudes& amplitudes, bool overflow) {
  const auto sums = SumHarmonics(amplitudes);
  WaveArray wave{};
  for (int i = 0; i < kWaveLength; ++i) {
    wave[i] = static_cast<std::int16_t>(LimitAndOffset(sums[i], overflow));
  }
  return wave;
}

WaveArray MixHarmonicWave(const WaveArray& harmonic, const WaveArray& fileWave, bool exclusive) {
  WaveArray wave{};
  for (int i = 0; i < kWaveLength; ++i) {
    // Subtracting 128 makes a harmonic sum of zero neutral: a file sample of 100 gives 100 + 128 -
    // 128 = 100.
    const int mixed = exclusive ? harmonic[i] : fileWave[i] + harmonic[i] - 128;
    wave[i] = static_cast<std::int16_t>(std::clamp(mixed, 0, 255));
  }
  return wave;
}

}  // namespace wavloader
