// The programs' real message box: modal, answered here by clicking OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "winparts/dialogs.h"

namespace winparts {
namespace {

TEST(MessageBoxDialogs, ShowsAModalBoxAndReturnsWhenItIsClosed) {
  QWidget parent;
  parent.show();
  MessageBoxDialogs dialogs(&parent);
  QString seenTitle, seenText;
  QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
  int answered = 0;
  // Answer the box once it is up; try again until it is.
  std::function<void()> answer = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      QTimer::singleShot(10, answer);
      return;
    }
    seenTitle = box->windowTitle();
    seenText = box->text();
    seenIcon = box->icon();
    ++answered;
    box->button(QMessageBox::Ok)->click();
  };
  QTimer::singleShot(0, answer);
  dialogs.Show({"<< Midi Warning >>", " Please select MidiOut port.", BoxIcon::Exclamation});
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(seenTitle, "<< Midi Warning >>");
  EXPECT_EQ(seenText, " Please select MidiOut port.");
  EXPECT_EQ(seenIcon, QMessageBox::Warning);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace winparts
