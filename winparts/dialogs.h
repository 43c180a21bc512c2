// Every modal message box of the window programs goes through Dialogs, so
// that tests answer the boxes instead of leaving them open.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace winparts {

enum class BoxIcon { None, Information, Exclamation, Critical };

struct BoxMessage {
  QString title;
  QString text;
  BoxIcon icon = BoxIcon::None;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows a box with one OK button; returns once it has been closed.
  virtual void Show(const BoxMessage& message) = 0;
};

// The programs' implementation: a modal QMessageBox over the main window.
class MessageBoxDialogs final : public Dialogs {
 public:
  explicit MessageBoxDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  void Show(const BoxMessage& message) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace winparts
