// The real designer window with a recording MIDI output, answered boxes and a
// fresh working folder, plus helpers that point at places in its pictures.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designer/designer_window.h"
#include "support/qt_print.h"
#include "support/recording_output.h"
#include "support/temp_folder.h"

namespace ostrane_test {

using ostrane::DesignerWindow;
using winparts::BoxMessage;
using winparts::Picture;

// Answers the designer's boxes: records each one; questions get `answerYes`
// (for Save / Discard / Cancel: Discard or Cancel, unless `saveAnswer` is
// set); file choosers give `openPath` and `savePath`.
class RecordingDesignerDialogs : public ostrane::DesignerDialogs {
 public:
  void Show(const BoxMessage& message) override {
    shown.push_back(message);
    if (whileOpen) whileOpen(message);
  }
  std::optional<int> AskNumber(const winparts::NumberQuestion& question) override {
    numberQuestions.push_back(question.label);
    return numberAnswer;
  }
  bool AskYesNo(const BoxMessage& message) override {
    asked.push_back(message);
    return answerYes;
  }
  std::optional<int> AskChoice(const winparts::ChoiceQuestion& question) override {
    choices.push_back(question);
    return choiceAnswer;
  }
  std::optional<std::filesystem::path> AskOpenFile(const winparts::FileQuestion&) override {
    ADD_FAILURE() << "the designer asks for its files through its own choosers";
    return std::nullopt;
  }
  ostrane::SaveAnswer AskSave(const BoxMessage& message) override {
    asked.push_back(message);
    if (saveAnswer) return *saveAnswer;
    return answerYes ? ostrane::SaveAnswer::Discard : ostrane::SaveAnswer::Cancel;
  }
  std::optional<std::filesystem::path> AskOpenPath(const std::filesystem::path& folder) override {
    openAskedIn.push_back(folder);
    return openPath;
  }
  std::optional<std::filesystem::path> AskSavePath(const std::filesystem::path& proposal) override {
    saveProposals.push_back(proposal);
    return savePath;
  }
  std::optional<std::filesystem::path> AskImportPath(const std::filesystem::path& folder,
                                                     bool wantFolder) override {
    importAskedIn.push_back(folder);
    importWantedFolder.push_back(wantFolder);
    return importPath;
  }
  QStringList Texts() const {
    QStringList texts;
    for (const auto& m : shown) texts << m.text;
    return texts;
  }

  std::vector<BoxMessage> shown;
  std::vector<BoxMessage> asked;
  bool answerYes = false;
  std::optional<ostrane::SaveAnswer> saveAnswer;
  std::optional<std::filesystem::path> openPath;
  std::optional<std::filesystem::path> savePath;
  std::vector<std::filesystem::path> openAskedIn;
  std::vector<std::filesystem::path> saveProposals;
  std::optional<std::filesystem::path> importPath;
  std::vector<std::filesystem::path> importAskedIn;
  std::vector<bool> importWantedFolder;
  std::function<void(const BoxMessage&)> whileOpen;
  QStringList numberQuestions;
  std::optional<int> numberAnswer;
  std::vector<winparts::ChoiceQuestion> choices;
  std::optional<int> choiceAnswer;
};

// A recording output; its onSysex looks at the window while each SysEx
// message is being handed over.
using SpyOutput = testsupport::RecordingOutput;

struct FixtureOptions {
  bool pace = false;
  bool playTitle = true;  // tick once, so the editor is usable as after start-up
  std::vector<std::string> ports{"Own port", "Synth A"};
};

class WindowFixture {
 public:
  explicit WindowFixture(FixtureOptions options = {}) : output(options.ports) {
    window = std::make_unique<DesignerWindow>(
        ostrane::DesignerWindowOptions{folder.path(), options.pace}, output, dialogs);
    // Tests tick the title timer by hand.
    window->titleArea().timer()->stop();
    window->show();
    if (options.playTitle) window->titleArea().Tick();
  }

  ~WindowFixture() {
    // Leave no button held for the next test's mouse events.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
      if (held_ & b) QTest::mouseRelease(Editor(), b, {}, Corner());
    }
    window->titleArea().timer()->stop();
    dialogs.answerYes = true;  // no question may hold the test's end
    dialogs.saveAnswer = ostrane::SaveAnswer::Discard;
  }

  template <typename T>
  T* Find(const char* name) const {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) ADD_FAILURE() << "no control named " << name;
    return found;
  }
  QPushButton* Button(const char* name) const { return Find<QPushButton>(name); }
  QPushButton* Harmonic(int index) const { return window->harmonicButtons().button(index); }
  QString LabelText(const char* name) const { return Find<QLabel>(name)->text(); }
  QString StatusLine() const { return Find<QPlainTextEdit>("Text2")->toPlainText(); }
  winparts::NumberScrollBar* Amplitude() const {
    return Find<winparts::NumberScrollBar>("VScrollAmplitude");
  }
  winparts::Picture* Editor() const { return window->levelEditor(); }
  winparts::Picture* Display() const { return window->waveDisplay(); }
  const ostrane::Designer& Core() const { return window->designer(); }
  int Level(int h, int w) const { return Core().harmonicLevels().at(h, w); }

  void Click(QPushButton* button) const { QTest::mouseClick(button, Qt::LeftButton); }

  // Every file "Generate Sysex" wrote, by name.
  std::map<std::string, std::vector<std::uint8_t>> Generated() {
    Click(Button("GenSyxCmd"));
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const std::string& name : folder.Names()) {
      if (name.ends_with(".syx")) files[name] = folder.Read(name);
    }
    return files;
  }
  void SelectHarmonic(int h) const { Click(Harmonic(h - 1)); }
  void ChoosePort(int item = 1) const { window->parts().midi().PortItems()[item]->trigger(); }
  void ChooseMenuItem(const char* name) const { Find<QAction>(name)->trigger(); }

  // Pixel positions in the level editor, relative to the widget.
  QPoint Corner() const { return Editor()->contentsRect().topLeft(); }
  // Inner pixel column px and row py of a picture.
  static QPoint Inside(const winparts::Picture* p, int px, int py) {
    return p->contentsRect().topLeft() + QPoint(px, py);
  }
  // A pixel column whose twip position lies in wave w's column, `offset`
  // pixels into it.
  int ColumnOf(int w, int offset = 1) const {
    const int columnWidth = static_cast<int>(Editor()->InnerWidth()) / 60;
    return static_cast<int>(std::ceil((w - 1) * columnWidth / 15.0)) + offset;
  }
  QPoint WaveTop(int w) const { return Inside(Editor(), ColumnOf(w), 0); }
  QPoint WaveBottom(int w) const {
    return Inside(Editor(), ColumnOf(w), Editor()->contentsRect().height());
  }

  void Press(Qt::MouseButton b, QPoint at) {
    held_ |= b;
    QTest::mousePress(Editor(), b, {}, at);
  }
  void Move(QPoint at) const { QTest::mouseMove(Editor(), at); }
  void Release(Qt::MouseButton b, QPoint at) {
    held_ &= ~Qt::MouseButtons(b);
    QTest::mouseRelease(Editor(), b, {}, at);
  }
  // A left click at `at`: the mouse edit of one level.
  void Draw(QPoint at) {
    Press(Qt::LeftButton, at);
    Release(Qt::LeftButton, at);
  }
  // Sets level 255 (top) of harmonic h in wave w with a click.
  void DrawTop(int h, int w) {
    SelectHarmonic(h);
    Draw(WaveTop(w));
  }

  testsupport::TempFolder folder;
  SpyOutput output;
  RecordingDesignerDialogs dialogs;
  std::unique_ptr<DesignerWindow> window;

 private:
  Qt::MouseButtons held_;
};

// The lines a picture holds since its last clear.
inline std::vector<ostrane::Line> LinesOf(const winparts::Picture* picture) {
  std::vector<ostrane::Line> lines;
  for (const auto& op : picture->drawing()) {
    if (const auto* line = std::get_if<ostrane::Line>(&op)) lines.push_back(*line);
  }
  return lines;
}

// The samples a wave display shows, read back from its green segments:
// value = 255 - y * 259 / H, rounded.
inline std::vector<int> ShownSamples(const winparts::Picture* display) {
  std::vector<int> samples;
  const double h = display->InnerHeight();
  const auto value = [h](double y) { return static_cast<int>(std::lround(255 - y * 259 / h)); };
  for (const auto& line : LinesOf(display)) {
    if (line.colour != ostrane::kGreen) continue;
    if (samples.empty()) samples.push_back(value(line.y1));
    samples.push_back(value(line.y2));
  }
  return samples;
}

}  // namespace ostrane_test
