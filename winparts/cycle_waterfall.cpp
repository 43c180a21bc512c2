#include "cycle_waterfall.h"

#include "geometry.h"
#include "zoom_layout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace winparts {
namespace {

constexpr int kCycleSamples = static_cast<int>(audio::kPlayedSamples);

// The value of `cycle` at fractional sample `at`, joined by straight lines.
double ValueAt(const audio::Cycle& cycle, double at) {
  const int k = std::clamp(static_cast<int>(at), 0, kCycleSamples - 2);
  const double a = cycle[static_cast<std::size_t>(k)];
  return a + (at - k) * (cycle[static_cast<std::size_t>(k + 1)] - a);
}

}  // namespace

// Front to back with a horizon per pixel column: a row shows only above
// everything the rows in front of it have covered, so each column of each
// row costs a few operations and nothing is painted twice. Fast enough for
// every mouse move. A column takes the run of the trace over its own width
// (to half a pixel on each side), so every sample lands in the column that
// holds it and neighbouring columns join.
void PaintWaterfall(QImage& image, const std::vector<audio::Cycle>& cycles, int picked) {
  image.fill(QColor(Qt::black));
  const int width = image.width();
  const int height = image.height();
  if (cycles.empty() || width == 0 || height == 0) return;
  const int rows = static_cast<int>(cycles.size());
  const WaterfallLayout l = LayOutWaterfall(width, height, rows);
  std::vector<int> horizon(static_cast<std::size_t>(width), height);
  const double samplesPerPixel = l.traceWidth > 0 ? (kCycleSamples - 1) / l.traceWidth : 0;
  const auto pixelY = [&](int row, double value) {
    return std::clamp(static_cast<int>(std::floor(l.Y(row, value) + 0.5)), 0, height - 1);
  };
  for (int row = rows - 1; row >= 0; --row) {
    const audio::Cycle& cycle = cycles[static_cast<std::size_t>(row)];
    const QRgb colour = row == picked ? kWaterfallPicked : kWaterfallTrace;
    const double left = l.X(row, 0, kCycleSamples);
    const double right = l.X(row, kCycleSamples - 1, kCycleSamples);
    const int first = std::max(0, static_cast<int>(std::floor(left + 0.5)));
    const int last = std::min(width - 1, static_cast<int>(std::floor(right + 0.5)));
    for (int x = first; x <= last; ++x) {
      const double from = std::max(0.0, (x - 0.5 - left) * samplesPerPixel);
      const double to = std::min(kCycleSamples - 1.0, (x + 0.5 - left) * samplesPerPixel);
      double low = std::min(ValueAt(cycle, from), ValueAt(cycle, to));
      double high = std::max(ValueAt(cycle, from), ValueAt(cycle, to));
      for (int k = static_cast<int>(std::ceil(from)); k <= to; ++k) {
        low = std::min(low, static_cast<double>(cycle[static_cast<std::size_t>(k)]));
        high = std::max(high, static_cast<double>(cycle[static_cast<std::size_t>(k)]));
      }
      const int top = pixelY(row, high);
      const int bottom = pixelY(row, low);
      int& covered = horizon[static_cast<std::size_t>(x)];
      for (int py = top; py <= bottom && py < covered; ++py) {
        reinterpret_cast<QRgb*>(image.scanLine(py))[x] = colour;
      }
      covered = std::min(covered, top);
    }
  }
}

CycleWaterfall::CycleWaterfall(QWidget* parent, const char* name, QSize size) : QWidget(parent) {
  setObjectName(QString::fromLatin1(name));
  setFixedSize(size);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
  Repaint();
}

void CycleWaterfall::SetCycles(std::vector<audio::Cycle> cycles) {
  cycles_ = std::move(cycles);
  Repaint();
}

void CycleWaterfall::SetPicked(int row) {
  if (row == picked_) return;
  picked_ = row;
  Repaint();
}

WaterfallLayout CycleWaterfall::Layout() const {
  return LayOutWaterfall(width(), height(), std::max(1, static_cast<int>(cycles_.size())));
}

void CycleWaterfall::Repaint() {
  if (image_.size() != size()) image_ = QImage(size(), QImage::Format_RGB32);
  PaintWaterfall(image_, cycles_, picked_);
  update();
}

void CycleWaterfall::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

void CycleWaterfall::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || cycles_.empty()) return;
  emit rowClicked(RowAt(Layout(), event->position().y()));
}

void CycleWaterfall::resizeEvent(QResizeEvent*) {
  Repaint();
}

CycleWaterfall* FillWaterfallDock(QDockWidget* dock, const char* waterfallName, QWidget* controls,
                                  int widthTwips, int heightTwips) {
  dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  auto* waterfall =
      new CycleWaterfall(dock, waterfallName, PixelSize(widthTwips, heightTwips, ZoomOf(dock)));
  SetFixedTwipSize(waterfall, widthTwips, heightTwips);
  auto* content = new QWidget(dock);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(controls);
  column->addWidget(waterfall);
  controls->show();
  dock->setWidget(content);
  // Under the designed area, and as readable: title and controls grow too.
  FollowZoom(dock);
  return waterfall;
}

}  // namespace winparts
