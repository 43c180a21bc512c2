/*
 * Holds a scroll bar's limits and value, and converts them for a toolkit that needs ascending
 * ranges. Every setter clamps at once against the other limit as it then stands, so the order of
 * limit changes can affect the value.
 */
#include "scroll_range.h"

#include <algorithm>

namespace winparts {

ScrollRange::ScrollRange(int minimum, int maximum, int value)
    : minimum_(minimum), maximum_(maximum), value_(value) {
  Clamp();
}

bool ScrollRange::Clamp() {
  // std::clamp needs ordered bounds, and a reversed range has its minimum above its maximum.
  const int low = std::min(minimum_, maximum_);
  const int high = std::max(minimum_, maximum_);
  const int clamped = std::clamp(value_, low, high);
  const bool changed = clamped != value_;
  value_ = clamped;
  return changed;
}

bool ScrollRange::SetMinimum(int minimum) {
  minimum_ = minimum;
  return Clamp();
}

bool ScrollRange::SetMaximum(int maximum) {
  maximum_ = maximum;
  return Clamp();
}

bool ScrollRange::SetValue(int value) {
  const int before = value_;
  value_ = value;
  Clamp();
  // Compares with the old value, not Clamp's result: setting 15 on a 0 to 10 bar already at 10 is
  // no change.
  return value_ != before;
}

int ScrollRange::ToolkitMinimum() const {
  // A bar from 10 to 0 at 7 becomes -10 to 0 at -7.
  return reversed() ? -minimum_ : minimum_;
}
int ScrollRange::ToolkitMaximum() const {
  return reversed() ? -maximum_ : maximum_;
}
int ScrollRange::ToolkitValue() const {
  return reversed() ? -value_ : value_;
}
int ScrollRange::FromToolkit(int toolkitValue) const {
  return reversed() ? -toolkitValue : toolkitValue;
}

}  // namespace winparts
