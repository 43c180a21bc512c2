// Laying a built window out again at another zoom. Windows are built at
// 100 %; ApplyZoom then walks every widget: twip places and fixed sizes
// (kept by Place and SetFixedTwipSize), fonts and frame lines of the designed
// areas, the style's sizes of scroll bars and tick boxes (so a drag maps to
// the same value as at 100 %), and widgets that draw for themselves.
#pragma once

#include <QWidget>

#include "winparts/core/zoom.h"

namespace winparts {

// A widget that draws or places more than its own place: told of every zoom.
class Zoomable {
 public:
  virtual ~Zoomable() = default;
  // Before the widget and what it holds are put at their places.
  virtual void SetZoom(Zoom zoom) = 0;
  // Once the whole walk is done.
  virtual void ZoomApplied() {}
};

// Fonts and frame lines inside `root` follow the zoom (ApplyDesignLook marks
// each client area).
void MarkDesignedArea(QWidget* root);
// Leaves `widget`'s font to its owner, which sets it for every zoom.
void KeepOwnFont(QWidget* widget);
// A widget outside the designed areas, such as a status bar, whose font and
// what it holds still follow the zoom, from the font it has now.
void FollowZoom(QWidget* widget);

// Lays out `root` and everything in it, other windows included, at `zoom`.
// The fixed size of `root` is its owner's to set.
void ApplyZoom(QWidget* root, Zoom zoom);

// A font scaled for `zoom`.
QFont ZoomedFont(QFont font, Zoom zoom);

}  // namespace winparts
