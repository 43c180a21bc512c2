#include "cycle_waterfall.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace winparts {
namespace {

constexpr int kCycleSamples = static_cast<int>(audio::kPlayedSamples);

// Sample points of one row, then its floor, so that the filled shape hides
// what lies behind the trace.
void RowShape(const WaterfallLayout& l, int row, const audio::Cycle& cycle, QPolygonF& trace,
              QPolygonF& shape) {
  trace.resize(kCycleSamples);
  for (int k = 0; k < kCycleSamples; ++k) {
    trace[k] = QPointF(l.X(row, k, kCycleSamples),
                       l.Y(row, static_cast<double>(cycle[static_cast<std::size_t>(k)])));
  }
  const double floor = l.Baseline(row) + l.amplitude;
  shape = trace;
  shape << QPointF(trace.back().x(), floor) << QPointF(trace.front().x(), floor);
}

}  // namespace

void PaintWaterfall(QPainter& painter, QSize size, const std::vector<audio::Cycle>& cycles,
                    int picked) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
  if (cycles.empty()) return;
  const WaterfallLayout l =
      LayOutWaterfall(size.width(), size.height(), static_cast<int>(cycles.size()));
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QPen trace(QColor::fromRgb(kWaterfallTrace), 0);
  const QPen pickedPen(QColor::fromRgb(kWaterfallPicked), 0);
  QPolygonF line, shape;
  for (int row = 0; row < l.rows; ++row) {
    RowShape(l, row, cycles[static_cast<std::size_t>(row)], line, shape);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(shape);
    painter.setPen(row == picked ? pickedPen : trace);
    painter.drawPolyline(line);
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
  QPainter painter(&image_);
  PaintWaterfall(painter, size(), cycles_, picked_);
  painter.end();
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
                                  QSize size) {
  dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  auto* waterfall = new CycleWaterfall(dock, waterfallName, size);
  auto* content = new QWidget(dock);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(controls);
  column->addWidget(waterfall);
  controls->show();
  dock->setWidget(content);
  return waterfall;
}

}  // namespace winparts
