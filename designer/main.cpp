// Ostrane: designs a 61-wave wavetable from drawn harmonic level curves,
// writes it as .syx files and uploads it.
#include <QApplication>
#include <cstdio>

#include "designer_window.h"
#include "midiout/create_output.h"
#include "winparts/program_start.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ostrane"));
  const winparts::StartFolder start = winparts::WorkingFolderFromArguments(
      QApplication::arguments(), QStringLiteral("ostrane"), QApplication::applicationDirPath());
  if (start.helpShown) {
    std::fputs(qPrintable(start.helpText), stdout);
    return 0;
  }
  if (!start.ok()) {
    std::fprintf(stderr, "ostrane: %s\n", qPrintable(start.error));
    return 2;
  }

  const std::unique_ptr<midiout::Output> output = midiout::CreateOutput("Ostrane");
  ostrane::MessageBoxDesignerDialogs dialogs;
  ostrane::DesignerWindow window({start.folder, true}, *output, dialogs);
  dialogs.SetParent(&window);
  window.show();
  return QApplication::exec();
}
