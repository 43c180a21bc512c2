// The harmonic editor's arithmetic: 62 sine harmonics summed into a wave,
// limited (or folded with OverFlow), offset by 128, then mixed with the wave
// read from the file (or put in its place with Exclusive) and clipped.
#pragma once

#include <array>
#include <cstdint>

#include "wave.h"
#include "winparts/core/harmonic_sum.h"

namespace wavloader {

inline constexpr int kHarmonics = winparts::kSummedHarmonics;
// Amplitude of harmonic h (1..62) at index h - 1, each 0..255.
using Amplitudes = std::array<int, kHarmonics>;

// Sum of the harmonics for each sample (winparts::SumHarmonics), the angle's
// quotient formed in double.
std::array<int, kWaveLength> SumHarmonics(const Amplitudes& amplitudes);

// One summed value limited and offset: above 127 it is cut to 127, or with
// OverFlow folded to round(v / 16 - 127) (which may stay above 127); below
// -128 it becomes -128; then 128 is added.
int LimitAndOffset(int summed, bool overflow);

// The harmonic wave: SumHarmonics, then LimitAndOffset for every sample.
WaveArray HarmonicWave(const Amplitudes& amplitudes, bool overflow);

// The side's wave from the harmonic wave: added to the file's wave (less the
// 128 offset), or alone with Exclusive; clipped to 0..255.
WaveArray MixHarmonicWave(const WaveArray& harmonic, const WaveArray& fileWave, bool exclusive);

}  // namespace wavloader
