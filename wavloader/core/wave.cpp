/*
 * Narrows a side's signed entries to bytes, keeping the low eight bits.
 */
#include "wave.h"

namespace wavloader {

mw::Wave ToSamples(const WaveArray& wave) {
  mw::Wave samples{};
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::uint8_t>(wave[i]);
  }
  return samples;
}

}  // namespace wavloader
