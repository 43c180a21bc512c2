// The designer's window, frmWaveAddMain: the level editor with its harmonic
// buttons and amplitude slider, the wave display, the edit and file buttons,
// the title area, and the parts shared with the loader (number controls,
// audition group, menus, credits). A thin layer: every edit goes to the
// Designer core and the window shows what the core reports.
//
// No error ends the program while a design is open: a failing operation is
// reported in a box and the design stays as it was.
#pragma once

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <memory>

#include "designer/core/designer.h"
#include "designer_dialogs.h"
#include "harmonic_buttons.h"
#include "table_overview.h"
#include "title_picture.h"
#include "winparts/core/folder_files.h"
#include "winparts/picture.h"
#include "winparts/window_parts.h"

class QCheckBox;

namespace ostrane {

inline constexpr char kProgramTitle[] = "Ostrane";

struct DesignerWindowOptions {
  std::filesystem::path folder;    // where the .syx files are written and read
  bool paceTitleAnimation = true;  // off: the animation is drawn within one tick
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

  // "Generate Sysex" and "Upload Sysex", as their buttons run them.
  void Generate();
  void Upload();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildClient();
  void BuildEditor(QWidget* client);
  void BuildButtons(QWidget* client);
  void Connect();

  // Runs an operation of the core and shows what it changed; a failure is
  // reported and leaves the design as it was.
  template <typename Operation>
  void Edit(const char* what, Operation operation);
  void Show(const Effects& effects);
  void Report(const QString& what, const QString& cause);
  void DrawLevelEditor();
  void DrawWaveDisplay();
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
  bool paced_ = true;
  bool shutDown_ = false;
};

}  // namespace ostrane
