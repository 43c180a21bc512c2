// Answers the programs' real modal message boxes as a user would: every box
// that comes up is recorded, as shown, and closed with OK. `whileOpen` runs
// while a box is up, before it is answered.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

namespace testsupport {

struct SeenBox {
  QString title;
  QString text;
  QString details;
  QSize size;
};

class BoxAnswerer {
 public:
  BoxAnswerer() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerOpenBox(); });
    timer_.start();
  }

  QStringList Texts() const {
    QStringList texts;
    for (const SeenBox& box : seen) texts << box.text;
    return texts;
  }

  std::vector<SeenBox> seen;
  std::function<void()> whileOpen;

 private:
  void AnswerOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || answering_) return;
    answering_ = true;
    seen.push_back({box->windowTitle(), box->text(), box->detailedText(), box->size()});
    if (whileOpen) whileOpen();
    box->button(QMessageBox::Ok)->click();
    answering_ = false;
  }

  QTimer timer_;
  bool answering_ = false;
};

}  // namespace testsupport
