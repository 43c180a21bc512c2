// A scroll bar with the designs' number semantics.
//  - Its minimum may be larger than its maximum; the minimum then still sits
//    at the top (vertical) or left (horizontal) end.
//  - changed(value) runs at once, also when the value is set from code, and
//    only when the value really changes.
//  - Use Value/SetValue/SetMinimum/SetMaximum and the changed signal, not
//    QAbstractSlider's value members: those see the toolkit's (possibly
//    negated) range.
// With setTracking(false) a drag raises changed only when the thumb is let
// go; arrow and track clicks raise it at once.
#pragma once

#include <QScrollBar>

#include "winparts/core/scroll_range.h"

namespace winparts {

class NumberScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  NumberScrollBar(Qt::Orientation orientation, int minimum, int maximum, int value,
                  QWidget* parent = nullptr);

  int Value() const { return range_.value(); }
  int Minimum() const { return range_.minimum(); }
  int Maximum() const { return range_.maximum(); }

  // Each clamps the value into the range and raises changed when it moved.
  void SetValue(int value);
  void SetMinimum(int minimum);
  void SetMaximum(int maximum);

  // Arrow-click and track-click steps.
  void SetSteps(int smallStep, int largeStep);

 signals:
  void changed(int value);

 private:
  void Sync();
  void OnToolkitValue(int toolkitValue);
  void Announce(bool moved);

  ScrollRange range_;
  bool syncing_ = false;
};

}  // namespace winparts
