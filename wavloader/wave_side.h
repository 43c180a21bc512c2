// One side of the main window (start or end): choosing a wave file with the
// drive, folder and file lists, the path label, the wave picture, "Inv",
// "All Files" and the "Additive" box. Browsing is the window's own; what the
// side holds is the Velmora model's.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QObject>
#include <filesystem>
#include <functional>
#include <optional>

#include "folder_list.h"
#include "velmora_layout.h"
#include "wavloader/core/edit_state.h"
#include "wavloader/core/velmora.h"
#include "winparts/dialogs.h"
#include "winparts/picture.h"

namespace wavloader {

// Shows what an operation changed; `step` names the undo step it is, if any.
using ApplyEffects = std::function<void(const Effects& effects, std::optional<EditStep> step)>;

class WaveSide : public QObject {
  Q_OBJECT

 public:
  // Side `side` of `velmora`; `apply` shows what an operation changed. The
  // lists start in `folder` with the pattern "*.wav".
  WaveSide(QWidget* client, const SideDesign& design, Velmora& velmora, Side side,
           ApplyEffects apply, const std::filesystem::path& folder, winparts::Dialogs& dialogs,
           const QString& programTitle);

  QComboBox* drives() const { return drives_; }
  FolderList* folders() const { return folders_; }
  QListWidget* files() const { return files_; }
  QLabel* pathLabel() const { return path_; }
  winparts::Picture* picture() const { return picture_; }
  QCheckBox* allFiles() const { return allFiles_; }
  QCheckBox* invert() const { return invert_; }
  QCheckBox* additive() const { return additive_; }

  QString FilesFolder() const { return filesFolder_; }
  QString Pattern() const { return pattern_; }

  // Handlers, as the controls run them.
  void ChooseDrive(const QString& drive);
  void ShowFolder(const QString& folder);
  void AllFilesClicked();
  void LoadFile(const QString& name);
  // The same for a name as the file system spells it, in bytes.
  void LoadFileNamed(const std::string& name);

  // Shows the side's state that `effects` name.
  void Show(const WaveSideState& state, const Effects& effects);

 signals:
  // A clicked file was read raw though it holds another kind of sound;
  // `text` says so in one line.
  void readingHint(const QString& text);

 private:
  void FillFiles();

  Velmora& velmora_;
  Side side_;
  ApplyEffects apply_;
  winparts::Dialogs& dialogs_;
  QString programTitle_;
  QComboBox* drives_;
  FolderList* folders_;
  QListWidget* files_;
  QLabel* path_;
  winparts::Picture* picture_;
  QCheckBox* allFiles_;
  QCheckBox* invert_;
  QCheckBox* additive_;
  QString filesFolder_;
  QString pattern_ = QStringLiteral("*.wav");
};

}  // namespace wavloader
