// The lines that draw a wave in a side's picture, in drawing order, in the
// picture's own units (origin top left, y downwards), unrounded.
#pragma once

#include <vector>

#include "wave.h"

namespace wavloader {

enum class PlotColor { Trace, CentreLine };  // green, blue

struct PlotLine {
  double x1, y1, x2, y2;
  PlotColor color;
};

// After loading or inverting: 63 trace segments, sample 255 on the top edge
// and 0 at 255/259 of the height, then the centre line over them.
std::vector<PlotLine> WavePlot(const WaveArray& wave, double width, double height);

// After a harmonic edit: the centre line first, then the trace, with 0 on
// the bottom edge (divisor 255).
std::vector<PlotLine> EditorPlot(const WaveArray& wave, double width, double height);

// Inverting turns every entry v into 255 - v.
WaveArray Inverted(const WaveArray& wave);

}  // namespace wavloader
