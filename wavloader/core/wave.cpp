#include "wave.h"

#include <cmath>

namespace wavloader {

mw::Wave ToSamples(const WaveArray& wave) {
  mw::Wave samples{};
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::uint8_t>(wave[i]);
  }
  return samples;
}

double RoundHalfEven(double x) {
  const double below = std::floor(x);
  const double fraction = x - below;  // exact for every finite double
  if (fraction > 0.5) return below + 1.0;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

}  // namespace wavloader
