// Where things lie in the level editor and the wave display. All
// coordinates are in the picture's own scale units; the core does not care
// which (the window passes twips). Every function here is pure.
#pragma once

#include <array>
#include <vector>

#include "types.h"

namespace ostrane {

// The level editor's inner area: left edge 0, top `top` (T), inner width
// `width` (W) and inner height `height` (H).
struct EditorGeometry {
  double width = 0;
  double height = 0;
  double top = 0;
};

// The wave display's inner area: left edge `left` (L), inner width W and
// inner height H. Its y coordinates count from 0 at the top with no offset.
struct DisplayGeometry {
  double left = 0;
  double width = 0;
  double height = 0;
};

// Largest editor width or height accepted, in scale units.
inline constexpr double kMaxExtent = 1e9;
// A right-button drag shows a new wave only within this many scale units
// from the left of a column.
inline constexpr int kWaveShowBand = 30;

// `columnWidth`: W rounded half to even, then divided by 60, whole part.
// Derive it again before every use; it follows the editor's current width.
// Throws std::invalid_argument naming W when W is not a number, rounds below
// 60 (no column would be a unit wide) or exceeds kMaxExtent.
int ColumnWidth(double width);

// y of level v in the level editor: (255 - v) * H / 256 + T, so 255 is the
// top edge and 0 lies a 256th of the height above the bottom edge.
double LevelY(int level, const EditorGeometry& editor);

// The wave and level under the pointer.
struct Position {
  int wave = 1;   // 1..61
  int level = 0;  // 0..255
  bool operator==(const Position&) const = default;
};

// Wave: X rounded half to even, integer-divided by `columnWidth`, plus 1
// (wave 1 for any X < 0), limited to 1..61. Level: 255 * (H - Y) rounded,
// integer-divided by H rounded, cut towards zero, limited to 0..255; a
// pointer above or below the editor gives 255 or 0.
// Throws std::invalid_argument naming the value when X or Y is not a number,
// or when the geometry is unusable (see ColumnWidth; H must round to 1 or
// more and stay within kMaxExtent; T must be finite).
Position PositionUnderPointer(double x, double y, const EditorGeometry& editor);

// Whether a mouse move with the right button alone shows a wave: X rounded,
// modulo `columnWidth` with the remainder taking the sign of X, below 30.
// Throws std::invalid_argument when X is not a number or columnWidth < 1.
bool ShowsWaveOnMove(double x, int column_width);

// The level curve as drawn: 60 green segments, segment i from
// ((i - 1) * columnWidth, LevelY(level of wave i)) to
// (i * columnWidth, LevelY(level of wave i + 1)). Nothing else is drawn.
// Throws as ColumnWidth and PositionUnderPointer do for bad geometry.
std::array<Line, kWaves - 1> LevelCurveLines(const LevelCurve& curve, const EditorGeometry& editor);

// A wave as drawn in the wave display: for j = 1..63 a blue centre line from
// (L, H / 2) to (W, H / 2), then a green segment from
// ((j - 1) * W / 63, (255 - s(j)) / 259 * H) to (j * W / 63, (255 - s(j + 1)) / 259 * H);
// 126 lines in that order. The divisor 259 leaves 0 a little above the bottom.
// Throws std::invalid_argument naming a value that is not finite.
std::vector<Line> WaveDisplayLines(const Samples& samples, const DisplayGeometry& display);

}  // namespace ostrane
