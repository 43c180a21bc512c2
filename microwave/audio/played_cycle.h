// The instrument stores 64 samples of a wave and plays 128: the stored ones,
// then the same read backwards and negated, Wave[64 + n] = -Wave[63 - n]
// around the centre 128. So any cycle it plays is odd about its middle, and
// a cycle from outside can only be brought in through its odd part.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "sendwt/sysex.h"

namespace audio {

inline constexpr std::size_t kPlayedSamples = 2 * mw::kWaveSamples;
inline constexpr int kCentre = 128;

// Sample values around the centre: stored value - 128, then the mirror.
using PlayedCycle = std::array<int, kPlayedSamples>;

PlayedCycle PlayedCycleOf(const mw::Wave& wave);

// The wave whose played cycle is closest to `cycle` (128 values of full
// scale 1.0): its odd part (f(k) - f(127 - k)) / 2, first 64 samples,
// as unsigned 8 bits around 128, rounded to nearest (halves to even) and
// clamped to 0..255.
mw::Wave StoredWaveOf(std::span<const float, kPlayedSamples> cycle);

}  // namespace audio
