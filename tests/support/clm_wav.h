// WAV wavetables as software synthesizers write them: float frames one after
// the other, with a `clm ` chunk naming the frame size before the data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/played_cycle.h"
#include "audio/wav_bytes.h"

namespace testsupport {

// `samples` as a float WAV with the `clm ` chunk text `clm` ("<!>2048 ...").
inline std::vector<std::uint8_t> ClmWav(const std::vector<float>& samples, const std::string& clm) {
  const audio::WavChunk chunk{{'c', 'l', 'm', ' '}, clm};
  return *audio::FloatWavBytes(samples, 44100, {&chunk, 1});
}

// The played cycles of `waves` as 128-sample frames, which map back to the
// waves themselves: no resampling, odd already.
inline std::vector<float> PlayedFrames(const std::vector<mw::Wave>& waves) {
  std::vector<float> samples;
  for (const mw::Wave& wave : waves) {
    for (const int v : audio::PlayedCycleOf(wave))
      samples.push_back(static_cast<float>(v) / 128.0f);
  }
  return samples;
}

}  // namespace testsupport
