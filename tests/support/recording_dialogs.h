// Answers the programs' message boxes in tests: each box is recorded and
// closed at once, after an optional check that runs while it "is open".
#pragma once

#include <QStringList>
#include <functional>
#include <vector>

#include "winparts/dialogs.h"

namespace testsupport {

class RecordingDialogs : public winparts::Dialogs {
 public:
  void Show(const winparts::BoxMessage& message) override {
    shown.push_back(message);
    if (whileOpen) whileOpen(message);
  }
  std::optional<int> AskNumber(const winparts::NumberQuestion& question) override {
    questions.push_back(question.label);
    return numberAnswer;
  }

  QStringList Texts() const {
    QStringList texts;
    for (const auto& m : shown) texts << m.text;
    return texts;
  }

  std::vector<winparts::BoxMessage> shown;
  std::function<void(const winparts::BoxMessage&)> whileOpen;
  QStringList questions;
  std::optional<int> numberAnswer;
};

}  // namespace testsupport
