// Band-limited resampling of one period of a periodic signal, through
// libsamplerate at its best sinc quality: the period is surrounded by copies
// of itself so that the filter sees the signal it belongs to, never an edge.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "base/result.h"

namespace audio {

// `cycle` (at least one sample) as `size` samples of the same period. A
// cycle that already has `size` samples comes back unchanged.
base::Result<std::vector<float>> ResampleCycle(std::span<const float> cycle, std::size_t size);

}  // namespace audio
