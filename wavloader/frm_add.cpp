#include "frm_add.h"

#include <QCloseEvent>

#include "winparts/design.h"
#include "winparts/fonts.h"
#include "winparts/geometry.h"

namespace wavloader {

FrmAdd::FrmAdd(const EditorDesign& d, SideWaves& waves, WaveSide& side, QCheckBox* autoSend,
               std::function<void()> runAutoSend, QWidget* parent)
    : QWidget(parent, Qt::Window),
      waves_(waves),
      side_(side),
      autoSend_(autoSend),
      runAutoSend_(std::move(runAutoSend)) {
  using namespace winparts;
  setObjectName(QString::fromLatin1(d.name));
  setWindowTitle(QString::fromLatin1(d.caption));
  setFixedSize(PixelSize(d.window.width, d.window.height));
  ApplyDesignLook(this);

  for (int n = 0; n < kHarmonics; ++n) {
    // 255 at the top, 0 at the bottom; a change only when a move ends.
    auto* bar =
        MakeScrollBar(this, "VScrollF", Qt::Vertical,
                      {kSliderFirstX + kSliderPitch * n, d.sliderY, kSliderWidth, d.sliderHeight},
                      255, 0, 0, 1, d.trackStep);
    bar->setProperty("index", n);
    bar->setTracking(false);
    connect(bar, &NumberScrollBar::changed, this, [this, n] { SliderChanged(n); });
    sliders_[static_cast<std::size_t>(n)] = bar;
  }
  zeroAll_ =
      MakeButton(this, "Command1", {kZeroAllX, d.buttonsY, kEditorButtonWidth, kEditorButtonHeight},
                 QStringLiteral("Zero All"));
  exclusive_ = MakeCheckBox(this, "ChkExclusive",
                            {kExclusiveX, d.buttonsY, kEditorButtonWidth, kEditorButtonHeight},
                            QStringLiteral("Exclusive"));
  overflow_ = MakeCheckBox(this, d.overflowName,
                           {kOverflowX, d.buttonsY, kEditorButtonWidth, kEditorButtonHeight},
                           QStringLiteral("OverFlow"));
  harmonicLabel_ = MakeLabel(this, d.harmonicLabelName, d.harmonicLabel, QString());
  harmonicLabel_->setAlignment(Qt::AlignCenter);
  harmonicLabel_->setAutoFillBackground(true);
  QPalette p = harmonicLabel_->palette();
  p.setColor(QPalette::Window, Qt::black);
  p.setColor(QPalette::WindowText, Qt::red);
  harmonicLabel_->setPalette(p);
  harmonicLabel_->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 12, true));

  connect(overflow_, &QCheckBox::clicked, this, &FrmAdd::FullUpdate);
  connect(exclusive_, &QCheckBox::clicked, this, &FrmAdd::MixAndShow);
  connect(zeroAll_, &QPushButton::clicked, this, &FrmAdd::ZeroAll);
}

Amplitudes FrmAdd::CurrentAmplitudes() const {
  Amplitudes a{};
  for (int n = 0; n < kHarmonics; ++n) a[static_cast<std::size_t>(n)] = slider(n)->Value();
  return a;
}

void FrmAdd::SliderChanged(int n) {
  harmonicLabel_->setText(QStringLiteral("F%1").arg(n + 1));
  FullUpdate();
}

void FrmAdd::FullUpdate() {
  waves_.harmonicWave = HarmonicWave(CurrentAmplitudes(), overflow_->isChecked());
  MixAndShow();
}

void FrmAdd::MixAndShow() {
  waves_.wave = MixHarmonicWave(waves_.harmonicWave, waves_.fileWave, exclusive_->isChecked());
  side_.PlotEditorWave();
  if (autoSend_->isChecked()) runAutoSend_();
}

void FrmAdd::ZeroAll() {
  const bool sending = autoSend_->isChecked();
  if (sending) autoSend_->setChecked(false);
  for (auto* bar : sliders_) bar->SetValue(0);
  if (sending) autoSend_->setChecked(true);
}

void FrmAdd::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closedByUser();
}

}  // namespace wavloader
