// One side of the main window (start or end): choosing a wave file with the
// drive, folder and file lists, the path label, the wave picture, "Inv",
// "All Files" and the "Additive" box.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QObject>
#include <filesystem>

#include "folder_list.h"
#include "velmora_layout.h"
#include "wavloader/core/wave.h"
#include "winparts/dialogs.h"
#include "winparts/picture.h"

namespace wavloader {

class WaveSide : public QObject {
  Q_OBJECT

 public:
  // The lists start in `folder` with the pattern "*.wav".
  WaveSide(QWidget* client, const SideDesign& design, SideWaves& waves,
           const std::filesystem::path& folder, winparts::Dialogs& dialogs,
           const QString& programTitle);

  QComboBox* drives() const { return drives_; }
  FolderList* folders() const { return folders_; }
  QListWidget* files() const { return files_; }
  QLabel* pathLabel() const { return path_; }
  winparts::Picture* picture() const { return picture_; }
  QCheckBox* allFiles() const { return allFiles_; }
  QCheckBox* invert() const { return invert_; }
  QCheckBox* additive() const { return additive_; }

  // Loaded once the path label holds a text; present also while "Additive"
  // is ticked. Generation writes a side's wave only when it is present.
  bool Loaded() const { return !path_->text().isEmpty(); }
  bool Present() const { return Loaded() || additive_->isChecked(); }

  QString FilesFolder() const { return filesFolder_; }
  QString Pattern() const { return pattern_; }

  // Handlers, as the controls run them.
  void ChooseDrive(const QString& drive);
  void ShowFolder(const QString& folder);
  void AllFilesClicked();
  void LoadFile(const QString& name);
  void InvertClicked();

  // Draws the wave: after loading and inverting, and after an editor change.
  void PlotWave();
  void PlotEditorWave();

 signals:
  // The side's wave changed through a file, "Inv" or its editor.
  void waveChanged();
  void additiveClicked(bool ticked);

 private:
  void FillFiles();

  SideWaves& waves_;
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
