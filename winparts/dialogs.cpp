#include "dialogs.h"

#include <QApplication>
#include <QEvent>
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
  if (QGuiApplication::mouseButtons() == Qt::NoButton) {
    Open(message);
    return;
  }
  if (std::find(waiting_.begin(), waiting_.end(), message) == waiting_.end()) {
    waiting_.push_back(message);
  }
  if (!watching_) {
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
  if (waiting_.empty() || QGuiApplication::mouseButtons() != Qt::NoButton) return;
  qApp->removeEventFilter(this);
  watching_ = false;
  const std::vector<BoxMessage> boxes = std::move(waiting_);
  waiting_.clear();
  for (const BoxMessage& message : boxes) Open(message);
}

void MessageBoxDialogs::Open(const BoxMessage& message) {
  QMessageBox box(BoxIconOf(message.icon), message.title, message.text, QMessageBox::Ok,
                  parent_.data());
  box.setObjectName(QStringLiteral("messageBox"));
  if (!message.details.isEmpty()) box.setDetailedText(message.details);
  box.exec();
}

}  // namespace winparts
