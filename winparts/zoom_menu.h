// The "View" menu of both window programs: "Zoom 100 %" to "Zoom 200 %",
// ticked at the zoom shown, then "Zoom In" (Ctrl++), "Zoom Out" (Ctrl+-)
// and "Actual Size" (Ctrl+0). The menu only reports the choice; the window
// is laid out by ZoomWindow.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <array>

#include "winparts/core/zoom.h"

namespace winparts {

class ZoomMenu : public QObject {
  Q_OBJECT

 public:
  // Appends the menu to `bar`.
  explicit ZoomMenu(QMenuBar* bar);

  QMenu* menu() const { return menu_; }
  QAction* item(Zoom zoom) const;
  QAction* zoomIn() const { return in_; }
  QAction* zoomOut() const { return out_; }
  QAction* actualSize() const { return actual_; }

  // Ticks the item of `shown`; In and Out are steps from it.
  void ShowZoom(Zoom shown);

 signals:
  void chosen(winparts::Zoom zoom);

 private:
  QMenu* menu_;
  std::array<QAction*, Zoom::kSteps.size()> items_{};
  QAction* in_;
  QAction* out_;
  QAction* actual_;
  Zoom shown_;
};

// Lays `window` (built at 100 %, fixed in size) out at the largest zoom up to
// `wanted` at which its frame fits the screen's free area, keeps it on that
// area, and returns the zoom it took.
Zoom ZoomWindow(QMainWindow* window, Zoom wanted);

}  // namespace winparts
