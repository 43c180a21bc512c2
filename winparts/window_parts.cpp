#include "window_parts.h"

#include <QMenuBar>

#include "sendwt/midi_messages.h"

namespace winparts {

SharedWindowParts::SharedWindowParts(QMainWindow* window, QWidget* client,
                                     const SharedPartsConfig& config, midiout::Output& output,
                                     Dialogs& dialogs)
    : QObject(window), programTitle_(config.programTitle) {
  QMenuBar* bar = window->menuBar();
  midi_ = new MidiPort(bar, output, dialogs, config.programTitle);
  numbers_ = new NumberControls(client, config.numbers, state_);
  menus_ = new EquipmentMenus(bar, state_, *numbers_);
  audition_ = new AuditionGroup(client, config.audition, *midi_);
  credits_ = new CreditsDisplay(client, config.credits, config.creditTexts, state_);
  midi_->FillPorts();
}

mw::Model SharedWindowParts::Model() const {
  return state_.model;
}

mw::Message SharedWindowParts::TableSelect() const {
  return mw::BuildTableSelect(Model(), state_.deviceNumber, numbers_->instrument()->Value(),
                              numbers_->waveTable()->Value());
}

void SharedWindowParts::Shutdown() {
  midi_->Shutdown();
}

}  // namespace winparts
