/*
 * Synthesises the waves of a level table and shows them as played cycles in a docked waterfall.
 * ShowLevels replaces the kept waves and the shown cycles together, so waves() matches the
 * picture. Waves count from 1 in the signal and in PickWave, rows from 0.
 */
#include "table_overview.h"

#include "designer/core/synthesis.h"
#include "layout.h"
#include "winparts/geometry.h"

namespace ostrane {
namespace {

// Under the designed area, as wide as it; in twips.
constexpr int kOverviewHeight = 3600;

}  // namespace

std::vector<audio::Cycle> PlayedCycles(const DesignedWaves& waves) {
  std::vector<audio::Cycle> cycles;
  cycles.reserve(waves.size());
  for (const Samples& wave : waves) cycles.push_back(audio::FullScaleCycle(wave));
  return cycles;
}

TableOverview::TableOverview(QWidget* parent, QWidget* controls)
    : QDockWidget(QStringLiteral("Table overview: waves 1 to 61 as played (click one to show it)"),
                  parent) {
  setObjectName(QStringLiteral("tableOverview"));
  waterfall_ = winparts::FillWaterfallDock(this, "overviewWaterfall", controls,
                                           layout::kClientWidth, kOverviewHeight);
  connect(waterfall_, &winparts::CycleWaterfall::rowClicked, this,
          [this](int row) { emit waveClicked(row + 1); });
  // Fills waves and waterfall before any caller supplies levels.
  ShowLevels(LevelTable{});
}

void TableOverview::ShowLevels(const LevelTable& levels) {
  waves_ = SynthesiseTable(levels);
  waterfall_->SetCycles(PlayedCycles(waves_));
}

void TableOverview::PickWave(int w) {
  // Wave 1 is row 0; 0 becomes -1, no row.
  waterfall_->SetPicked(w - 1);
}

}  // namespace ostrane
