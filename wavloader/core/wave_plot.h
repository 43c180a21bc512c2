// A side's picture: Velmora's two ways of plotting its wave, in the
// picture's own units (origin top left, y downwards), unrounded.
#pragma once

#include <vector>

#include "wave.h"
#include "winparts/core/wave_plot.h"

namespace wavloader {

// After loading or inverting: 63 trace segments, sample 255 on the top edge
// and 0 at 255/259 of the height, then the centre line over them.
std::vector<winparts::Line> WavePlot(const WaveArray& wave, double width, double height);

// After a harmonic edit: the centre line first, then the trace, with 0 on
// the bottom edge (divisor 255).
std::vector<winparts::Line> EditorPlot(const WaveArray& wave, double width, double height);

// Inverting turns every entry v into 255 - v.
WaveArray Inverted(const WaveArray& wave);

}  // namespace wavloader
