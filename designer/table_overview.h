// The designer's table overview: all 61 waves of the design as the
// instrument plays them, in a waterfall under the window's own area. It
// synthesises the whole table on every change of the levels, which is
// quick enough for each mouse move of a drag stroke. A click on a wave asks
// for it in the wave display.
#pragma once

#include <QDockWidget>

#include "designer/core/types.h"
#include "winparts/cycle_waterfall.h"

namespace ostrane {

class TableOverview : public QDockWidget {
  Q_OBJECT

 public:
  // `controls` (the preview's) go above the waterfall.
  TableOverview(QWidget* parent, QWidget* controls);

  // Synthesises and shows the waves of `levels`.
  void ShowLevels(const LevelTable& levels);
  // Picks out wave w (1..61), or none for 0.
  void PickWave(int w);

  const DesignedWaves& waves() const { return waves_; }
  winparts::CycleWaterfall* waterfall() const { return waterfall_; }

 signals:
  void waveClicked(int w);

 private:
  DesignedWaves waves_{};
  winparts::CycleWaterfall* waterfall_;
};

// The played cycles of `waves`, wave 1 first.
std::vector<audio::Cycle> PlayedCycles(const DesignedWaves& waves);

}  // namespace ostrane
