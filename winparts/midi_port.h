// The "MidiOut" menu and the port it opens: the menu title carries the port
// state ("MidiOut" none chosen yet, "MidiOff" switched off, else the open
// port's name); item "Off" closes the port; port item k opens port k - 1;
// the last item, "Preview (this computer)", sends to the preview instrument
// on the computer's audio output instead (preview_destination.h).
// The menu is filled at start-up and again each time it opens, so that an
// interface plugged in later appears.
//
// The output's error reports are shown in a plain box under the program's
// title unless their code is 0 or 8. A port that fails to open, or that the
// output closes on its own (the interface went away), leaves the title at
// "MidiOff", so the port check warns again. A timer asks the output for
// what it noticed in the background, so a lost port is shown when it goes,
// not at the next send.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <vector>

#include "dialogs.h"
#include "midiout/output.h"
#include "preview_destination.h"

namespace winparts {

class MidiPort : public QObject {
  Q_OBJECT

 public:
  // How often the output is asked what it noticed.
  static constexpr std::chrono::milliseconds kWatchInterval{250};

  // Adds the "MidiOut" menu (MnuMidiOutPort, item mnuMidiOutOff, port items
  // MnuMidiOutPortArray with property "item" = k) to `menuBar`.
  MidiPort(QMenuBar* menuBar, midiout::Output& output, Dialogs& dialogs, QString programTitle);
  ~MidiPort() override;

  // What the window sends through: the chosen port or the preview.
  midiout::Output& output() { return output_; }
  PreviewRouting& routing() { return output_; }
  QMenu* menu() const { return menu_; }

  // The menu title's caption, unescaped.
  QString Title() const { return title_; }
  bool PortChosen() const;

  // Lists the ports as items 0..n under "Off"; opens nothing.
  void FillPorts();
  // Port item k: close, take the port's name as the title, open port k - 1.
  // A port that fails to open leaves the title at "MidiOff".
  void ChooseItem(int item);
  // "Off": close; the title becomes "MidiOff".
  void SwitchOff();
  // "Preview (this computer)": close the port, open the audio output and
  // take the item's text as the title. Without an audio output, a box says
  // why and the title is "MidiOff".
  void ChoosePreview();

  // The port check of uploads and of the audition button: when no port is
  // chosen, shows the warning box and returns false once it is closed.
  bool CheckPort();

  // Closes the port; the window's shut-down calls it.
  void Shutdown();

  // Adds a setting after a separator at the end of the menu; the port
  // items stay above it.
  QAction* AddSetting(const QString& text, const QString& objectName);

  std::vector<QAction*> PortItems() const { return items_; }
  QAction* PreviewItem() const { return preview_; }
  QTimer* watch() const { return watch_; }

 private:
  void SetTitle(const QString& title);
  void ShowError(const midiout::OutputError& error);
  void ShowPreviewNotices();

  PreviewRouting output_;
  Dialogs& dialogs_;
  QString programTitle_;
  QMenu* menu_;
  QAction* off_;
  QAction* preview_;
  QTimer* watch_;
  std::vector<QAction*> items_;
  QAction* settings_ = nullptr;  // the separator above the settings
  QString title_;
};

}  // namespace winparts
