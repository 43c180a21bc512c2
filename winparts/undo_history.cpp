/*
 * Counts input events through a filter on the application object and builds the Edit menu on an
 * undo stack. Steps compare the count for equality only, so what matters is that it moves between
 * gestures, not by how much.
 */
#include "undo_history.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenuBar>

namespace winparts {

InputGestures::InputGestures(QObject* parent) : QObject(parent) {
  QCoreApplication::instance()->installEventFilter(this);
}

InputGestures::~InputGestures() {
  // If the application object is the parent, instance() is already null when it deletes its
  // children.
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeEventFilter(this);
  }
}

bool InputGestures::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      ++count_;
      break;
    case QEvent::KeyPress:
      // Repeats of a held key leave the count alone, so their changes can merge into one step.
      if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) ++count_;
      break;
    default:
      break;
  }
  // The base filter returns false, so counted events still reach their target.
  return QObject::eventFilter(watched, event);
}

QMenu* AddEditMenu(QMainWindow* window, QUndoStack* stack) {
  QMenu* menu = window->menuBar()->addMenu(QStringLiteral("&Edit"));
  menu->setObjectName(QStringLiteral("mnuEdit"));
  QAction* undo = stack->createUndoAction(menu, QStringLiteral("Undo"));
  undo->setObjectName(QStringLiteral("mnuEditUndo"));
  undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
  QAction* redo = stack->createRedoAction(menu, QStringLiteral("Redo"));
  redo->setObjectName(QStringLiteral("mnuEditRedo"));
  redo->setShortcuts(
      {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
  menu->addAction(undo);
  menu->addAction(redo);
  return menu;
}

}  // namespace winparts
