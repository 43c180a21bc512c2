#include "waterfall.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace winparts {
namespace {

constexpr double kMargin = 4;
// The rows together lean over by this share of the width.
constexpr double kLean = 0.12;
// Full scale takes this share of the height; the steps share the rest.
constexpr double kPeakShare = 0.22;

}  // namespace

double WaterfallLayout::X(int row, int k, int samples) const {
  const double span = samples > 1 ? traceWidth / (samples - 1) : 0;
  return left + row * shift + k * span;
}

WaterfallLayout LayOutWaterfall(double width, double height, int rows) {
  if (rows < 1) throw std::invalid_argument("a waterfall of " + std::to_string(rows) + " rows");
  WaterfallLayout l;
  l.rows = rows;
  const double w = std::max(0.0, width - 2 * kMargin);
  const double h = std::max(0.0, height - 2 * kMargin);
  l.left = kMargin;
  l.top = kMargin;
  const double lean = rows > 1 ? w * kLean : 0;
  l.shift = rows > 1 ? lean / (rows - 1) : 0;
  l.traceWidth = w - lean;
  l.amplitude = rows > 1 ? h * kPeakShare : h / 2;
  l.step = rows > 1 ? (h - 2 * l.amplitude) / (rows - 1) : 0;
  return l;
}

int RowAt(const WaterfallLayout& layout, double y) {
  if (layout.rows <= 1 || layout.step <= 0) return 0;
  const double row = std::round((y - layout.top - layout.amplitude) / layout.step);
  return static_cast<int>(std::clamp(row, 0.0, static_cast<double>(layout.rows - 1)));
}

}  // namespace winparts
