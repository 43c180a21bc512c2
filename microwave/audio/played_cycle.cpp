/*
 * Converts between the bytes a wave is stored as and the cycle it sounds as. StoredWaveOf chains
 * OddHalfOf and QuantisedWave, and EvenEnergyShare measures how much of a cycle that reduction
 * throws away.
 */
#include "played_cycle.h"

#include <algorithm>
#include <cmath>

namespace audio {

PlayedCycle PlayedCycleOf(const mw::Wave& wave) {
  PlayedCycle cycle{};
  constexpr std::size_t half = mw::kWaveSamples;
  for (std::size_t n = 0; n < half; ++n) {
    cycle[n] = wave[n] - kCentre;
    // With n = 0 the value at 64 is the one at 63 negated; with n = 63 the value at 127 is the one
    // at 0 negated.
    cycle[half + n] = -(wave[half - 1 - n] - kCentre);
  }
  return cycle;
}

OddHalf OddHalfOf(std::span<const float, kPlayedSamples> cycle) {
  OddHalf odd{};
  for (std::size_t k = 0; k < odd.size(); ++k) {
    odd[k] =
        (static_cast<double>(cycle[k]) - static_cast<double>(cycle[kPlayedSamples - 1 - k])) / 2;
  }
  return odd;
}

mw::Wave QuantisedWave(const OddHalf& odd, double gain, std::size_t* clipped) {
  mw::Wave wave{};
  std::size_t outside = 0;
  for (std::size_t k = 0; k < wave.size(); ++k) {
    // At gain 1, an odd value of 1.0 gives 256, which is clamped to 255 and counted; -1.0 gives
    // exactly 0 and is not.
    const double value = std::nearbyint(kCentre + odd[k] * gain * kCentre);  // halves to even
    const double kept = std::clamp(value, 0.0, 255.0);
    outside += kept != value ? 1 : 0;
    wave[k] = static_cast<std::uint8_t>(kept);
  }
  if (clipped != nullptr) *clipped = outside;
  return wave;
}

mw::Wave StoredWaveOf(std::span<const float, kPlayedSamples> cycle) {
  return QuantisedWave(OddHalfOf(cycle));
}

double EvenEnergyShare(std::span<const float, kPlayedSamples> cycle) {
  double even = 0, odd = 0;
  for (std::size_t k = 0; k < mw::kWaveSamples; ++k) {
    const double a = cycle[k], b = cycle[kPlayedSamples - 1 - k];
    even += (a + b) * (a + b);
    odd += (a - b) * (a - b);
  }
  // Leaving out the halves scales both sums alike, so the ratio is unchanged.
  return even + odd > 0 ? even / (even + odd) : 0.0;
}

}  // namespace audio
