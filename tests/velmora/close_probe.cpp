// Velmora's real window and MIDI output, started as the program starts them,
// with the JACK port named on the command line chosen in the "MidiOut" menu.
// Prints "ready" once the port is open, closes the window when a line
// arrives on standard input, and then ends as the program does. The test
// of closing while the JACK server is frozen measures that end.
//   velmora_close_probe <working folder> <JACK port name>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <filesystem>

#include "midiout/create_output.h"
#include "support/port_menu.h"
#include "support/recording_dialogs.h"
#include "wavloader/frm_main.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velmora_close_probe FOLDER PORT\n");
    return 2;
  }
  QApplication app(argc, argv);
  auto output = midiout::CreateOutput("velmora-close-probe");
  testsupport::RecordingDialogs dialogs;
  wavloader::FrmMain window(*output, dialogs, std::filesystem::path(argv[1]));
  window.show();
  QAction* item = testsupport::PortItemNamed(window.parts().midi(), argv[2]);
  if (item) item->trigger();
  if (!item || !output->IsOpen()) {
    std::fprintf(stderr, "the port %s could not be chosen\n", argv[2]);
    return 3;
  }
  std::puts("ready");
  std::fflush(stdout);
  QSocketNotifier closeRequest(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&closeRequest, &QSocketNotifier::activated, &window, [&] { window.close(); });
  return QApplication::exec();
}
