// Ostrane: designs a 61-wave wavetable from drawn harmonic level curves,
// writes it as .syx files and uploads it.
#include <QApplication>
#include <QFile>
#include <QStandardPaths>

#include "designer_window.h"
#include "midiout/create_input.h"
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
        // The instrument answers a backup before an upload on it.
        const std::unique_ptr<midiout::Input> input = midiout::CreateInput("Ostrane-in");
        ostrane::MessageBoxDesignerDialogs dialogs;
        ostrane::DesignerWindowOptions options{start.folder, true, settings};
        // --fresh keeps nothing, autosaves included.
        if (!start.fresh) {
          options.autosaveFolder =
              QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                QStringLiteral("/autosave"))
                  .toStdString();
        }
        ostrane::DesignerWindow window(options, *output, dialogs);
        dialogs.SetParent(&window);
        window.parts().UseInput(*input);
        window.show();
        window.OfferRecovery();
        if (!start.file.empty()) window.OpenFromCommandLine(start.file);
        return QApplication::exec();
      });
}
