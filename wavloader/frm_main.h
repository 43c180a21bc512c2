// Velmora's main window (frmMain): the start and end sides, the shared parts
// (menus, number controls, audition group, credits), "Auto Send",
// "Generate Sysex" and "Upload Sysex", and the two harmonic editors.
#pragma once

#include <QCheckBox>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "frm_add.h"
#include "midiout/output.h"
#include "morph_view.h"
#include "wave_side.h"
#include "wavloader/core/velmora.h"
#include "winparts/core/folder_files.h"
#include "winparts/dialogs.h"
#include "winparts/undo_history.h"
#include "winparts/window_parts.h"

namespace wavloader {

class FrmMain : public QMainWindow {
  Q_OBJECT

 public:
  // `folder` holds the .syx files and is where the file lists start.
  // `output` and `dialogs` must outlive the window, and `settings` when
  // given: the last session is kept there (RestoreSession, and at close).
  FrmMain(midiout::Output& output, winparts::Dialogs& dialogs, std::filesystem::path folder,
          QSettings* settings = nullptr, QWidget* parent = nullptr);
  ~FrmMain() override;

  winparts::SharedWindowParts& parts() { return *parts_; }
  // The program's state; the window shows it.
  const Velmora& velmora() const { return velmora_; }
  WaveSide& side(Side s) { return *sides_[SideIndex(s)]; }
  // The side's editor while it exists (shown or hidden), else nullptr.
  FrmAdd* editor(Side s) const { return editors_[SideIndex(s)]; }
  QUndoStack* undoStack() const { return undoStack_; }

  QCheckBox* autoSend() const { return autoSend_; }
  QPushButton* generateButton() const { return generate_; }
  QPushButton* uploadButton() const { return upload_; }
  MorphView* morphView() const { return morph_; }
  const std::filesystem::path& folder() const { return files_.folder(); }

  // "Generate Sysex": writes the files; false when one could not be written
  // (the user has been told which).
  bool Generate();
  // "Upload Sysex": sends the files of the sides that have a wave, the
  // table and the table select; the status bar names the slots left out.
  // With the backup setting on, the slots it overwrites are backed up first.
  void Upload();
  // A wave changed while "Auto Send" is ticked: generate, then upload. An
  // upload after a failed generation would send stale files, so it is left
  // out then. It makes no backup: one on every edit would only keep the
  // edit before.
  void AutoSend();

  // "Import Wave..." on side `s`: asks for a sound file, then imports it.
  void ImportWave(Side s);
  // Any sound file libsndfile reads, as one cycle, becomes the side's wave.
  // A file that cannot be read is reported naming it, and the side keeps its
  // wave; returns whether the wave was imported.
  bool ImportWaveFile(Side s, const std::filesystem::path& file);

  // The last session as the settings keep it: port, model, device, numbers,
  // window place, both sides' files, "Inv" and editors. "Auto Send" stays
  // off: the program never sends on its own at start. A file that is gone
  // leaves its side empty, said once in the status bar.
  void RestoreSession();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SendUpload(bool backUpFirst);
  // Shows what an operation on side `s` changed, then sends if it asks to.
  // With `step`, the change is that undo step.
  void Apply(Side s, const Effects& effects, std::optional<EditStep> step = std::nullopt);
  void RestoreStep(const VelmoraState& state);
  // Opens, shows, hides or discards the editor window as the model has it.
  void ShowEditor(Side s);
  void EditorClosed(Side s);
  void RememberSession();
  void BuildFileMenu();
  // Reads a side's remembered file as it was taken: imported or raw.
  base::Result<WaveArray> ReadSideFile(const std::string& path, bool imported,
                                       std::optional<int> frame) const;

  winparts::Dialogs& dialogs_;
  QSettings* settings_;
  winparts::FolderFiles files_;
  Velmora velmora_;
  winparts::SharedWindowParts* parts_;
  std::array<WaveSide*, 2> sides_{};
  std::array<QPointer<FrmAdd>, 2> editors_{};
  QCheckBox* autoSend_;
  QPushButton* generate_;
  QPushButton* upload_;
  QUndoStack* undoStack_;
  QMenu* editMenu_;
  std::unique_ptr<winparts::UndoHistory<VelmoraState>> history_;
  MorphView* morph_ = nullptr;
};

}  // namespace wavloader
