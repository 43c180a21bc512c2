/*
 * Paints drawing orders given in twips onto a pixel canvas and shows it inside the frame's border.
 * Draw paints each line or dot and also keeps it, so that Replay can rebuild the picture after a
 * resize or a new backdrop. A Clear empties canvas and list together, which keeps the two in step.
 * Mouse positions go the other way, from widget pixels to twips.
 */
#include "picture_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "winparts/geometry.h"

namespace ostrane {
namespace {

constexpr double kTwips = winparts::kTwipsPerPixel;

QColor ToColor(const Rgb& c) {
  return QColor(c.r, c.g, c.b);
}

MouseButtons ButtonsHeld(Qt::MouseButtons buttons) {
  MouseButtons held = 0;
  if (buttons & Qt::LeftButton) held |= kLeftButton;
  if (buttons & Qt::RightButton) held |= kRightButton;
  if (buttons & Qt::MiddleButton) held |= kMiddleButton;
  // Further buttons share a single flag, so two of them held together look like one.
  if (buttons & ~(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) held |= kOtherButton;
  return held;
}

}  // namespace

PictureBox::PictureBox(QWidget* parent, const char* name, const winparts::TwipRect& place)
    : QFrame(parent) {
  setObjectName(QString::fromLatin1(name));
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  winparts::Place(this, place);
  // Gives Draw a canvas to paint on before the first resize event arrives.
  Blank();
}

void PictureBox::SetBackdrop(const QPixmap& backdrop) {
  backdrop_ = backdrop;
  Replay();
}

double PictureBox::InnerWidth() const {
  return contentsRect().width() * kTwips;
}

double PictureBox::InnerHeight() const {
  return contentsRect().height() * kTwips;
}

void PictureBox::PlaceInside(QWidget* child, const winparts::TwipRect& place) const {
  // Kept inside the border: a child as wide as the whole picture would
  // otherwise be cut off on the right.
  child->setGeometry(
      winparts::PixelRect(place).translated(contentsRect().topLeft()).intersected(contentsRect()));
}

void PictureBox::Blank() {
  // At least one pixel each way, because a QPainter cannot paint on an empty image.
  canvas_ = QImage(contentsRect().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  canvas_.fill(Qt::black);
  if (!backdrop_.isNull()) {
    QPainter painter(&canvas_);
    painter.drawPixmap(0, 0, backdrop_);
  }
}

// After a resize the kept drawing is painted again on a fresh canvas.
void PictureBox::Replay() {
  Blank();
  for (const DrawOp& op : drawing_) Paint(op);
  update();
}

void PictureBox::Draw(const std::vector<DrawOp>& ops) {
  for (const DrawOp& op : ops) {
    // The Clear itself is not kept, since Replay starts blank anyway: a line, a Clear and a dot
    // leave just the dot.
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

void PictureBox::Paint(const DrawOp& op) {
  if (const auto* line = std::get_if<Line>(&op)) {
    QPainter painter(&canvas_);
    // Width 0 is Qt's cosmetic pen, one pixel wide.
    painter.setPen(QPen(ToColor(line->colour), 0));
    painter.drawLine(
        QLineF(line->x1 / kTwips, line->y1 / kTwips, line->x2 / kTwips, line->y2 / kTwips));
  } else if (const auto* dot = std::get_if<Dot>(&op)) {
    // Floor, not a plain cast: -5 twips gives pixel -1 and is dropped, where a cast would put it
    // on pixel 0.
    const double x = std::floor(dot->x / kTwips);
    const double y = std::floor(dot->y / kTwips);
    if (x >= 0 && y >= 0 && x < canvas_.width() && y < canvas_.height()) {
      canvas_.setPixelColor(static_cast<int>(x), static_cast<int>(y), ToColor(dot->colour));
    }
  }
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.drawImage(contentsRect().topLeft(), canvas_);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  Replay();
}

QPointF PictureBox::Twips(const QPointF& local) const {
  // With a border of 2 pixels, pixel 12 becomes (12 - 2) * 15 = 150 twips. Nothing is clamped, so
  // a drag beyond the border can report negative values.
  return (local - QPointF(contentsRect().topLeft())) * kTwips;
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  const QPointF at = Twips(event->position());
  emit mouseDown(ButtonsHeld(event->buttons()), at.x(), at.y());
  event->accept();
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = Twips(event->position());
  emit mouseMove(ButtonsHeld(event->buttons()), at.x(), at.y());
  event->accept();
}

}  // namespace ostrane
