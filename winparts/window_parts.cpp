#include "window_parts.h"

#include <QMenuBar>

namespace winparts {

SharedWindowParts::SharedWindowParts(QMainWindow* window, QWidget* client,
                                     const SharedPartsConfig& config, Session& session,
                                     midiout::Output& output, Dialogs& dialogs)
    : QObject(window), session_(session), programTitle_(config.programTitle) {
  QMenuBar* bar = window->menuBar();
  midi_ = new MidiPort(bar, output, dialogs, config.programTitle);
  numbers_ = new NumberControls(client, config.numbers, session_);
  menus_ = new EquipmentMenus(bar, session_);
  audition_ = new AuditionGroup(client, config.audition, *midi_, session_);
  credits_ = new CreditsDisplay(client, config.credits, config.creditTexts);
  previewControls_ = new PreviewControls(window, midi_->routing());
  previewControls_->hide();
  const auto edited = [this](const SessionEffects& effects) {
    Show(effects);
    emit this->edited(effects);
  };
  connect(numbers_, &NumberControls::edited, this, edited);
  connect(menus_, &EquipmentMenus::edited, this, edited);
  connect(audition_, &AuditionGroup::edited, this, edited);
  midi_->FillPorts();
}

mw::Message SharedWindowParts::TableSelect() const {
  return session_.TableSelect();
}

void SharedWindowParts::Show(const SessionEffects& effects) {
  menus_->Show(effects);
  numbers_->Show(effects);
  audition_->Show(effects);
  if (effects.has(SessionTouch::SysexPause)) midi_->output().SetSysexPause(session_.sysexPause());
}

void SharedWindowParts::Shutdown() {
  midi_->Shutdown();
}

}  // namespace winparts
