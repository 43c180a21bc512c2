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

// The odd part of `cycle` (128 values of full scale 1.0) over its first 64
// samples, (f(k) - f(127 - k)) / 2: all of it a stored wave can sound.
using OddHalf = std::array<double, mw::kWaveSamples>;
OddHalf OddHalfOf(std::span<const float, kPlayedSamples> cycle);

// `odd` times `gain` as unsigned 8 bits around 128, rounded to nearest
// (halves to even) and clamped to 0..255. `clipped`, when given, counts the
// samples the clamp changed.
mw::Wave QuantisedWave(const OddHalf& odd, double gain = 1.0, std::size_t* clipped = nullptr);

// The wave whose played cycle is closest to `cycle`: QuantisedWave of its
// odd half.
mw::Wave StoredWaveOf(std::span<const float, kPlayedSamples> cycle);

// The share of the energy of `cycle` in its even part (f(k) + f(127 - k)) / 2,
// which the instrument cannot play: 0 for an odd cycle, 1 for an even one,
// 0 for silence.
double EvenEnergyShare(std::span<const float, kPlayedSamples> cycle);

}  // namespace audio
