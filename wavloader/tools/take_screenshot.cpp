// Takes the README's picture of Velmora: the real window on the real MIDI
// output, the example waves loaded on both sides and the start wave's
// harmonic editor open under the main window, at a zoom (runs offscreen on
// a screen with room for the zoom).
//   take_screenshot <out.png> <folder with the example .wav files> [zoom percent]
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "midiout/create_output.h"
#include "wavloader/frm_main.h"
#include "winparts/dialogs.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const std::optional<winparts::Zoom> zoom =
      winparts::Zoom::FromPercent(argc == 4 ? std::atoi(argv[3]) : 100);
  if ((argc != 3 && argc != 4) || !zoom) {
    std::fprintf(stderr,
                 "usage: take_screenshot <out.png> <folder of .wav files> [100|125|150|200]\n");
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
  window.findChild<QAction*>(QStringLiteral("mnuZoom%1").arg(zoom->percent()))->trigger();
  if (window.parts().shownZoom() != *zoom) {
    std::fprintf(stderr, "take_screenshot: the screen has no room for %d %%\n", zoom->percent());
    return 1;
  }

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
    editor->slider(2)->SetValue(70);
    editor->slider(4)->SetValue(35);
    editor->slider(6)->SetValue(18);
  }

  int status = 1;
  QTimer::singleShot(800, [&] {
    // The editor under the main window, as a window manager would show it.
    const QPixmap main = window.grab();
    const QPixmap below = editor != nullptr ? editor->grab() : QPixmap();
    const int gap = below.isNull() ? 0 : 4;
    QPixmap shot(std::max(main.width(), below.width()), main.height() + gap + below.height());
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, main);
    if (!below.isNull()) painter.drawPixmap(0, main.height() + gap, below);
    painter.end();
    status = shot.save(out) ? 0 : 1;
    if (status != 0) std::fprintf(stderr, "take_screenshot: cannot write %s\n", argv[1]);
    QApplication::quit();
  });
  QApplication::exec();
  return status;
}
