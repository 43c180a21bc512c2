// Mono 32-bit float WAV files made in memory, so that the caller can
// replace the file on disk in one step. The same samples always give the
// same bytes: no time stamp (no PEAK chunk), and an 18-byte `fmt ` chunk as
// readers expect for floating-point samples.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

namespace audio {

// A chunk of the file's own, written before the samples (`clm ` and the like).
struct WavChunk {
  std::array<char, 4> id;
  std::string data;
};

base::Result<std::vector<std::uint8_t>> FloatWavBytes(std::span<const float> samples,
                                                      int sample_rate,
                                                      std::span<const WavChunk> chunks = {});

}  // namespace audio
