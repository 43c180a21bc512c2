// The designer's boxes: the shared ones, plus a Yes/No question for closing
// with unsaved levels. Tests answer both kinds.
#pragma once

#include "winparts/dialogs.h"

namespace ostrane {

class DesignerDialogs : public winparts::Dialogs {
 public:
  // Shows a box with Yes and No; returns true for Yes.
  virtual bool AskYesNo(const winparts::BoxMessage& message) = 0;
};

// The program's implementation: modal QMessageBoxes over the main window.
class MessageBoxDesignerDialogs final : public DesignerDialogs {
 public:
  void SetParent(QWidget* parent);
  void Show(const winparts::BoxMessage& message) override;
  bool AskYesNo(const winparts::BoxMessage& message) override;

 private:
  winparts::MessageBoxDialogs boxes_;
  QPointer<QWidget> parent_;
};

}  // namespace ostrane
