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
    asked.push_back(question);
    return numberAnswer;
  }
  bool AskYesNo(const winparts::BoxMessage& message) override {
    yesNo.push_back(message);
    return answerYes;
  }
  std::optional<int> AskChoice(const winparts::ChoiceQuestion& question) override {
    choices.push_back(question);
    return choiceAnswer;
  }
  std::optional<std::filesystem::path> AskOpenFile(
      const winparts::FileQuestion& question) override {
    files.push_back(question);
    return fileAnswer;
  }

  QStringList Texts() const {
    QStringList texts;
    for (const auto& m : shown) texts << m.text;
    return texts;
  }

  std::vector<winparts::BoxMessage> shown;
  std::function<void(const winparts::BoxMessage&)> whileOpen;
  QStringList questions;
  std::vector<winparts::NumberQuestion> asked;
  std::optional<int> numberAnswer;
  std::vector<winparts::BoxMessage> yesNo;  // Yes/No questions
  bool answerYes = false;
  std::vector<winparts::ChoiceQuestion> choices;
  std::optional<int> choiceAnswer;
  std::vector<winparts::FileQuestion> files;  // files asked for
  std::optional<std::filesystem::path> fileAnswer;
};

}  // namespace testsupport
