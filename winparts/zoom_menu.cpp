/*
 * Offers the zoom steps in a menu and fits a main window to the screen at the step chosen. A
 * choice only emits chosen; the menu's own state follows when ShowZoom is called with the zoom
 * really taken. ZoomWindow finds that zoom by laying the window out for real at the sizes tried
 * and measuring it, then moves the window back onto the screen if needed.
 */
#include "zoom_menu.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QLayout>
#include <QScreen>
#include <algorithm>

#include "geometry.h"
#include "zoom_layout.h"

namespace winparts {

ZoomMenu::ZoomMenu(QMenuBar* bar) : QObject(bar) {
  menu_ = bar->addMenu(QStringLiteral("&View"));
  menu_->setObjectName(QStringLiteral("mnuView"));
  auto* group = new QActionGroup(this);
  for (std::size_t k = 0; k < Zoom::kSteps.size(); ++k) {
    const Zoom zoom = Zoom::FromPercent(Zoom::kSteps[k]).value_or(Zoom());
    QAction* a = menu_->addAction(QStringLiteral("Zoom %1 %").arg(zoom.percent()));
    a->setObjectName(QStringLiteral("mnuZoom%1").arg(zoom.percent()));
    a->setCheckable(true);
    group->addAction(a);
    // Listens to triggered, not toggled: setChecked in ShowZoom does not emit triggered, so
    // showing a zoom never counts as choosing one.
    connect(a, &QAction::triggered, this, [this, zoom] { emit chosen(zoom); });
    items_[k] = a;
  }
  menu_->addSeparator();
  in_ = menu_->addAction(QStringLiteral("Zoom &In"));
  in_->setObjectName(QStringLiteral("mnuZoomIn"));
  // Ctrl+= as well: the plus sign needs Shift on most keyboards.
  in_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  connect(in_, &QAction::triggered, this, [this] { emit chosen(shown_.Larger()); });
  out_ = menu_->addAction(QStringLiteral("Zoom &Out"));
  out_->setObjectName(QStringLiteral("mnuZoomOut"));
  out_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
  connect(out_, &QAction::triggered, this, [this] { emit chosen(shown_.Smaller()); });
  actual_ = menu_->addAction(QStringLiteral("&Actual Size"));
  actual_->setObjectName(QStringLiteral("mnuZoomReset"));
  actual_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  connect(actual_, &QAction::triggered, this, [this] { emit chosen(Zoom()); });
  // The shortcuts work while the menu is closed.
  bar->parentWidget()->addActions({in_, out_, actual_});
  ShowZoom(Zoom());
}

QAction* ZoomMenu::item(Zoom zoom) const {
  for (std::size_t k = 0; k < Zoom::kSteps.size(); ++k) {
    if (Zoom::kSteps[k] == zoom.percent()) return items_[k];
  }
  return nullptr;
}

// `shown` must be one of Zoom::kSteps, as item() returns null for any other zoom and the result is
// used unchecked.
void ZoomMenu::ShowZoom(Zoom shown) {
  shown_ = shown;
  item(shown)->setChecked(true);
  in_->setEnabled(shown.Larger() != shown);
  out_->setEnabled(shown.Smaller() != shown);
}

namespace {

void LayOut(QMainWindow* window, Zoom zoom) {
  // The fixed size of the previous layout is a minimum and a maximum at once; both are lifted so
  // the window can take its new size.
  window->setMinimumSize(0, 0);
  window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  ApplyZoom(window, zoom);
  // Each nested layout asks the one around it by a posted request.
  for (int depth = 0; depth < 4; ++depth) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }
  // Runs the layout now, so that the size hint read next belongs to the new zoom.
  if (window->layout() != nullptr) window->layout()->activate();
  window->setFixedSize(window->sizeHint());
}

// Moved up and left as far as needed, never past the area's top left.
void KeepOn(QWidget* window, const QRect& area) {
  const QRect frame = window->frameGeometry();
  QPoint at = frame.topLeft();
  // QRect::right() is the last pixel inside, hence the + 1. In an area from 0 to 1919, a frame
  // 1000 wide at 1200 moves to 920; one 2000 wide would get -80 and is held at 0.
  at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - frame.width())));
  at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - frame.height())));
  if (at != frame.topLeft()) window->move(at);
}

}  // namespace

Zoom ZoomWindow(QMainWindow* window, Zoom wanted) {
  // A window never zoomed stays exactly as built.
  if (wanted == Zoom() && ZoomOf(window) == Zoom()) return wanted;
  const QScreen* screen = window->screen();
  Zoom shown = wanted;
  if (screen != nullptr) {
    const QRect area = screen->availableGeometry();
    // The window manager's frame, where it is known already.
    const QSize frame = window->frameGeometry().size() - window->size();
    shown = LargestFittingZoom(wanted, {area.width(), area.height()}, [&](Zoom z) {
      LayOut(window, z);
      const QSize outer = window->size() + frame;
      return WindowExtent{outer.width(), outer.height()};
    });
  }
  // The last size tried need not be the one picked, and without a screen none was tried; a window
  // already at the right zoom is not laid out twice.
  if (ZoomOf(window) != shown) LayOut(window, shown);
  if (screen != nullptr) KeepOn(window, screen->availableGeometry());
  return shown;
}

}  // namespace winparts
