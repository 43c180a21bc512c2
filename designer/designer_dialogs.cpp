#include "designer_dialogs.h"

#include <QMessageBox>

namespace ostrane {

void MessageBoxDesignerDialogs::SetParent(QWidget* parent) {
  parent_ = parent;
  boxes_.SetParent(parent);
}

void MessageBoxDesignerDialogs::Show(const winparts::BoxMessage& message) {
  boxes_.Show(message);
}

bool MessageBoxDesignerDialogs::AskYesNo(const winparts::BoxMessage& message) {
  QMessageBox box(QMessageBox::Question, message.title, message.text,
                  QMessageBox::Yes | QMessageBox::No, parent_.data());
  box.setObjectName(QStringLiteral("questionBox"));
  // No is the safe answer: it keeps the user's work.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace ostrane
