/*
 * Maps a pointer position to a wave and a level, and turns curves and samples into the lines that
 * draw them. Pointer lookup and curve drawing share ColumnWidth, so the column of wave w begins
 * exactly where the curve has its point for w. Sizes are checked before they divide or are cast to
 * integers, and a bad one ends in std::invalid_argument.
 */
#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "winparts/core/rounding.h"
#include "winparts/core/wave_plot.h"

namespace ostrane {

using winparts::RoundHalfEven;
namespace {

// The 61 waves are points on the curve, with 60 columns between them.
constexpr int kColumns = kWaves - 1;
constexpr double kLevelSteps = 256.0;  // drawing: 0 sits a step above the bottom

// Default stream formatting keeps six significant digits, so 1234567 reads 1.23457e+06 in a
// message.
std::string Describe(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

[[noreturn]] void Reject(const std::string& what, double value, const std::string& why) {
  throw std::invalid_argument(what + " " + Describe(value) + " " + why);
}

void CheckFinite(const std::string& what, double value) {
  if (!std::isfinite(value)) Reject(what, value, "is not a finite number");
}

// Refuses NaN alone: an infinite value passes here, unlike in CheckFinite.
void CheckNumber(const std::string& what, double value) {
  if (std::isnan(value)) throw std::invalid_argument(what + " is not a number");
}

// H rounded, after checking that it can divide.
std::int64_t RoundedHeight(double height) {
  CheckFinite("level editor height", height);
  const double rounded = RoundHalfEven(height);
  // Tests the rounded value, as that is the divisor: 0.5 rounds to 0 and is refused, 0.6 rounds to
  // 1 and passes.
  if (rounded < 1) Reject("level editor height", height, "rounds to less than 1");
  if (rounded > kMaxExtent) Reject("level editor height", height, "is beyond 1e9");
  return static_cast<std::int64_t>(rounded);
}

}  // namespace

int ColumnWidth(double width) {
  CheckFinite("level editor width", width);
  const double rounded = RoundHalfEven(width);
  if (rounded < kColumns) Reject("level editor width", width, "is too narrow for 60 columns");
  if (rounded > kMaxExtent) Reject("level editor width", width, "is beyond 1e9");
  // The remainder is dropped: a width of 659 gives columns of 10, so the curve ends at 600 and 59
  // units stay free on the right.
  return static_cast<int>(static_cast<std::int64_t>(rounded) / kColumns);
}

double LevelY(int level, const EditorGeometry& editor) {
  return (kMaxLevel - level) * editor.height / kLevelSteps + editor.top;
}

Position PositionUnderPointer(double x, double y, const EditorGeometry& editor) {
  CheckNumber("pointer X", x);
  CheckNumber("pointer Y", y);
  CheckFinite("level editor top", editor.top);
  const int column_width = ColumnWidth(editor.width);
  const std::int64_t height = RoundedHeight(editor.height);

  Position at;
  // A negative X skips the division and keeps the default wave 1.
  if (x >= 0) {
    // Past the last column the wave is limited anyway, so huge X cannot overflow.
    const double column = std::floor(std::min(RoundHalfEven(x), 1e15) / column_width);
    // Limited before the cast so that it fits an int; adding 1 can still give 62, which the clamp
    // below brings back to 61.
    at.wave = static_cast<int>(std::min(column, static_cast<double>(kWaves))) + 1;
  }
  at.wave = std::clamp(at.wave, 1, kWaves);

  // Anything beyond 256 heights above or below is limited to 255 or 0 anyway.
  const double limit = static_cast<double>(height) * 256;
  // Limiting before the cast keeps a huge Y within 64 bits. With height 2560 and Y 1280 this is
  // 326400, and the division below gives 127.
  const double scaled = std::clamp(RoundHalfEven(kMaxLevel * (editor.height - y)), -limit, limit);
  const std::int64_t level = static_cast<std::int64_t>(scaled) / height;  // cut towards zero
  at.level = static_cast<int>(std::clamp<std::int64_t>(level, 0, kMaxLevel));
  return at;
}

// With columns of 60, X 89 leaves 29 and shows the wave, while 90 leaves 30 and does not. A
// negative X leaves a remainder of 0 or less, so it passes, as does any X when columns are at most
// 30 wide.
bool ShowsWaveOnMove(double x, int column_width) {
  CheckNumber("pointer X", x);
  if (column_width < 1) {
    throw std::invalid_argument("column width " + std::to_string(column_width) + " is below 1");
  }
  // fmod is exact and keeps the sign of X, whatever its size.
  return std::fmod(RoundHalfEven(x), column_width) < kWaveShowBand;
}

std::array<Line, kWaves - 1> LevelCurveLines(const LevelCurve& curve,
                                             const EditorGeometry& editor) {
  const int column_width = ColumnWidth(editor.width);
  CheckFinite("level editor height", editor.height);
  CheckFinite("level editor top", editor.top);
  std::array<Line, kColumns> lines{};
  for (int i = 1; i <= kColumns; ++i) {
    // curve[i - 1] holds the level of wave i, so each segment starts where the one before it
    // ended.
    lines[i - 1] = Line{static_cast<double>((i - 1) * column_width), LevelY(curve[i - 1], editor),
                        static_cast<double>(i * column_width), LevelY(curve[i], editor), kGreen};
  }
  return lines;
}

std::vector<Line> WaveDisplayLines(const Samples& samples, const DisplayGeometry& display) {
  CheckFinite("wave display left", display.left);
  CheckFinite("wave display width", display.width);
  CheckFinite("wave display height", display.height);
  return winparts::PlotWave(
      samples, {display.left, display.width, display.height, winparts::ZeroLevel::AboveBottom,
                winparts::CentreLineOrder::BeforeEverySegment});
}

}  // namespace ostrane
