// A 64-sample wave as both window programs plot it: 63 green trace segments
// across the width and a blue centre line at half the height. The programs
// differ in where 0 sits, where the centre line starts and in which order
// the lines cover each other; each keeps its own look through a style.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drawing.h"

namespace winparts {

inline constexpr int kPlotSamples = 64;
inline constexpr Rgb kTraceColour = kGreen;
inline constexpr Rgb kCentreLineColour = kBlue;

enum class ZeroLevel {
  AboveBottom,  // y = (255 - s) / 259 * H: 0 lies a little above the bottom edge
  OnBottom,     // y = (255 - s) * H / 255: 0 lies on the bottom edge
};

enum class CentreLineOrder {
  AfterTrace,          // the centre line over the trace
  BeforeTrace,         // the trace over the centre line
  BeforeEverySegment,  // drawn again before each segment: 126 lines
};

struct WavePlotStyle {
  double left = 0;    // where the centre line starts
  double width = 0;   // the trace spans 0..width; the centre line ends there too
  double height = 0;  // y counts from 0 at the top
  ZeroLevel zero = ZeroLevel::AboveBottom;
  CentreLineOrder order = CentreLineOrder::AfterTrace;
};

// Segment k (1..63) runs from ((k - 1) * W / 63, y(s(k - 1))) to
// (k * W / 63, y(s(k))); coordinates are not rounded.
std::vector<Line> PlotWave(std::span<const std::int16_t, kPlotSamples> samples,
                           const WavePlotStyle& style);
std::vector<Line> PlotWave(std::span<const std::uint8_t, kPlotSamples> samples,
                           const WavePlotStyle& style);

}  // namespace winparts
