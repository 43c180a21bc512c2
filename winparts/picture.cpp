#include "picture.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "geometry.h"

namespace winparts {
namespace {

QColor ToColor(const Rgb& c) {
  return QColor(c.r, c.g, c.b);
}

MouseButtons ButtonsHeld(Qt::MouseButtons buttons) {
  MouseButtons held = 0;
  if (buttons & Qt::LeftButton) held |= kLeftButton;
  if (buttons & Qt::RightButton) held |= kRightButton;
  if (buttons & Qt::MiddleButton) held |= kMiddleButton;
  if (buttons & ~(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) held |= kOtherButton;
  return held;
}

}  // namespace

Picture::Picture(QWidget* parent, Border border, double unitsPerPixel)
    : QFrame(parent), unitsPerPixel_(unitsPerPixel) {
  if (border == Border::Sunken) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  } else {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
  }
  Blank();
}

Picture* MakeTwipPicture(QWidget* parent, const char* name, const TwipRect& place) {
  auto* picture = new Picture(parent, Picture::Border::Sunken, kTwipsPerPixel);
  picture->setObjectName(QString::fromLatin1(name));
  Place(picture, place);
  return picture;
}

void Picture::SetBackdrop(const QPixmap& backdrop) {
  backdrop_ = backdrop;
  Replay();
}

double Picture::InnerWidth() const {
  return contentsRect().width() * unitsPerPixel_;
}

double Picture::InnerHeight() const {
  return contentsRect().height() * unitsPerPixel_;
}

void Picture::PlaceInside(QWidget* child, const TwipRect& place) const {
  // Kept inside the border: a child as wide as the whole picture would
  // otherwise be cut off on the right.
  child->setGeometry(
      PixelRect(place).translated(contentsRect().topLeft()).intersected(contentsRect()));
}

void Picture::Blank() {
  canvas_ = QImage(contentsRect().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  canvas_.fill(Qt::black);
  if (!backdrop_.isNull()) {
    QPainter painter(&canvas_);
    painter.drawPixmap(0, 0, backdrop_);
  }
}

// After a resize the kept drawing is painted again on a fresh canvas.
void Picture::Replay() {
  Blank();
  for (const DrawOp& op : drawing_) Paint(op);
  update();
}

void Picture::Draw(const std::vector<DrawOp>& ops) {
  for (const DrawOp& op : ops) {
    if (std::holds_alternative<Clear>(op)) {
      drawing_.clear();
      Blank();
    } else {
      drawing_.push_back(op);
      Paint(op);
    }
  }
  update();
}

void Picture::Redraw(const std::vector<Line>& lines) {
  std::vector<DrawOp> ops{Clear{}};
  ops.insert(ops.end(), lines.begin(), lines.end());
  Draw(ops);
}

std::vector<Line> Picture::lines() const {
  std::vector<Line> found;
  for (const DrawOp& op : drawing_) {
    if (const auto* line = std::get_if<Line>(&op)) found.push_back(*line);
  }
  return found;
}

void Picture::Paint(const DrawOp& op) {
  const double scale = unitsPerPixel_;
  if (const auto* line = std::get_if<Line>(&op)) {
    QPainter painter(&canvas_);
    painter.setPen(QPen(ToColor(line->colour), 0));
    painter.drawLine(
        QLineF(line->x1 / scale, line->y1 / scale, line->x2 / scale, line->y2 / scale));
  } else if (const auto* dot = std::get_if<Dot>(&op)) {
    const double x = std::floor(dot->x / scale);
    const double y = std::floor(dot->y / scale);
    if (x >= 0 && y >= 0 && x < canvas_.width() && y < canvas_.height()) {
      canvas_.setPixelColor(static_cast<int>(x), static_cast<int>(y), ToColor(dot->colour));
    }
  }
}

void Picture::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.drawImage(contentsRect().topLeft(), canvas_);
}

void Picture::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  Replay();
}

QPointF Picture::Units(const QPointF& local) const {
  return (local - QPointF(contentsRect().topLeft())) * unitsPerPixel_;
}

void Picture::mousePressEvent(QMouseEvent* event) {
  const QPointF at = Units(event->position());
  emit mouseDown(ButtonsHeld(event->buttons()), at.x(), at.y());
  event->accept();
}

void Picture::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = Units(event->position());
  emit mouseMove(ButtonsHeld(event->buttons()), at.x(), at.y());
  event->accept();
}

}  // namespace winparts
