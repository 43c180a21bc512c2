// A harmonic editor window (frmAddStart or frmAddEnd): 62 sliders, one
// amplitude per harmonic, "Zero All", "Exclusive" and "OverFlow". The
// editing itself is the Velmora model's; closing the window tells the main
// window, which discards the editor there.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>

#include "velmora_layout.h"
#include "wave_side.h"
#include "wavloader/core/velmora.h"
#include "winparts/number_scroll_bar.h"

namespace wavloader {

class FrmAdd : public QWidget {
  Q_OBJECT

 public:
  // The editor of side `side` in `velmora`; `apply` shows what an operation
  // changed, in this window and the main one.
  FrmAdd(const EditorDesign& design, Velmora& velmora, Side side, ApplyEffects apply,
         QWidget* parent);

  winparts::NumberScrollBar* slider(int n) const { return sliders_[static_cast<std::size_t>(n)]; }
  QCheckBox* exclusive() const { return exclusive_; }
  QCheckBox* overflow() const { return overflow_; }
  QPushButton* zeroAll() const { return zeroAll_; }
  QLabel* harmonicLabel() const { return harmonicLabel_; }

  // Shows the editor's settings that `effects` name.
  void Show(const HarmonicEditor& editor, const Effects& effects);

 signals:
  void closedByUser();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Velmora& velmora_;
  Side side_;
  ApplyEffects apply_;
  std::array<winparts::NumberScrollBar*, kHarmonics> sliders_{};
  QCheckBox* exclusive_;
  QCheckBox* overflow_;
  QPushButton* zeroAll_;
  QLabel* harmonicLabel_;
};

}  // namespace wavloader
