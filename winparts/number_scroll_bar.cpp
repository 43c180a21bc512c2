/*
 * A scroll bar whose value and limits live in range_, while Qt's slider holds their translated
 * counterparts. Changes by code go to range_ and are copied to the slider by Sync; user moves come
 * back through OnToolkitValue. Both end in Announce, which emits changed only when range_ reports
 * a move.
 */
#include "number_scroll_bar.h"

namespace winparts {

NumberScrollBar::NumberScrollBar(Qt::Orientation orientation, int minimum, int maximum, int value,
                                 QWidget* parent)
    : QScrollBar(orientation, parent), range_(minimum, maximum, value) {
  Sync();
  connect(this, &QAbstractSlider::valueChanged, this, &NumberScrollBar::OnToolkitValue);
}

void NumberScrollBar::Sync() {
  // Setting the slider emits valueChanged, and the flag keeps OnToolkitValue from writing
  // half-updated numbers back into range_.
  syncing_ = true;
  setRange(range_.ToolkitMinimum(), range_.ToolkitMaximum());
  QScrollBar::setValue(range_.ToolkitValue());
  syncing_ = false;
}

void NumberScrollBar::OnToolkitValue(int toolkitValue) {
  if (syncing_) return;
  Announce(range_.SetValue(range_.FromToolkit(toolkitValue)));
}

void NumberScrollBar::Announce(bool moved) {
  if (moved) emit changed(range_.value());
}

void NumberScrollBar::SetValue(int value) {
  const bool moved = range_.SetValue(value);
  // Syncs before announcing, so that handlers of changed find slider and range_ in agreement.
  Sync();
  Announce(moved);
}

void NumberScrollBar::SetMinimum(int minimum) {
  const bool moved = range_.SetMinimum(minimum);
  Sync();
  Announce(moved);
}

void NumberScrollBar::SetMaximum(int maximum) {
  const bool moved = range_.SetMaximum(maximum);
  Sync();
  Announce(moved);
}

void NumberScrollBar::SetSteps(int smallStep, int largeStep) {
  setSingleStep(smallStep);
  setPageStep(largeStep);
}

}  // namespace winparts
