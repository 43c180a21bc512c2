/*
 * Builds the shared menus and controls on a main window and keeps them in step with the session. A
 * change made in a part goes to the session, which answers with a SessionEffects; Show hands that
 * to the parts, and only then is edited emitted. A zoom takes its own path: the session stores the
 * choice, ShowZoom lays out the window, and zoomed is emitted instead.
 */
#include "window_parts.h"

#include <QMenuBar>

#include "geometry.h"

namespace winparts {

SharedWindowParts::SharedWindowParts(QMainWindow* window, QWidget* client,
                                     const SharedPartsConfig& config, Session& session,
                                     midiout::Output& output, Dialogs& dialogs)
    : QObject(window),
      window_(window),
      session_(session),
      dialogs_(dialogs),
      programTitle_(config.programTitle) {
  QMenuBar* bar = window->menuBar();
  zoomMenu_ = new ZoomMenu(bar);
  connect(zoomMenu_, &ZoomMenu::chosen, this,
          [this](Zoom zoom) { Show(session_.SetZoom(zoom.percent())); });
  // Comes before the audition group and the preview controls, which are built from it.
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
  backUpFirst_ = midi_->AddSetting(QStringLiteral("Back up the slots this upload overwrites first"),
                                   QStringLiteral("mnuBackUpFirst"));
  backUpFirst_->setCheckable(true);
  connect(backUpFirst_, &QAction::toggled, this, [this](bool on) {
    // ShowBackUpFirst also sets off toggled through setChecked. The tick then equals the session's
    // value, so this return keeps an update from the session from being reported as the user's
    // edit.
    if (on == session_.backUpFirst()) return;
    const SessionEffects effects = session_.SetBackUpFirst(on);
    Show(effects);
    emit this->edited(effects);
  });
  ShowBackUpFirst();
  midi_->FillPorts();
}

void SharedWindowParts::AskSysexPause() {
  const std::optional<int> pause = dialogs_.AskNumber(
      {programTitle_,
       QStringLiteral("Pause between SysEx messages, in milliseconds (%1 to %2):")
           .arg(kSysexPauseRange.first)
           .arg(kSysexPauseRange.last),
       static_cast<int>(session_.sysexPause().count()),
       kSysexPauseRange.first,
       kSysexPauseRange.last,
       {}});
  if (!pause) return;
  const SessionEffects effects = session_.SetSysexPause(std::chrono::milliseconds{*pause});
  Show(effects);
  emit edited(effects);
}

mw::Message SharedWindowParts::TableSelect() const {
  return session_.TableSelect();
}

void SharedWindowParts::UseInput(midiout::Input& input) {
  // Destroys any earlier BackupInput, so a BackupFirst handed out before this call must not be
  // used after it.
  backupInput_ = std::make_unique<BackupInput>(input);
}

std::optional<BackupFirst> SharedWindowParts::BackupBeforeUpload() {
  if (!session_.BacksUpBeforeUpload()) return std::nullopt;
  return BackupFirst{backupInput_.get(), session_.model(), session_.device()};
}

void SharedWindowParts::Show(const SessionEffects& effects) {
  // The model counts too, because it decides whether the item is enabled.
  if (effects.has(SessionTouch::Model) || effects.has(SessionTouch::BackUpFirst)) {
    ShowBackUpFirst();
  }
  menus_->Show(effects);
  numbers_->Show(effects);
  audition_->Show(effects);
  if (effects.has(SessionTouch::Zoom)) ShowZoom();
}

void SharedWindowParts::ShowZoom() {
  // The session keeps the zoom asked for even when the screen forces a smaller one; the menu ticks
  // the smaller.
  const Zoom wanted = session_.zoom();
  const Zoom shown = ZoomWindow(window_, wanted);
  zoomMenu_->ShowZoom(shown);
  emit zoomed(QString::fromStdString(ZoomLimitNote(wanted, shown)));
}

void SharedWindowParts::ShowBackUpFirst() {
  backUpFirst_->setChecked(session_.backUpFirst());
  // Disabling leaves the tick alone, so the session's choice still shows under a model that takes
  // no requests.
  backUpFirst_->setEnabled(session_.ModelTakesRequests());
}

void SharedWindowParts::Shutdown() {
  midi_->Shutdown();
}

}  // namespace winparts
