/*
 * Keeps both the plot lines and a pixmap painted from them, so that a repaint only copies the
 * pixmap and a resize replays the lines.
 */
#include "wave_picture.h"

#include <QPainter>

namespace wavloader {

WavePicture::WavePicture(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::black);
  setPalette(p);
  setAutoFillBackground(true);
}

void WavePicture::Draw(const std::vector<PlotLine>& lines) {
  lines_ = lines;
  Render();
  update();
}

void WavePicture::Render() {
  // QPainter cannot paint on a null pixmap, so an empty inner area still gets one pixel.
  image_ = QPixmap(contentsRect().size().expandedTo(QSize(1, 1)));
  image_.fill(Qt::black);
  QPainter painter(&image_);
  for (const PlotLine& line : lines_) {
    painter.setPen(line.color == PlotColor::Trace ? QColor(0, 255, 0) : QColor(0, 0, 255));
    painter.drawLine(QLineF(line.x1, line.y1, line.x2, line.y2));
  }
}

// The lines keep their coordinates; only the canvas takes the new size.
void WavePicture::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  Render();
}

void WavePicture::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.drawPixmap(contentsRect().topLeft(), image_);
}

}  // namespace wavloader
