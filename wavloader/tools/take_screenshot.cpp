// Takes the README's picture of Velmora: the real window on the real MIDI
// output, the example waves loaded on both sides and the start wave's
// harmonic editor open, grabbed from the X screen (run it under Xvfb).
//   take_screenshot <out.png> <folder with the example .wav files>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "midiout/create_output.h"
#include "wavloader/frm_main.h"
#include "winparts/dialogs.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: take_screenshot <out.png> <folder of .wav files>\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QDir examples(QString::fromLocal8Bit(argv[2]));

  // A scratch working folder holding copies of the example waves.
  QTemporaryDir scratch;
  if (!scratch.isValid() || !QDir(scratch.path()).mkdir(QStringLiteral("velmora"))) return 1;
  const QDir work(QDir(scratch.path()).filePath(QStringLiteral("velmora")));
  for (const QString& name : examples.entryList({QStringLiteral("*.wav")}, QDir::Files)) {
    QFile::copy(examples.filePath(name), work.filePath(name));
  }

  auto output = midiout::CreateOutput("Velmora");
  winparts::MessageBoxDialogs dialogs;
  wavloader::FrmMain window(*output, dialogs, work.path().toStdString());
  window.move(0, 0);
  window.show();

  using wavloader::Side;
  window.side(Side::Start).LoadFile(QStringLiteral("saw.wav"));
  window.side(Side::End).LoadFile(QStringLiteral("square.wav"));
  for (Side side : {Side::Start, Side::End}) {
    const QString file =
        side == Side::Start ? QStringLiteral("saw.wav") : QStringLiteral("square.wav");
    auto found = window.side(side).files()->findItems(file, Qt::MatchExactly);
    if (!found.isEmpty()) window.side(side).files()->setCurrentItem(found[0]);
  }
  window.side(Side::Start).additive()->click();
  wavloader::FrmAdd* editor = window.editor(Side::Start);
  if (editor != nullptr) {
    // Below the main window: without a window manager nothing frames it.
    editor->move(window.frameGeometry().bottomLeft() + QPoint(0, 4));
    editor->slider(2)->SetValue(70);
    editor->slider(4)->SetValue(35);
    editor->slider(6)->SetValue(18);
  }

  int status = 1;
  QTimer::singleShot(800, [&] {
    QRect area = window.frameGeometry();
    if (editor != nullptr) area = area.united(editor->frameGeometry());
    const QPixmap shot =
        window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    status = shot.save(out) ? 0 : 1;
    if (status != 0) std::fprintf(stderr, "take_screenshot: cannot write %s\n", argv[1]);
    QApplication::quit();
  });
  QApplication::exec();
  return status;
}
