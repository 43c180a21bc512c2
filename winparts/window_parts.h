// Everything the two window programs share, built in one go on a main
// window: the program-wide state, the "View", "MidiOut", "Equipment" and
// "Device" menus, the number controls, the audition group and the credits display.
//
// A program parameterises what differs through SharedPartsConfig: its title,
// the designed places, whether it has an end wave and the designed caption
// of lblWaveTable. What its upload does after the port warning is a
// parameter of RunUpload (syx_actions.h).
//
// Sketch of a program without an end wave:
//   SharedPartsConfig config;
//   config.programTitle = "Ostrane";
//   config.numbers = {startRow, std::nullopt, tableRow, instrumentBar,
//                     instrumentLabel, kDesignedDesignerWaveTable};
//   config.audition = {...};  config.credits = {...};
//   SharedWindowParts parts(this, client, config, model.session(), output, dialogs);
//   ... RunUpload(parts.midi(), folder, {DesignUploadFiles(session.model()),
//                 session.TableSelect(), PortWarningPolicy::Stop}, dialogs, title);
//   closeEvent: parts.Shutdown();
#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>

#include "audition_group.h"
#include "credits.h"
#include "dialogs.h"
#include "equipment_menus.h"
#include "geometry.h"
#include "midi_port.h"
#include "number_controls.h"
#include "preview_controls.h"
#include "upload_backup_step.h"
#include "zoom_menu.h"

namespace winparts {

struct SharedPartsConfig {
  QString programTitle;  // window title and title of the program's boxes
  NumberControlsConfig numbers;
  AuditionPlaces audition;
  CreditsPlaces credits;
  CreditTexts creditTexts = DefaultCreditTexts();
};

class SharedWindowParts : public QObject {
  Q_OBJECT

 public:
  // Adds the menus to `window`'s menu bar (View, MidiOut, Equipment, Device,
  // in that order) and the controls to `client`, then lists the ports, as the
  // last step of start-up. Opens no port. The controls show `session`, the
  // program model's; it, `output` and `dialogs` must outlive this object.
  SharedWindowParts(QMainWindow* window, QWidget* client, const SharedPartsConfig& config,
                    Session& session, midiout::Output& output, Dialogs& dialogs);

  Session& session() { return session_; }
  const Session& session() const { return session_; }
  MidiPort& midi() { return *midi_; }
  NumberControls& numbers() { return *numbers_; }
  EquipmentMenus& menus() { return *menus_; }
  AuditionGroup& audition() { return *audition_; }
  ZoomMenu& zoomMenu() { return *zoomMenu_; }
  // The zoom the window is laid out at: the session's, or less where the
  // screen is too small for it.
  Zoom shownZoom() const { return ZoomOf(window_); }
  CreditsDisplay& credits() { return *credits_; }
  // Outside the designed area: the program puts it where it has room.
  PreviewControls* previewControls() { return previewControls_; }
  const QString& programTitle() const { return programTitle_; }

  // The table-select message that ends an upload, from the session as it is
  // now.
  mw::Message TableSelect() const;

  // Shows what the session's effects name in every part: menu titles, bars
  // and the output's SysEx pause. The program calls it after changing the
  // session itself; the parts' own input is shown at once.
  void Show(const SessionEffects& effects);

  // Shut-down: closes the port.
  void Shutdown();

  // "SysEx Pause..." in the MidiOut menu: asks for the pause between SysEx
  // messages and keeps it in the session.
  void AskSysexPause();
  QAction* sysexPauseItem() const { return sysexPause_; }

  // "Back up the slots this upload overwrites first" in the MidiOut menu:
  // checkable, kept in the session, offered only for a model that answers
  // requests.
  QAction* backUpFirstItem() const { return backUpFirst_; }
  // The program's MIDI input, on which the instrument answers a backup;
  // without one, a backup says it cannot be made. Must outlive this object.
  void UseInput(midiout::Input& input);
  // What an upload backs up first as the session is now; nullopt when it
  // backs up nothing.
  std::optional<BackupFirst> BackupBeforeUpload();

 signals:
  // The user changed the session through one of the parts (already shown).
  // A zoom is no edit of the work and is not reported here.
  void edited(const winparts::SessionEffects& effects);
  // The window is laid out at a new zoom; `note` says when it is not the
  // one chosen (empty otherwise), for the program's status area.
  void zoomed(const QString& note);

 private:
  void ShowBackUpFirst();

  void ShowZoom();

  QMainWindow* window_;
  Session& session_;
  Dialogs& dialogs_;
  QString programTitle_;
  QAction* sysexPause_;
  QAction* backUpFirst_;
  std::unique_ptr<BackupInput> backupInput_;
  ZoomMenu* zoomMenu_;
  MidiPort* midi_;
  NumberControls* numbers_;
  EquipmentMenus* menus_;
  AuditionGroup* audition_;
  CreditsDisplay* credits_;
  PreviewControls* previewControls_;
};

}  // namespace winparts
