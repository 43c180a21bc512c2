/*
 * Lays out the preview's position and sweep controls in one row and passes each change straight to
 * PreviewRouting, which keeps the values whether or not a preview is running. The row has no copy
 * of its own beyond what the widgets show. It holds the routing by reference, so the routing must
 * live as long as the row can still send changes.
 */
#include "preview_controls.h"

#include <QLabel>

#include "instrument/catalogue.h"

namespace winparts {
namespace {

constexpr double kDefaultSweepSeconds = 2.0;
// Pixels at 100 %.
constexpr int kMarginX = 4;
constexpr int kMarginY = 2;
constexpr int kGap = 12;

}  // namespace

PreviewControls::PreviewControls(QWidget* parent, PreviewRouting& routing)
    : QWidget(parent), routing_(routing) {
  setObjectName(QStringLiteral("previewControls"));
  row_ = new QHBoxLayout(this);
  auto* row = row_;
  // The layout takes ownership in addSpacerItem; the pointer is kept so that SetZoom can resize
  // the gap.
  gap_ = new QSpacerItem(kGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
  auto* label = new QLabel(QStringLiteral("Preview (this computer):  Position"), this);
  position_ = new QSpinBox(this);
  position_->setObjectName(QStringLiteral("previewPosition"));
  // The table size is a count, so the last position is one less.
  position_->setRange(0, static_cast<int>(mw::kTableEntries) - 1);
  position_->setToolTip(QStringLiteral("Where in the wavetable the preview plays (0 to 63)"));
  label->setBuddy(position_);
  sweep_ = new QCheckBox(QStringLiteral("Sweep to 60 in"), this);
  sweep_->setObjectName(QStringLiteral("previewSweep"));
  sweep_->setToolTip(
      QStringLiteral("Each note moves from Position to 60 over the time given, like an "
                     "envelope on the wavetable position"));
  seconds_ = new QDoubleSpinBox(this);
  seconds_->setObjectName(QStringLiteral("previewSweepSeconds"));
  seconds_->setRange(0.1, 60.0);
  seconds_->setDecimals(1);
  seconds_->setSingleStep(0.5);
  seconds_->setSuffix(QStringLiteral(" s"));
  seconds_->setValue(kDefaultSweepSeconds);
  row->addWidget(label);
  row->addWidget(position_);
  row->addSpacerItem(gap_);
  row->addWidget(sweep_);
  row->addWidget(seconds_);
  row->addStretch(1);

  // Connected after the starting values are set, so building the row sends nothing. Nothing needs
  // sending either: the routing starts at position 0 without a sweep, just as the untouched
  // controls show.
  connect(position_, &QSpinBox::valueChanged, this, [this](int p) {
    routing_.SetPosition(p);
    emit positionChanged(p);
  });
  connect(sweep_, &QCheckBox::toggled, this, [this] { PassSweep(); });
  connect(seconds_, &QDoubleSpinBox::valueChanged, this, [this] { PassSweep(); });
  SetZoom(Zoom());
}

void PreviewControls::SetZoom(Zoom zoom) {
  row_->setContentsMargins(zoom.Scaled(kMarginX), zoom.Scaled(kMarginY), zoom.Scaled(kMarginX),
                           zoom.Scaled(kMarginY));
  // changeSize does not tell the layout, so the invalidate below is needed for the new gap to take
  // effect.
  gap_->changeSize(zoom.Scaled(kGap), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
  row_->invalidate();
}

// Serves both the box and the seconds. Ticked at 2.0 it passes 2.0; unticked it passes nullopt, so
// changing the seconds then has no effect until the box is ticked.
void PreviewControls::PassSweep() {
  routing_.SetSweep(sweep_->isChecked() ? std::optional<double>(seconds_->value()) : std::nullopt);
}

}  // namespace winparts
