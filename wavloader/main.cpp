// Velmora: turns a start and an end .wav into two wave dumps and a
// wavetable, reshapes them harmonically, and uploads them over MIDI.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "frm_main.h"
#include "midiout/create_output.h"
#include "winparts/dialogs.h"
#include "winparts/geometry.h"
#include "winparts/program_start.h"

int main(int argc, char* argv[]) {
  const winparts::ProgramIdentity identity{
      QStringLiteral("velmora"),
      QStringLiteral("Turns a start and an end .wav into two wave dumps and a wavetable for the\n"
                     "Microwave and Microwave II, reshapes them harmonically and uploads them.")};
  if (const auto text = winparts::InformationRequest(winparts::ArgumentsOf(argc, argv), identity)) {
    std::fputs(text->toLocal8Bit().constData(), stdout);
    return 0;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmora"));
  winparts::JoinDesktop(identity);

  const winparts::StartFolder start = winparts::WorkingFolderFromArguments(
      QApplication::arguments(), identity.command, QApplication::applicationDirPath());
  if (!start.ok()) {
    std::fprintf(stderr, "velmora: %s\n", start.error.toLocal8Bit().constData());
    return 2;
  }

  auto output = midiout::CreateOutput("Velmora");
  winparts::MessageBoxDialogs dialogs;
  wavloader::FrmMain window(*output, dialogs, start.folder);
  dialogs.SetParent(&window);
  window.show();
  winparts::CenterOnScreen(&window);
  return QApplication::exec();
}
