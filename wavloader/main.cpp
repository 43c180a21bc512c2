// Velmora: turns a start and an end .wav into two wave dumps and a
// wavetable, reshapes them harmonically, and uploads them over MIDI.
#include <QApplication>

#include "frm_main.h"
#include "midiout/create_input.h"
#include "midiout/create_output.h"
#include "winparts/dialogs.h"
#include "winparts/geometry.h"
#include "winparts/program_start.h"

int main(int argc, char* argv[]) {
  const winparts::ProgramIdentity identity{
      QStringLiteral("velmora"),
      QStringLiteral("Turns a start and an end .wav into two wave dumps and a wavetable for the\n"
                     "Microwave and Microwave II, reshapes them harmonically and uploads them."),
      QString()};
  return winparts::RunWindowProgram(
      argc, argv, identity, [](const winparts::StartFolder& start, QSettings* settings) {
        const std::unique_ptr<midiout::Output> output = midiout::CreateOutput("Velmora");
        // The instrument answers a backup before an upload on it.
        const std::unique_ptr<midiout::Input> input = midiout::CreateInput("Velmora-in");
        winparts::MessageBoxDialogs dialogs;
        wavloader::FrmMain window(*output, dialogs, start.folder, settings);
        dialogs.SetParent(&window);
        window.parts().UseInput(*input);
        window.show();
        winparts::CenterOnScreen(&window);
        window.RestoreSession();
        return QApplication::exec();
      });
}
