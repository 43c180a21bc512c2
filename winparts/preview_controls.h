// The preview's own controls, in a row under the designed window: "Position"
// (0..63), where in the table the notes play, and "Sweep", which moves each
// note's position from there to 60 over the seconds given, like an envelope
// on the instrument's wavetable position. They act on the preview only and
// are kept while a MIDI port is chosen.
#pragma once

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QSpinBox>
#include <QWidget>

#include "preview_destination.h"
#include "zoom_layout.h"

namespace winparts {

class PreviewControls : public QWidget, public Zoomable {
  Q_OBJECT

 public:
  PreviewControls(QWidget* parent, PreviewRouting& routing);

  QSpinBox* position() const { return position_; }
  QCheckBox* sweep() const { return sweep_; }
  QDoubleSpinBox* seconds() const { return seconds_; }

  void SetZoom(Zoom zoom) override;

 signals:
  void positionChanged(int position);

 private:
  void PassSweep();

  PreviewRouting& routing_;
  QHBoxLayout* row_;
  QSpacerItem* gap_;
  QSpinBox* position_;
  QCheckBox* sweep_;
  QDoubleSpinBox* seconds_;
};

}  // namespace winparts
