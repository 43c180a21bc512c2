// The range of a scroll bar as the window designs give it. Its minimum may be
// larger than its maximum: the bar then runs the other way, the minimum still
// at its top (or left) end.
#pragma once

namespace winparts {

class ScrollRange {
 public:
  ScrollRange(int minimum, int maximum, int value);

  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  int value() const { return value_; }
  bool reversed() const { return minimum_ > maximum_; }

  // Each keeps the value inside the range (clamping it) and returns whether
  // the value changed.
  bool SetMinimum(int minimum);
  bool SetMaximum(int maximum);
  bool SetValue(int value);

  // The same range for a toolkit whose ranges always ascend from top to
  // bottom: a reversed range is negated, so its minimum stays on top.
  int ToolkitMinimum() const;
  int ToolkitMaximum() const;
  int ToolkitValue() const;
  int FromToolkit(int toolkitValue) const;

 private:
  bool Clamp();

  int minimum_;
  int maximum_;
  int value_;
};

}  // namespace winparts
