#include "played_cycle.h"

#include <algorithm>
#include <cmath>

namespace audio {

PlayedCycle PlayedCycleOf(const mw::Wave& wave) {
  PlayedCycle cycle{};
  constexpr std::size_t half = mw::kWaveSamples;
  for (std::size_t n = 0; n < half; ++n) {
    cycle[n] = wave[n] - kCentre;
    cycle[half + n] = -(wave[half - 1 - n] - kCentre);
  }
  return cycle;
}

mw::Wave StoredWaveOf(std::span<const float, kPlayedSamples> cycle) {
  mw::Wave wave{};
  for (std::size_t k = 0; k < mw::kWaveSamples; ++k) {
    const double odd =
        (static_cast<double>(cycle[k]) - static_cast<double>(cycle[kPlayedSamples - 1 - k])) / 2;
    const double value = std::nearbyint(kCentre + odd * kCentre);  // halves to even
    wave[k] = static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
  }
  return wave;
}

}  // namespace audio
