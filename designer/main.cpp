// Ostrane: designs a 61-wave wavetable from drawn harmonic level curves,
// writes it as .syx files and uploads it.
#include <QApplication>

#include "designer_window.h"
#include "midiout/create_output.h"
#include "winparts/program_start.h"

int main(int argc, char** argv) {
  const winparts::ProgramIdentity identity{
      QStringLiteral("ostrane"),
      QStringLiteral("Designs a 61-wave wavetable for the Microwave and Microwave II from drawn\n"
                     "harmonic level curves, writes it as .syx files and uploads it."),
      QStringLiteral("a design (.ostrane) to open")};
  return winparts::RunWindowProgram(
      argc, argv, identity, [](const winparts::StartFolder& start, QSettings* settings) {
        const std::unique_ptr<midiout::Output> output = midiout::CreateOutput("Ostrane");
        ostrane::MessageBoxDesignerDialogs dialogs;
        ostrane::DesignerWindow window({start.folder, true, settings}, *output, dialogs);
        dialogs.SetParent(&window);
        window.show();
        if (!start.file.empty()) window.OpenDesignFile(start.file);
        return QApplication::exec();
      });
}
