#include "dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <algorithm>

namespace winparts {
namespace {

QMessageBox::Icon BoxIconOf(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::None:
      break;
    case BoxIcon::Information:
      return QMessageBox::Information;
    case BoxIcon::Exclamation:
      return QMessageBox::Warning;
    case BoxIcon::Critical:
      return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MessageBoxDialogs::~MessageBoxDialogs() {
  if (watching_ && qApp != nullptr) qApp->removeEventFilter(this);
}

void MessageBoxDialogs::Show(const BoxMessage& message) {
  if (!open_ && QGuiApplication::mouseButtons() == Qt::NoButton) {
    Open(message);
    return;
  }
  if (std::find(waiting_.begin(), waiting_.end(), message) == waiting_.end()) {
    waiting_.push_back(message);
  }
  // An open box opens the waiting ones once it is closed; a held button
  // needs its release.
  if (!open_ && !watching_) {
    qApp->installEventFilter(this);
    watching_ = true;
  }
}

bool MessageBoxDialogs::eventFilter(QObject* watched, QEvent* event) {
  // The release has to reach its control first, so the boxes open after it.
  if (event->type() == QEvent::MouseButtonRelease) {
    QMetaObject::invokeMethod(this, &MessageBoxDialogs::OpenWaiting, Qt::QueuedConnection);
  }
  return QObject::eventFilter(watched, event);
}

void MessageBoxDialogs::OpenWaiting() {
  if (open_ || waiting_.empty() || QGuiApplication::mouseButtons() != Qt::NoButton) return;
  StopWatching();
  Open(waiting_.front());
}

void MessageBoxDialogs::StopWatching() {
  if (!watching_) return;
  qApp->removeEventFilter(this);
  watching_ = false;
}

void MessageBoxDialogs::Open(BoxMessage message) {
  // One box at a time: what is asked for while a box is open waits in line
  // and opens when it is closed.
  open_ = true;
  waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), message), waiting_.end());
  for (;;) {
    QMessageBox box(BoxIconOf(message.icon), message.title, message.text, QMessageBox::Ok,
                    parent_.data());
    box.setObjectName(QStringLiteral("messageBox"));
    if (!message.details.isEmpty()) box.setDetailedText(message.details);
    box.exec();
    if (waiting_.empty() || QGuiApplication::mouseButtons() != Qt::NoButton) break;
    message = waiting_.front();
    waiting_.erase(waiting_.begin());
  }
  open_ = false;
  if (!waiting_.empty() && !watching_) {
    qApp->installEventFilter(this);
    watching_ = true;
  }
}

std::optional<int> MessageBoxDialogs::AskNumber(const NumberQuestion& question) {
  bool given = false;
  const int value = QInputDialog::getInt(parent_.data(), question.title, question.label,
                                         question.value, question.low, question.high, 1, &given);
  if (!given) return std::nullopt;
  return value;
}

}  // namespace winparts
