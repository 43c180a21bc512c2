// The designer's additive synthesis: every wave is the sum of 62 harmonics,
// each a sine whose amplitude is half its level in that wave.
#pragma once

#include "types.h"

namespace ostrane {

// Wave w (1..61) of the design: the harmonics' sum with the angle's quotient
// in single precision (winparts::SumHarmonics), then limited to -128..127 and offset
// by 128, so every sample lies in 0..255 and 128 is the zero line.
// Throws std::out_of_range naming w when it is outside 1..61.
Samples SynthesiseWave(const LevelTable& levels, int w);

// Every wave of the design at once, with the same bytes as SynthesiseWave
// for each: the sines are taken once for every harmonic and sample, and a
// harmonic at level 0 adds nothing to any sum, so it is passed over. Fast
// enough to run on every mouse move.
DesignedWaves SynthesiseTable(const LevelTable& levels);

// The pure sine of harmonic h (1..62) shown when it is selected:
// round(sin(angle) * 127 + 127), the angle as in SynthesiseWave, values 0..254. Independent of the
// levels. Throws std::out_of_range naming h when it is outside 1..62.
Samples SinePreview(int h);

}  // namespace ostrane
