/*
 * Resamples each played cycle to the requested frame size, joins the results in one sample vector,
 * scales that vector if asked, and hands it to the WAV writer together with a chunk that states
 * the frame size.
 */
#include "wavetable_wav.h"

#include <algorithm>
#include <cmath>

#include "audio/cycle_resample.h"
#include "audio/wav_bytes.h"

namespace mwsyx {

std::string ClmText(std::size_t frame) {
  return "<!>" + std::to_string(frame) + " 00000000 wavetable (mwsyx)";
}

base::Result<std::vector<std::uint8_t>> WavetableWav(
    std::span<const std::array<float, audio::kPlayedSamples>> cycles, std::size_t frame,
    Normalize normalize) {
  std::vector<float> samples;
  samples.reserve(cycles.size() * frame);
  for (const auto& cycle : cycles) {
    base::Result<std::vector<float>> resampled = audio::ResampleCycle(cycle, frame);
    if (!resampled) return std::move(resampled).error();
    samples.insert(samples.end(), resampled->begin(), resampled->end());
  }
  if (normalize == Normalize::TablePeak) {
    float peak = 0;
    for (float x : samples) peak = std::max(peak, std::abs(x));
    // An all-zero table has peak 0 and stays as it is, since dividing by it would give NaN.
    if (peak > 0) {
      for (float& x : samples) x /= peak;
    }
  }

  const audio::WavChunk clm{{'c', 'l', 'm', ' '}, ClmText(frame)};
  return audio::FloatWavBytes(samples, kExportRate, std::span(&clm, 1));
}

}  // namespace mwsyx
