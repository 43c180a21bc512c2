// Velmora's view of the table it writes: its 64 positions as the instrument
// plays them (start wave, the blend, end wave), in a waterfall under the
// window's own area, in step with every change of a wave or a slot number.
#pragma once

#include <QDockWidget>

#include "wavloader/core/velmora.h"
#include "winparts/cycle_waterfall.h"

namespace wavloader {

class MorphView : public QDockWidget {
  Q_OBJECT

 public:
  // `controls` (the preview's) go above the waterfall.
  MorphView(QWidget* parent, QWidget* controls);

  void Show(const Velmora& velmora);

  winparts::CycleWaterfall* waterfall() const { return waterfall_; }

 private:
  winparts::CycleWaterfall* waterfall_;
};

}  // namespace wavloader
