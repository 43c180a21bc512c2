#include "window_parts.h"

#include <QMenuBar>

namespace winparts {

SharedWindowParts::SharedWindowParts(QMainWindow* window, QWidget* client,
                                     const SharedPartsConfig& config, Session& session,
                                     midiout::Output& output, Dialogs& dialogs)
    : QObject(window), session_(session), dialogs_(dialogs), programTitle_(config.programTitle) {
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
  sysexPause_ =
      midi_->AddSetting(QStringLiteral("SysEx Pause..."), QStringLiteral("mnuSysexPause"));
  connect(sysexPause_, &QAction::triggered, this, &SharedWindowParts::AskSysexPause);
  midi_->FillPorts();
}

void SharedWindowParts::AskSysexPause() {
  const std::optional<int> pause = dialogs_.AskNumber(
      {programTitle_,
       QStringLiteral("Pause between SysEx messages, in milliseconds (%1 to %2):")
           .arg(kSysexPauseRange.first)
           .arg(kSysexPauseRange.last),
       static_cast<int>(session_.sysexPause().count()), kSysexPauseRange.first,
       kSysexPauseRange.last});
  if (!pause) return;
  const SessionEffects effects = session_.SetSysexPause(std::chrono::milliseconds{*pause});
  Show(effects);
  emit edited(effects);
}

mw::Message SharedWindowParts::TableSelect() const {
  return session_.TableSelect();
}

void SharedWindowParts::Show(const SessionEffects& effects) {
  menus_->Show(effects);
  numbers_->Show(effects);
  audition_->Show(effects);
}

void SharedWindowParts::Shutdown() {
  midi_->Shutdown();
}

}  // namespace winparts
