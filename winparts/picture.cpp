/*
 * Keeps a drawing twice: as a list of ops in drawing_ and as pixels in canvas_, which paintEvent
 * merely copies to the screen. Draw adds to both. When the size, zoom or backdrop changes, Replay
 * makes a new canvas and paints the kept ops onto it, so the pixels can be rebuilt from the list.
 * Paint turns scale units into canvas pixels, and Units turns mouse points back the same way.
 * After SetZoom, ZoomApplied puts the children back in place; it measures against the contents
 * rectangle, so the picture must have its new geometry by then.
 */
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

// PlaceInside stores a child's designed place under this name and ZoomApplied looks it up, so both
// must use the same key.
constexpr char kInsideProperty[] = "winparts_twipPlaceInside";

MouseButtons ButtonsHeld(Qt::MouseButtons buttons) {
  MouseButtons held = 0;
  if (buttons & Qt::LeftButton) held |= kLeftButton;
  if (buttons & Qt::RightButton) held |= kRightButton;
  if (buttons & Qt::MiddleButton) held |= kMiddleButton;
  // Further buttons share one bit, so a press of a side button alone still gives a value other
  // than 0.
  if (buttons & ~(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) held |= kOtherButton;
  return held;
}

}  // namespace

Picture::Picture(QWidget* parent, Border border, double unitsPerPixel)
    : QFrame(parent), border_(border), unitsPerPixel_(unitsPerPixel) {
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
  // Read after the frame style is set, since the style decides the width. SetZoom scales from this
  // 100 % width, not from the current one, so repeated zooms do not add up.
  designBorder_ = frameWidth();
  Blank();
}

void Picture::SetZoom(Zoom zoom) {
  if (zoom == zoom_) return;
  zoom_ = zoom;
  if (border_ == Border::Sunken) {
    // The style's sunken panel has a fixed width; a plain one grows.
    if (zoom == Zoom()) {
      setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    } else {
      setFrameStyle(QFrame::Panel | QFrame::Sunken);
      setLineWidth(zoom.LineWidth(designBorder_));
    }
  } else {
    setLineWidth(zoom.LineWidth(designBorder_));
  }
  // A new line width alters the contents rectangle even when the widget keeps its size and gets no
  // resize event, so the canvas is rebuilt here as well.
  Replay();
}

void Picture::ZoomApplied() {
  // Children without a stored place are left alone. The others are worked out afresh from their
  // 100 % twips, not from their present geometry, so rounding does not pile up over several zooms.
  for (QObject* child : children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr || !widget->property(kInsideProperty).isValid()) continue;
    const QRect place = widget->property(kInsideProperty).toRect();
    widget->setGeometry(PixelRect({place.x(), place.y(), place.width(), place.height()}, zoom_)
                            .translated(contentsRect().topLeft())
                            .intersected(contentsRect()));
  }
  // Emitted last, so listeners find the children at their new places.
  emit zoomed();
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

// At 100 % the real contents size is used. At a zoom the designed place is preferred, because
// scaling a rounded size back can miss by a pixel. For example, 3000 twips with a 2 pixel border
// give 200 - 4 = 196 pixels, which InnerWidth reports as 2940 twips.
QSizeF Picture::DesignInner() const {
  if (zoom_ == Zoom()) return contentsRect().size();
  const QVariant place = property(kTwipPlaceProperty);
  if (place.isValid()) {
    const QRect twips = place.toRect();
    return QSizeF(TwipsToPixels(twips.width()) - 2 * designBorder_,
                  TwipsToPixels(twips.height()) - 2 * designBorder_);
  }
  return QSizeF(std::round(zoom_.Unscaled(contentsRect().width())),
                std::round(zoom_.Unscaled(contentsRect().height())));
}

double Picture::InnerWidth() const {
  return DesignInner().width() * unitsPerPixel_;
}

double Picture::InnerHeight() const {
  return DesignInner().height() * unitsPerPixel_;
}

// The child must already be a direct child of this picture: the geometry is relative to it, and
// ZoomApplied walks only its own children.
void Picture::PlaceInside(QWidget* child, const TwipRect& place) const {
  child->setProperty(kInsideProperty, QRect(place.x, place.y, place.width, place.height));
  // Kept inside the border: a child as wide as the whole picture would
  // otherwise be cut off on the right.
  child->setGeometry(
      PixelRect(place, zoom_).translated(contentsRect().topLeft()).intersected(contentsRect()));
}

void Picture::Blank() {
  // The size is raised to at least 1 x 1, because an empty QImage is null and cannot be painted
  // on.
  canvas_ = QImage(contentsRect().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  canvas_.fill(Qt::black);
  if (!backdrop_.isNull()) {
    QPainter painter(&canvas_);
    if (zoom_ == Zoom()) {
      painter.drawPixmap(0, 0, backdrop_);
    } else {
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      // Scaled by the same factor as the ops in Paint, so the drawing stays in line with the
      // backdrop.
      painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(backdrop_.size()) * zoom_.factor()),
                         backdrop_, QRectF(backdrop_.rect()));
    }
  }
}

// After a resize the kept drawing is painted again on a fresh canvas.
void Picture::Replay() {
  Blank();
  // Draw never stores a Clear, so the kept ops hold only things to paint.
  for (const DrawOp& op : drawing_) Paint(op);
  update();
}

// Only the new ops are painted; earlier ones are already on the canvas. Line A, Clear, line B
// leaves just B in drawing_. The list grows until the next Clear.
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
  // The Clear and the lines go through one Draw call, so the blank canvas is not shown in between.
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
  if (!(zoom_ == Zoom())) {
    // Each 100 % pixel becomes a square of the zoom's size.
    const double f = zoom_.factor();
    QPainter painter(&canvas_);
    if (const auto* line = std::get_if<Line>(&op)) {
      // Moves the line from the corner of its enlarged pixel to the middle. At factor 3, pixel 4
      // covers 12 to 14, and 4 * 3 + 1 gives 13.
      const double centre = (f - 1) / 2;
      painter.setPen(QPen(ToColor(line->colour), zoom_.LineWidth(1)));
      painter.drawLine(QLineF(line->x1 / scale * f + centre, line->y1 / scale * f + centre,
                              line->x2 / scale * f + centre, line->y2 / scale * f + centre));
    } else if (const auto* dot = std::get_if<Dot>(&op)) {
      // Rounding down picks the pixel that holds the point. In twips at factor 2, x = 50 gives 3
      // and a square from 6 to 8. A slightly negative point becomes -1 and is dropped, where a
      // plain cast would move it to 0.
      const double x = std::floor(dot->x / scale);
      const double y = std::floor(dot->y / scale);
      if (x >= 0 && y >= 0) painter.fillRect(QRectF(x * f, y * f, f, f), ToColor(dot->colour));
    }
    return;
  }
  if (const auto* line = std::get_if<Line>(&op)) {
    QPainter painter(&canvas_);
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
    painter.setPen(QPen(ToColor(line->colour), 0));
    painter.drawLine(
        QLineF(line->x1 / scale, line->y1 / scale, line->x2 / scale, line->y2 / scale));
  } else if (const auto* dot = std::get_if<Dot>(&op)) {
    const double x = std::floor(dot->x / scale);
    const double y = std::floor(dot->y / scale);
    // setPixelColor needs a position inside the image, so the far edges are checked too; in the
    // zoomed branch the painter clips there.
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

// Takes off the border, undoes the zoom, then applies the units. At factor 2 with a 4 pixel border
// and 15 twips to a pixel, 24 becomes 20, 10 and then 150. Nothing is clamped, so a drag that
// leaves the picture gives negative or oversized values.
QPointF Picture::Units(const QPointF& local) const {
  const QPointF inside = local - QPointF(contentsRect().topLeft());
  return QPointF(zoom_.Unscaled(inside.x()), zoom_.Unscaled(inside.y())) * unitsPerPixel_;
}

void Picture::mousePressEvent(QMouseEvent* event) {
  const QPointF at = Units(event->position());
  emit mouseDown(ButtonsHeld(event->buttons()), at.x(), at.y());
  event->accept();
}

// Without mouse tracking Qt sends moves only while a button is down, so these are drags.
void Picture::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = Units(event->position());
  emit mouseMove(ButtonsHeld(event->buttons()), at.x(), at.y());
  event->accept();
}

}  // namespace winparts
