// A harmonic editor window (frmAddStart or frmAddEnd): 62 sliders, one
// amplitude per harmonic; the summed wave is limited or folded ("OverFlow"),
// then added to the side's file wave or put in its place ("Exclusive").
// Closing the window discards it; the main window's "Additive" box then
// unticks. Hiding (unticking the box) keeps it as it is.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>

#include "velmora_layout.h"
#include "wave_side.h"
#include "wavloader/core/harmonics.h"
#include "winparts/number_scroll_bar.h"

namespace wavloader {

class FrmAdd : public QWidget {
  Q_OBJECT

 public:
  // `autoSend` is the main window's box; `runAutoSend` generates and uploads
  // when it is ticked.
  FrmAdd(const EditorDesign& design, SideWaves& waves, WaveSide& side, QCheckBox* autoSend,
         std::function<void()> runAutoSend, QWidget* parent);

  winparts::NumberScrollBar* slider(int n) const { return sliders_[static_cast<std::size_t>(n)]; }
  QCheckBox* exclusive() const { return exclusive_; }
  QCheckBox* overflow() const { return overflow_; }
  QPushButton* zeroAll() const { return zeroAll_; }
  QLabel* harmonicLabel() const { return harmonicLabel_; }

  Amplitudes CurrentAmplitudes() const;

  // Rebuilds the harmonic wave, then mixes and shows.
  void FullUpdate();
  // Mixes the harmonic wave into the side's wave, draws it and auto-sends.
  void MixAndShow();
  // Sets every slider to 0 with Auto Send held off, so it never sends.
  void ZeroAll();

 signals:
  void closedByUser();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SliderChanged(int n);

  SideWaves& waves_;
  WaveSide& side_;
  QCheckBox* autoSend_;
  std::function<void()> runAutoSend_;
  std::array<winparts::NumberScrollBar*, kHarmonics> sliders_{};
  QCheckBox* exclusive_;
  QCheckBox* overflow_;
  QPushButton* zeroAll_;
  QLabel* harmonicLabel_;
};

}  // namespace wavloader
