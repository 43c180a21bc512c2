// A side's wave picture: black, keeps what was drawn on it (redrawn from a
// kept image), and remembers the lines of its last drawing.
#pragma once

#include <QFrame>
#include <QPixmap>
#include <vector>

#include "wavloader/core/wave_plot.h"

namespace wavloader {

class WavePicture : public QFrame {
  Q_OBJECT

 public:
  explicit WavePicture(QWidget* parent = nullptr);

  // Inner width and height, the units the plots are computed in.
  double InnerWidth() const { return contentsRect().width(); }
  double InnerHeight() const { return contentsRect().height(); }

  // Clears to black, then draws `lines` in order (green trace, blue centre).
  void Draw(const std::vector<PlotLine>& lines);

  // The lines of the last drawing; empty while nothing was drawn.
  const std::vector<PlotLine>& Lines() const { return lines_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Render();

  QPixmap image_;
  std::vector<PlotLine> lines_;
};

}  // namespace wavloader
