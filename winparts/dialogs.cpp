#include "dialogs.h"

#include <QMessageBox>

namespace winparts {

void MessageBoxDialogs::Show(const BoxMessage& message) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (message.icon) {
    case BoxIcon::None:
      break;
    case BoxIcon::Information:
      icon = QMessageBox::Information;
      break;
    case BoxIcon::Exclamation:
      icon = QMessageBox::Warning;
      break;
    case BoxIcon::Critical:
      icon = QMessageBox::Critical;
      break;
  }
  QMessageBox box(icon, message.title, message.text, QMessageBox::Ok, parent_.data());
  box.setObjectName(QStringLiteral("messageBox"));
  box.exec();
}

}  // namespace winparts
