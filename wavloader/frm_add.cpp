/*
 * Builds the editor window and turns each user action into a Velmora call, whose effects go to
 * apply_. The model owns the amplitudes and options; Show copies back the ones the effects name.
 * Closing the window just emits closedByUser, and the main window then drops the editor from the
 * model.
 */
#include "frm_add.h"

#include <QCloseEvent>

#include "winparts/design.h"
#include "winparts/fonts.h"
#include "winparts/geometry.h"

namespace wavloader {

FrmAdd::FrmAdd(const EditorDesign& d, Velmora& velmora, Side side, ApplyEffects apply,
               QWidget* parent)
    : QWidget(parent, Qt::Window), velmora_(velmora), side_(side), apply_(std::move(apply)) {
  using namespace winparts;
  setObjectName(QString::fromLatin1(d.name));
  setWindowTitle(QString::fromLatin1(d.caption));
  SetFixedTwipSize(this, d.window.width, d.window.height);
  ApplyDesignLook(this);

  for (int n = 0; n < kHarmonics; ++n) {
    // 255 at the top, 0 at the bottom; a change only when a move ends.
    auto* bar =
        MakeScrollBar(this, "VScrollF", Qt::Vertical,
                      {kSliderFirstX + kSliderPitch * n, d.sliderY, kSliderWidth, d.sliderHeight},
                      255, 0, 0, 1, d.trackStep);
    bar->setProperty("index", n);
    bar->setTracking(false);
    // Sliders count from 0 and harmonics from 1, so slider 0 sets harmonic 1 and the last one sets
    // harmonic kHarmonics.
    connect(bar, &NumberScrollBar::changed, this, [this, n](int value) {
      apply_(velmora_.SetAmplitude(side_, n + 1, value), EditStep::Amplitude);
    });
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
  // A label does not fill its background by default, so the black Window colour set below would
  // not show without this.
  harmonicLabel_->setAutoFillBackground(true);
  QPalette p = harmonicLabel_->palette();
  p.setColor(QPalette::Window, Qt::black);
  p.setColor(QPalette::WindowText, Qt::red);
  harmonicLabel_->setPalette(p);
  harmonicLabel_->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 12, true));

  // The boxes use clicked, which setChecked does not emit. With toggled, Show would send the
  // model's own value back to it as a new edit step.
  connect(overflow_, &QCheckBox::clicked, this,
          [this](bool on) { apply_(velmora_.SetOverflow(side_, on), EditStep::Overflow); });
  connect(exclusive_, &QCheckBox::clicked, this,
          [this](bool on) { apply_(velmora_.SetExclusive(side_, on), EditStep::Exclusive); });
  connect(zeroAll_, &QPushButton::clicked, this,
          [this] { apply_(velmora_.ZeroAll(side_), EditStep::ZeroAll); });
}

// Widgets whose touch is not among the effects keep what they show.
void FrmAdd::Show(const HarmonicEditor& editor, const Effects& effects) {
  if (effects.has(Touch::EditorAmplitudes)) {
    // A slider set to the value the model holds asks it for nothing.
    for (int n = 0; n < kHarmonics; ++n) {
      slider(n)->SetValue(editor.amplitudes[static_cast<std::size_t>(n)]);
    }
  }
  if (effects.has(Touch::EditorOptions)) {
    exclusive_->setChecked(editor.exclusive);
    overflow_->setChecked(editor.overflow);
  }
  if (effects.has(Touch::HarmonicLabel)) {
    harmonicLabel_->setText(QString::fromStdString(editor.HarmonicLabel()));
  }
}

void FrmAdd::closeEvent(QCloseEvent* event) {
  event->accept();
  // The window still exists while this is emitted, so the main window can let go of its pointer
  // before the deletion that follows a close.
  emit closedByUser();
}

}  // namespace wavloader
