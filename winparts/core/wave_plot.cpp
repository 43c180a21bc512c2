/*
 * Turns 64 samples into the list of lines that draws them. Both PlotWave overloads widen their
 * samples to int and pass them to Plot, which walks the segments, gets each height from SampleY
 * and puts the centre line where the style's order asks. Nothing is kept between calls.
 */
#include "wave_plot.h"

#include <array>

namespace winparts {
namespace {

constexpr int kSegments = kPlotSamples - 1;
constexpr int kTop = 255;

// At height 259, sample 255 gives y 0 in both forms, while sample 0 gives 255 above the bottom and
// 259 on it. Samples outside 0..255 are not clamped and land outside the height.
double SampleY(int sample, const WavePlotStyle& style) {
  // The two forms round differently; each program keeps its own.
  if (style.zero == ZeroLevel::AboveBottom) return (kTop - sample) / 259.0 * style.height;
  return (kTop - sample) * style.height / 255;
}

std::vector<Line> Plot(const std::array<int, kPlotSamples>& s, const WavePlotStyle& style) {
  const Line centre{style.left, style.height / 2, style.width, style.height / 2, kCentreLineColour};
  std::vector<Line> lines;
  // Room for the longest case, 63 segments with a centre line before each.
  lines.reserve(2 * kSegments);
  if (style.order == CentreLineOrder::BeforeTrace) lines.push_back(centre);
  for (int k = 1; k <= kSegments; ++k) {
    if (style.order == CentreLineOrder::BeforeEverySegment) lines.push_back(centre);
    // The int is multiplied by the double width first, so dividing by 63 keeps the fraction.
    lines.push_back({(k - 1) * style.width / kSegments, SampleY(s[k - 1], style),
                     k * style.width / kSegments, SampleY(s[k], style), kTraceColour});
  }
  if (style.order == CentreLineOrder::AfterTrace) lines.push_back(centre);
  return lines;
}

template <typename T>
std::array<int, kPlotSamples> Widened(std::span<const T, kPlotSamples> samples) {
  std::array<int, kPlotSamples> wide{};
  for (int k = 0; k < kPlotSamples; ++k) wide[k] = samples[k];
  return wide;
}

}  // namespace

std::vector<Line> PlotWave(std::span<const std::int16_t, kPlotSamples> samples,
                           const WavePlotStyle& style) {
  return Plot(Widened(samples), style);
}

std::vector<Line> PlotWave(std::span<const std::uint8_t, kPlotSamples> samples,
                           const WavePlotStyle& style) {
  return Plot(Widened(samples), style);
}

}  // namespace winparts
