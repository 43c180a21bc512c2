// A black picture area that keeps its drawing: lines and dots given in twips
// are drawn onto a canvas that stays until the next clear, and the drawing
// since that clear is kept as data so tests can read what was painted.
// Mouse presses and drags inside it are reported in twips within the inner
// area (inside the border), with the set of buttons held.
#pragma once

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <vector>

#include "designer/core/designer.h"
#include "designer/core/types.h"
#include "winparts/core/twips.h"

namespace ostrane {

class PictureBox : public QFrame {
  Q_OBJECT

 public:
  PictureBox(QWidget* parent, const char* name, const winparts::TwipRect& place);

  // A picture shown at the top left under the drawing; a clear shows it again.
  void SetBackdrop(const QPixmap& backdrop);

  // Draws `ops` in order; a Clear blanks the picture (and the kept drawing).
  void Draw(const std::vector<DrawOp>& ops);
  // What has been drawn since the last clear, in order.
  const std::vector<DrawOp>& drawing() const { return drawing_; }

  // The inner area in twips (pixels * 15).
  double InnerWidth() const;
  double InnerHeight() const;

  // Puts `child` at a designed place inside the border.
  void PlaceInside(QWidget* child, const winparts::TwipRect& place) const;

 signals:
  void mouseDown(ostrane::MouseButtons buttons, double x, double y);
  void mouseMove(ostrane::MouseButtons buttons, double x, double y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Blank();
  void Replay();
  void Paint(const DrawOp& op);
  QPointF Twips(const QPointF& local) const;

  QImage canvas_;
  QPixmap backdrop_;
  std::vector<DrawOp> drawing_;
};

}  // namespace ostrane
