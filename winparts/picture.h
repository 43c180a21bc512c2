// A black picture that keeps its drawing: lines and dots, given in the
// picture's own scale units, are painted onto a canvas that stays until the
// next clear, and the drawing since that clear is kept as data so tests can
// read what was painted. Mouse presses and drags inside it are reported in
// the same units within the inner area (inside the border), with the set of
// buttons held. The designer works in twips (15 to a pixel), the loader in
// pixels.
//
// At a zoom the picture, its border and its drawing grow, while the units
// stay those of 100 %: a point is mapped back to the 100 % picture, and the
// inner area reads as at 100 %.
#pragma once

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <vector>

#include "winparts/core/drawing.h"
#include "winparts/core/twips.h"
#include "winparts/core/zoom.h"
#include "zoom_layout.h"

namespace winparts {

class Picture : public QFrame, public Zoomable {
  Q_OBJECT

 public:
  enum class Border {
    Sunken,  // a sunken panel
    Line,    // a one-pixel line round a black ground
  };

  Picture(QWidget* parent, Border border, double unitsPerPixel);

  // A picture shown at the top left under the drawing; a clear shows it again.
  void SetBackdrop(const QPixmap& backdrop);

  // Draws `ops` in order; a Clear blanks the picture (and the kept drawing).
  void Draw(const std::vector<DrawOp>& ops);
  // Clears, then draws `lines`.
  void Redraw(const std::vector<Line>& lines);
  // What has been drawn since the last clear, in order; and its lines alone.
  const std::vector<DrawOp>& drawing() const { return drawing_; }
  std::vector<Line> lines() const;

  // The inner area in scale units.
  double InnerWidth() const;
  double InnerHeight() const;

  // Puts `child` at a designed place inside the border, again at each zoom.
  void PlaceInside(QWidget* child, const TwipRect& place) const;

  Zoom zoom() const { return zoom_; }
  void SetZoom(Zoom zoom) override;
  void ZoomApplied() override;

 signals:
  // Laid out at a new zoom, children included.
  void zoomed();

  void mouseDown(winparts::MouseButtons buttons, double x, double y);
  void mouseMove(winparts::MouseButtons buttons, double x, double y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Blank();
  void Replay();
  void Paint(const DrawOp& op);
  QPointF Units(const QPointF& local) const;
  // The inner area's size at 100 %.
  QSizeF DesignInner() const;

  Border border_;
  int designBorder_ = 0;
  Zoom zoom_;
  double unitsPerPixel_;
  QImage canvas_;
  QPixmap backdrop_;
  std::vector<DrawOp> drawing_;
};

// The designer's pictures: in twips, with a sunken border, named and put at
// their designed place.
Picture* MakeTwipPicture(QWidget* parent, const char* name, const TwipRect& place);

}  // namespace winparts
