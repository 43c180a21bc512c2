#include "wave_plot.h"

namespace wavloader {
namespace {

PlotLine CentreLine(double width, double height) {
  return {0, height / 2, width, height / 2, PlotColor::CentreLine};
}

}  // namespace

std::vector<PlotLine> WavePlot(const WaveArray& wave, double width, double height) {
  std::vector<PlotLine> lines;
  lines.reserve(kWaveLength);
  for (int k = 1; k <= kWaveLength - 1; ++k) {
    lines.push_back({(k - 1) * width / 63, (255 - wave[k - 1]) / 259.0 * height, k * width / 63,
                     (255 - wave[k]) / 259.0 * height, PlotColor::Trace});
  }
  lines.push_back(CentreLine(width, height));
  return lines;
}

std::vector<PlotLine> EditorPlot(const WaveArray& wave, double width, double height) {
  std::vector<PlotLine> lines;
  lines.reserve(kWaveLength);
  lines.push_back(CentreLine(width, height));
  for (int i = 0; i <= kWaveLength - 2; ++i) {
    lines.push_back({i * width / 63, (255 - wave[i]) * height / 255, (i + 1) * width / 63,
                     (255 - wave[i + 1]) * height / 255, PlotColor::Trace});
  }
  return lines;
}

WaveArray Inverted(const WaveArray& wave) {
  WaveArray out{};
  for (int k = 0; k < kWaveLength; ++k) out[k] = static_cast<std::int16_t>(255 - wave[k]);
  return out;
}

}  // namespace wavloader
