// The backup an upload makes first, when the setting is on: the instrument
// is asked for every slot the upload overwrites, with a progress dialog, and
// what it answers goes into the working folder as a time-stamped .syx file.
// When that does not work out in full, the user decides whether the upload
// goes on without it.
#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "dialogs.h"
#include "midi_port.h"
#include "midiout/input.h"
#include "sendwt/sysex.h"
#include "winparts/core/folder_files.h"

namespace winparts {

// The program's MIDI input, on which the instrument answers, and the input
// port the user chose for each output port.
class BackupInput {
 public:
  explicit BackupInput(midiout::Input& input) : input_(input) {}

  midiout::Input& input() { return input_; }

  // The input port for the output port named `output`: the one that fits
  // it by name (MatchingInput), else the one chosen for it before, else the
  // user is asked. Nullopt when there is none or the user gave up.
  std::optional<midiout::PortId> PortFor(const std::string& output, Dialogs& dialogs,
                                         const QString& programTitle);

 private:
  midiout::Input& input_;
  std::map<std::string, std::string> chosen_;  // output port -> input port
};

struct BackupFirst {
  BackupInput* input = nullptr;  // nullptr: the program has no MIDI input
  mw::Model model = mw::Model::MicrowaveII;
  int device = 0;
};

struct BackupStep {
  bool goOn = true;  // the upload may start
  // What became of the backup, for the status line; empty when nothing was
  // asked for.
  std::string note;
};

// Asks for the slots `upload` overwrites through the port's output and
// `how.input`, while a window-modal progress dialog with Cancel shows how
// far it got, and writes what answered to FreeBackupFileName in `folder`.
BackupStep BackUpFirst(MidiPort& port, const FolderFiles& folder,
                       std::span<const mw::Message> upload, const BackupFirst& how, QWidget* window,
                       Dialogs& dialogs, const QString& programTitle);

}  // namespace winparts
