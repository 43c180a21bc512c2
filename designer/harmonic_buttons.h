// The row of 62 small harmonic buttons under the level editor: button i
// selects harmonic i + 1. Button 0 is light grey, the others magenta; their
// captions tell which harmonics have been edited.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <array>
#include <vector>

#include "designer/core/types.h"
#include "winparts/zoom_layout.h"

namespace ostrane {

// A button 9 pixels wide cannot show two digits side by side at a readable
// size, so a two-digit caption stands one digit above the other.
class HarmonicButton : public QPushButton, public winparts::Zoomable {
  Q_OBJECT

 public:
  HarmonicButton(const QString& caption, const QColor& face, QWidget* parent);

  struct CaptionLine {
    QString text;
    QPoint baseline;  // left end of the line's baseline, in the button
  };
  // Where the caption's lines are drawn, centred inside the button's border.
  std::vector<CaptionLine> CaptionLines() const;

  // The border grows with the zoom.
  void SetZoom(winparts::Zoom zoom) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor face_;
  int border_;
};

class HarmonicButtonRow : public QObject {
  Q_OBJECT

 public:
  // Builds the buttons on `client`, each named "CmdHarmonicSelect" with
  // property "index" = i.
  explicit HarmonicButtonRow(QWidget* client);

  HarmonicButton* button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
  void SetCaption(int index, const QString& caption);
  void SetEnabled(bool enabled);

 signals:
  void clicked(int index);

 private:
  std::array<HarmonicButton*, kHarmonics> buttons_{};
};

}  // namespace ostrane
