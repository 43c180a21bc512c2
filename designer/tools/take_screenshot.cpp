// Takes the README's picture of Ostrane: the real window on the real MIDI
// output with a small design drawn, harmonic 3 selected and wave 31 shown,
// grabbed from the X screen once the title animation has ended (run it
// under Xvfb).
//   ostrane_screenshot <out.png>
#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>

#include "designer/designer_window.h"
#include "midiout/create_output.h"

namespace {

// Declines every question, so nothing can close the window early.
class QuietDialogs final : public ostrane::DesignerDialogs {
 public:
  void Show(const winparts::BoxMessage& message) override {
    std::fprintf(stderr, "ostrane_screenshot: %s\n", qPrintable(message.text));
  }
  bool AskYesNo(const winparts::BoxMessage&) override { return true; }
  ostrane::SaveAnswer AskSave(const winparts::BoxMessage&) override {
    return ostrane::SaveAnswer::Discard;
  }
  std::optional<std::filesystem::path> AskOpenPath(const std::filesystem::path&) override {
    return std::nullopt;
  }
  std::optional<std::filesystem::path> AskSavePath(const std::filesystem::path&) override {
    return std::nullopt;
  }
};

// Draws a level curve for harmonic h with one mouse drag in twips.
void DrawCurve(ostrane::DesignerWindow& window, int h, double (*level)(double)) {
  winparts::Picture* editor = window.levelEditor();
  window.harmonicButtons().button(h - 1)->click();
  const double width = editor->InnerWidth();
  const double height = editor->InnerHeight();
  for (int w = 0; w <= 60; ++w) {
    const double t = w / 60.0;
    const QPointF at(t * width / 15 + editor->contentsRect().left() + 1,
                     (1 - level(t)) * height / 15 + editor->contentsRect().top());
    QMouseEvent press(w == 0 ? QEvent::MouseButtonPress : QEvent::MouseMove, at,
                      editor->mapToGlobal(at), w == 0 ? Qt::LeftButton : Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &press);
  }
  const QPointF end(editor->width(), 0);
  QMouseEvent release(QEvent::MouseButtonRelease, end, editor->mapToGlobal(end), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(editor, &release);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: ostrane_screenshot <out.png>\n");
    return 2;
  }
  QTemporaryDir work;
  if (!work.isValid()) return 1;

  auto output = midiout::CreateOutput("Ostrane");
  QuietDialogs dialogs;
  ostrane::DesignerWindow window({work.path().toStdString(), false}, *output, dialogs);
  window.move(0, 0);
  window.show();

  int status = 1;
  // After the first tick (500 ms) the animation has been drawn and the
  // editor is usable.
  QTimer::singleShot(900, [&] {
    DrawCurve(window, 1, [](double t) { return 0.9 - 0.6 * t; });
    DrawCurve(window, 5, [](double t) { return 0.5 + 0.4 * std::sin(t * 6.28318); });
    DrawCurve(window, 3, [](double t) { return 0.1 + 0.8 * t * t; });
    winparts::Picture* editor = window.levelEditor();
    const QPointF at(editor->contentsRect().left() + editor->contentsRect().width() / 2.0 + 2, 5);
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent right(type, at, editor->mapToGlobal(at), Qt::RightButton,
                        type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                        Qt::NoModifier);
      QApplication::sendEvent(editor, &right);
    }
  });
  QTimer::singleShot(1500, [&] {
    const QRect area = window.frameGeometry();
    const QPixmap shot =
        window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    status = shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
    if (status != 0) std::fprintf(stderr, "ostrane_screenshot: cannot write %s\n", argv[1]);
    window.hide();
    QApplication::quit();
  });
  QApplication::exec();
  return status;
}
