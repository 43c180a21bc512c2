// A key held down, as a keyboard sends it: one press, then auto-repeats.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace testsupport {

// A key held down on `widget`: one press, then the repeats the system sends.
inline void HoldKey(QWidget* widget, Qt::Key key, int repeats) {
  for (int i = 0; i <= repeats; ++i) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), i > 0);
    QApplication::sendEvent(widget, &press);
  }
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

}  // namespace testsupport
