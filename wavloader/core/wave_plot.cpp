/*
 * Hands a side's wave to the shared plotter in two variants, which differ in where zero lies and
 * in whether the centre line comes before or after the trace.
 */
#include "wave_plot.h"

namespace wavloader {

using winparts::CentreLineOrder;
using winparts::ZeroLevel;

std::vector<winparts::Line> WavePlot(const WaveArray& wave, double width, double height) {
  return winparts::PlotWave(
      wave, {0, width, height, ZeroLevel::AboveBottom, CentreLineOrder::AfterTrace});
}

std::vector<winparts::Line> EditorPlot(const WaveArray& wave, double width, double height) {
  return winparts::PlotWave(wave,
                            {0, width, height, ZeroLevel::OnBottom, CentreLineOrder::BeforeTrace});
}

// Applying it twice gives the wave back: 10 becomes 245, then 10.
WaveArray Inverted(const WaveArray& wave) {
  WaveArray out{};
  for (int k = 0; k < kWaveLength; ++k) out[k] = static_cast<std::int16_t>(255 - wave[k]);
  return out;
}

}  // namespace wavloader
