// Where a waterfall of played cycles lies in a picture: one trace per row,
// the first row at the back (top left), each next row a step lower and a
// little to the right, in front of the rows before it. Pure; the widget
// (winparts/cycle_waterfall.h) paints it and tests check it.
#pragma once

namespace winparts {

struct WaterfallLayout {
  int rows = 0;
  double left = 0;        // x of sample 0 of the back row
  double top = 0;         // y of the back row's full-scale peak
  double traceWidth = 0;  // from the first sample to the last
  double amplitude = 0;   // height of full scale 1.0
  double step = 0;        // vertical distance from one row to the next
  double shift = 0;       // horizontal distance from one row to the next

  // The zero line of `row`.
  double Baseline(int row) const { return top + amplitude + row * step; }
  // The point of sample `k` of `samples` with value `value` (full scale 1.0).
  double X(int row, int k, int samples) const;
  double Y(int row, double value) const { return Baseline(row) - value * amplitude; }
};

// The layout of `rows` traces in a picture `width` by `height` pixels.
// Rows must be at least 1; a picture too small for the traces gives them
// no extent rather than a negative one.
WaterfallLayout LayOutWaterfall(double width, double height, int rows);

// The row whose zero line lies nearest to `y`, limited to the rows.
int RowAt(const WaterfallLayout& layout, double y);

}  // namespace winparts
