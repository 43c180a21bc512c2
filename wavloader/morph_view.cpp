#include "morph_view.h"

#include <QVBoxLayout>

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
  setFeatures(QDockWidget::NoDockWidgetFeatures);
  waterfall_ = new winparts::CycleWaterfall(this, "morphWaterfall",
                                            winparts::PixelSize(kClientWidth, kMorphHeight));
  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(controls);
  column->addWidget(waterfall_);
  controls->show();
  setWidget(content);
}

void MorphView::Show(const Velmora& velmora) {
  const audio::TableCycles cycles = MorphCycles(velmora);
  waterfall_->SetCycles({cycles.begin(), cycles.end()});
}

}  // namespace wavloader
