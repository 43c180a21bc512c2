// Takes the README's picture of Ostrane: the real window on the real MIDI
// output with a small design drawn, harmonic 3 selected and wave 31 shown,
// at a zoom, grabbed once the title animation has ended (runs offscreen on a
// screen with room for the zoom).
//   ostrane_screenshot <out.png> [zoom percent, 100 by default]
#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "designer/designer_window.h"
#include "midiout/create_output.h"

namespace {

// Declines every question, so nothing can close the window early.
class QuietDialogs final : public ostrane::DesignerDialogs {
 public:
  void Show(const winparts::BoxMessage& message) override {
    std::fprintf(stderr, "ostrane_screenshot: %s\n", qPrintable(message.text));
  }
  std::optional<int> AskNumber(const winparts::NumberQuestion&) override { return std::nullopt; }
  bool AskYesNo(const winparts::BoxMessage&) override { return true; }
  std::optional<int> AskChoice(const winparts::ChoiceQuestion&) override { return std::nullopt; }
  std::optional<std::filesystem::path> AskOpenFile(const winparts::FileQuestion&) override {
    return std::nullopt;
  }
  ostrane::SaveAnswer AskSave(const winparts::BoxMessage&) override {
    return ostrane::SaveAnswer::Discard;
  }
  std::optional<std::filesystem::path> AskOpenPath(const std::filesystem::path&) override {
    return std::nullopt;
  }
  std::optional<std::filesystem::path> AskSavePath(const std::filesystem::path&) override {
    return std::nullopt;
  }
  std::optional<std::filesystem::path> AskImportPath(const std::filesystem::path&, bool) override {
    return std::nullopt;
  }
};

// Draws a level curve for harmonic h with one mouse drag in twips.
void DrawCurve(ostrane::DesignerWindow& window, int h, double (*level)(double)) {
  winparts::Picture* editor = window.levelEditor();
  window.harmonicButtons().button(h - 1)->click();
  const double f = editor->zoom().factor();
  const double width = editor->InnerWidth();
  const double height = editor->InnerHeight();
  for (int w = 0; w <= 60; ++w) {
    const double t = w / 60.0;
    const QPointF at((t * width / 15 + 1) * f + editor->contentsRect().left(),
                     (1 - level(t)) * height / 15 * f + editor->contentsRect().top());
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
  const std::optional<winparts::Zoom> zoom =
      winparts::Zoom::FromPercent(argc == 3 ? std::atoi(argv[2]) : 100);
  if ((argc != 2 && argc != 3) || !zoom) {
    std::fprintf(stderr, "usage: ostrane_screenshot <out.png> [100|125|150|200]\n");
    return 2;
  }
  QTemporaryDir work;
  if (!work.isValid()) return 1;

  auto output = midiout::CreateOutput("Ostrane");
  QuietDialogs dialogs;
  ostrane::DesignerWindow window({work.path().toStdString(), false}, *output, dialogs);
  window.move(0, 0);
  window.show();
  window.findChild<QAction*>(QStringLiteral("mnuZoom%1").arg(zoom->percent()))->trigger();
  if (window.parts().shownZoom() != *zoom) {
    std::fprintf(stderr, "ostrane_screenshot: the screen has no room for %d %%\n", zoom->percent());
    return 1;
  }

  int status = 1;
  // After the first tick (500 ms) the animation has been drawn and the
  // editor is usable.
  QTimer::singleShot(900, [&] {
    DrawCurve(window, 1, [](double t) { return 0.9 - 0.6 * t; });
    DrawCurve(window, 5, [](double t) { return 0.5 + 0.4 * std::sin(t * 6.28318); });
    DrawCurve(window, 3, [](double t) { return 0.1 + 0.8 * t * t; });
    winparts::Picture* editor = window.levelEditor();
    const QPointF at(editor->contentsRect().left() + editor->contentsRect().width() / 2.0 +
                         2 * editor->zoom().factor(),
                     5);
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent right(type, at, editor->mapToGlobal(at), Qt::RightButton,
                        type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                        Qt::NoModifier);
      QApplication::sendEvent(editor, &right);
    }
  });
  QTimer::singleShot(1500, [&] {
    const QPixmap shot = window.grab();
    status = shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
    if (status != 0) std::fprintf(stderr, "ostrane_screenshot: cannot write %s\n", argv[1]);
    window.hide();
    QApplication::quit();
  });
  QApplication::exec();
  return status;
}
