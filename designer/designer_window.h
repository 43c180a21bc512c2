// The designer's window, frmWaveAddMain: the level editor with its harmonic
// buttons and amplitude slider, the wave display, the edit and file buttons,
// the title area, and the parts shared with the loader (number controls,
// audition group, menus, credits). A thin layer: every edit goes to the
// Designer core and the window shows what the core reports.
//
// The File menu keeps designs in .ostrane files (designer/file). The title
// names the design ("Untitled" until saved or opened) with a mark while it
// has unsaved work: for a named design, anything changed since it was opened
// or saved; for an untitled one, levels changed since the last complete
// "Generate Sysex", which stands for saving there.
//
// No error ends the program while a design is open: a failing operation is
// reported in a box and the design stays as it was.
#pragma once

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "autosave.h"
#include "designer/core/designer.h"
#include "designer_dialogs.h"
#include "harmonic_buttons.h"
#include "table_overview.h"
#include "title_picture.h"
#include "winparts/core/folder_files.h"
#include "winparts/picture.h"
#include "winparts/undo_history.h"
#include "winparts/window_parts.h"

class QCheckBox;
class QTableWidget;
class QSettings;

namespace ostrane {

inline constexpr char kProgramTitle[] = "Ostrane";

struct DesignerWindowOptions {
  std::filesystem::path folder;    // where the .syx files are written and read
  bool paceTitleAnimation = true;  // off: the animation is drawn within one tick
  QSettings* settings = nullptr;   // remembered values and recent designs; none: nothing is kept
  std::filesystem::path autosaveFolder{};  // where unsaved work is kept; empty: it is not
  std::chrono::milliseconds autosaveInterval{30000};
};

class DesignerWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `output` and `dialogs` must outlive the window.
  DesignerWindow(const DesignerWindowOptions& options, midiout::Output& output,
                 DesignerDialogs& dialogs);
  ~DesignerWindow() override;

  const Designer& designer() const { return designer_; }
  winparts::SharedWindowParts& parts() { return *parts_; }
  winparts::Picture* levelEditor() const { return levelEditor_; }
  winparts::Picture* waveDisplay() const { return waveDisplay_; }
  HarmonicButtonRow& harmonicButtons() { return *harmonics_; }
  TitlePicture& titleArea() { return *title_; }
  TableOverview& overview() { return *overview_; }
  const std::filesystem::path& folder() const { return folder_.folder(); }
  // The design's file; empty while untitled.
  const std::filesystem::path& designFile() const { return designFile_; }
  QMenu* fileMenu() const { return fileMenu_; }
  QUndoStack* undoStack() const { return undoStack_; }

  // "Generate Sysex" and "Upload Sysex", as their buttons run them.
  void Generate();
  void Upload();

  // The File menu's items. Each that replaces the design asks first when
  // there is unsaved work; Save and Save As return whether it was written.
  void NewDesign();
  void OpenDesign();
  bool Save();
  bool SaveAs();
  // Opens `file` in place of the design without asking; a bad file is
  // reported naming it and the design stays as it was.
  bool OpenDesignFile(const std::filesystem::path& file);
  // "Import Wavetable..." and "Import Wavetable Folder...": ask, then
  // ImportWavetable.
  void ImportWavetable(bool wantFolder);
  // A .syx stream or a folder of dumps of either model, fitted as levels:
  // one undo step. A bad source is reported naming it and the design stays
  // as it was; returns whether it was imported.
  bool ImportWavetableFrom(const std::filesystem::path& source);
  // The fit of the last import, per wave; hidden while there is none.
  QTableWidget* fitErrorsTable() const { return fitErrors_; }

  // The file named at start: opened, after asking when recovered work is
  // open.
  void OpenFromCommandLine(const std::filesystem::path& file);
  // Closing now would lose work (see the class comment).
  bool HasUnsavedWork() const;

  // After a crash or a kill: offers the newest autosave left by a program
  // that is gone ("Restore the unsaved design from <time>?"); Yes brings it
  // back as untitled, unsaved work. The autosave goes either way.
  void OfferRecovery();
  // The timer's work: writes the autosave while there is unsaved work that
  // changed since, removes it once there is none.
  void KeepAutosave();
  Autosave* autosave() const { return autosave_.get(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildClient();
  void BuildEditor(QWidget* client);
  void BuildButtons(QWidget* client);
  void BuildFileMenu();
  void Connect();
  // Asks Save / Discard / Cancel when there is unsaved work; true when the
  // design may go.
  bool MaySetDesignAside();
  bool WriteDesign(const std::filesystem::path& file);
  void ShowOpened(const Designer::Opened& opened);
  void UpdateTitle();
  void RememberRecent(const std::filesystem::path& file);
  void FillRecentMenu();

  // Runs an operation of the core and shows what it changed; a failure is
  // reported and leaves the design as it was.
  template <typename Operation>
  void Edit(const char* what, Operation operation);
  // The same for a user action that is an undo step.
  template <typename Operation>
  void Step(EditStep step, const char* what, Operation operation);
  void RestoreStep(const EditState& state);
  void Show(const Effects& effects);
  void Report(const QString& what, const QString& cause);
  void DrawLevelEditor();
  void DrawWaveDisplay();
  void ShowFitErrors();
  EditorGeometry EditorNow() const;
  void SetEditorEnabled(bool enabled);

  Designer designer_;
  DesignerDialogs& dialogs_;
  winparts::FolderFiles folder_;
  winparts::SharedWindowParts* parts_ = nullptr;
  winparts::Picture* levelEditor_ = nullptr;
  winparts::Picture* waveDisplay_ = nullptr;
  QLabel* editorLabel_ = nullptr;
  QLabel* displayLabel_ = nullptr;
  HarmonicButtonRow* harmonics_ = nullptr;
  winparts::NumberScrollBar* amplitude_ = nullptr;
  QPlainTextEdit* statusLine_ = nullptr;
  QPushButton* generate_ = nullptr;
  QPushButton* upload_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* paste_ = nullptr;
  QPushButton* invert_ = nullptr;
  QPushButton* flat_ = nullptr;
  QPushButton* wipe_ = nullptr;
  QPushButton* wipeAll_ = nullptr;
  TitlePicture* title_ = nullptr;
  TableOverview* overview_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QUndoStack* undoStack_ = nullptr;
  QTableWidget* fitErrors_ = nullptr;
  std::unique_ptr<winparts::UndoHistory<EditState>> history_;
  QSettings* settings_ = nullptr;
  std::filesystem::path designFile_;
  std::unique_ptr<Autosave> autosave_;
  std::optional<Design> autosaved_;  // what the autosave holds now
  QTimer* autosaveTimer_ = nullptr;
  bool paced_ = true;
  bool shutDown_ = false;
};

}  // namespace ostrane
