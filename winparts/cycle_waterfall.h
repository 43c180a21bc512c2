// A waterfall of played cycles (winparts/core/waterfall.h): every row one
// 128-sample cycle as the instrument plays it, the back rows hidden where the
// front ones pass over them, one row picked out in white. Painted once per
// change into an image, so a repaint of the window costs a copy.
#pragma once

#include <QDockWidget>
#include <QImage>
#include <QWidget>
#include <vector>

#include "audio/table_cycles.h"
#include "winparts/core/waterfall.h"

namespace winparts {

inline constexpr QRgb kWaterfallTrace = 0xff00ff00;
inline constexpr QRgb kWaterfallPicked = 0xffffffff;

// Paints `cycles` on black over the whole of `image` (Format_RGB32), row
// `picked` (or none for -1) in white. For the widget and the benchmarks.
void PaintWaterfall(QImage& image, const std::vector<audio::Cycle>& cycles, int picked);

class CycleWaterfall : public QWidget {
  Q_OBJECT

 public:
  CycleWaterfall(QWidget* parent, const char* name, QSize size);

  void SetCycles(std::vector<audio::Cycle> cycles);
  // -1: none.
  void SetPicked(int row);

  const std::vector<audio::Cycle>& cycles() const { return cycles_; }
  int picked() const { return picked_; }
  // The layout the rows are painted in, for the widget's present size.
  WaterfallLayout Layout() const;
  // What is painted now.
  const QImage& image() const { return image_; }

 signals:
  // A left click on the picture; the row whose zero line is nearest.
  void rowClicked(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Repaint();

  std::vector<audio::Cycle> cycles_;
  int picked_ = -1;
  QImage image_;
};

// Fills `dock`, a fixed panel under a window's designed area, with
// `controls` above a new waterfall of the size given in twips (kept at every
// zoom), and returns the waterfall.
CycleWaterfall* FillWaterfallDock(QDockWidget* dock, const char* waterfallName, QWidget* controls,
                                  int widthTwips, int heightTwips);

}  // namespace winparts
