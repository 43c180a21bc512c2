// A label whose caption change runs its dependants at once, like a value
// change does: SetCaption with a different text emits captionChanged before
// it returns; the same text changes nothing.
#pragma once

#include <QLabel>

namespace winparts {

class CaptionLabel : public QLabel {
  Q_OBJECT

 public:
  explicit CaptionLabel(const QString& designedCaption, QWidget* parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);

 signals:
  void captionChanged(const QString& caption);
};

}  // namespace winparts
