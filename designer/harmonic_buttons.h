// The row of 62 small harmonic buttons under the level editor: button i
// selects harmonic i + 1. Button 0 is light grey, the others magenta; their
// captions tell which harmonics have been edited.
#pragma once

#include <QObject>
#include <QPushButton>
#include <QString>
#include <array>

#include "designer/core/types.h"

namespace ostrane {

class HarmonicButtonRow : public QObject {
  Q_OBJECT

 public:
  // Builds the buttons on `client`, each named "CmdHarmonicSelect" with
  // property "index" = i.
  explicit HarmonicButtonRow(QWidget* client);

  QPushButton* button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
  void SetCaption(int index, const QString& caption);
  void SetEnabled(bool enabled);

 signals:
  void clicked(int index);

 private:
  std::array<QPushButton*, kHarmonics> buttons_{};
};

}  // namespace ostrane
