/*
 * Shows the table as a waterfall in a dock: each Show works out the cycles afresh from the model
 * and hands the whole set to the waterfall, so a caller must call it again after a change to the
 * model.
 */
#include "morph_view.h"

#include "velmora_layout.h"
#include "wavloader/core/morph.h"
#include "winparts/geometry.h"

namespace wavloader {
namespace {

// Under the designed area, as wide as it; in twips.
constexpr int kMorphHeight = 3600;

}  // namespace

MorphView::MorphView(QWidget* parent, QWidget* controls)
    : QDockWidget(QStringLiteral("The table as played: positions 0 to 63, start wave at the back"),
                  parent) {
  setObjectName(QStringLiteral("morphView"));
  waterfall_ =
      winparts::FillWaterfallDock(this, "morphWaterfall", controls, kClientWidth, kMorphHeight);
}

void MorphView::Show(const Velmora& velmora) {
  const audio::TableCycles cycles = MorphCycles(velmora);
  waterfall_->SetCycles({cycles.begin(), cycles.end()});
}

}  // namespace wavloader
