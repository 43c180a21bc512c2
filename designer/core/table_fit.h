// Bringing an existing wavetable into the designer: for each wave, the 62
// levels (0..255) whose synthesis comes closest to it.
//
// The designer's harmonics are nearly orthogonal sines (harmonic h runs
// through h half periods across the 64 samples), so a least-squares fit on
// that basis, with every level kept inside 0..255, finds the levels of a
// wave the designer made up to its rounding. The rounding of the synthesis
// (after every harmonic) and the limit at the sample range are then taken
// into account by improving the rounded levels against the synthesis itself,
// so that a wave the designer made, and that did not clip, comes back with
// exactly its levels.
#pragma once

#include <array>

#include "types.h"

namespace ostrane {

using WaveLevels = std::array<int, kHarmonics>;  // entry h - 1 is harmonic h

struct WaveFit {
  WaveLevels levels{};
  Samples synthesised{};  // what the designer makes of `levels`
  int largest_error = 0;  // over the 64 samples, against the target
};

// `target`: 64 samples 0..255 with 128 as the zero line. A target with
// parts the designer cannot make (a negative harmonic, a sound that is not
// odd about its middle) gives the nearest design, with its error.
WaveFit FitWave(const Samples& target);

// The least-squares levels before any rounding, each within 0..255.
std::array<double, kHarmonics> LeastSquaresLevels(const Samples& target);

}  // namespace ostrane
