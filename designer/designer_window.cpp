/*
 * Connects the designer's core with its widgets. A widget signal runs an operation on designer_
 * through Edit or Step; the operation returns Effects, and Show redraws just the parts these name.
 * Step also records the change in the undo history, while Edit alone does not. designFile_ is the
 * file the design belongs to, empty for an untitled one, and decides what counts as unsaved. New,
 * Open and closing first ask MaySetDesignAside; autosave runs beside all this on its own timer.
 */
#include "designer_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QSettings>
#include <QTableWidget>
#include <algorithm>
#include <exception>

#include "designer/core/syx_files.h"
#include "designer/core/table_import.h"
#include "designer/core/texts.h"
#include "designer/file/design_file.h"
#include "layout.h"
#include "winparts/core/captions.h"
#include "winparts/core/syx_files.h"
#include "winparts/design.h"
#include "winparts/geometry.h"
#include "winparts/remembered.h"
#include "winparts/syx_actions.h"

namespace ostrane {
namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// File names as the file system holds them, shown and kept byte for byte.
QString PathText(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
}
std::filesystem::path PathOf(const QString& text) {
  return QFile::encodeName(text).toStdString();
}

constexpr char kRecentKey[] = "recentDesigns";
// Each step keeps two states of about 17 kB.
constexpr int kUndoLimit = 500;
constexpr int kRecentCount = 8;

// The label is a child of the picture and is placed in the picture's own scale. Plain text format
// keeps its text from being read as markup.
QLabel* PictureLabel(winparts::Picture* picture, const char* name,
                     const winparts::TwipRect& place) {
  auto* label = new QLabel(picture);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  // A palette, not a style sheet: a style sheet would pin the font the label
  // had when it was set, and the label would not follow the area's font.
  QPalette red = label->palette();
  red.setColor(QPalette::WindowText, QColor(0xff, 0x00, 0x00));
  label->setPalette(red);
  // The pointer keeps drawing under the label.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  picture->PlaceInside(label, place);
  return label;
}

winparts::SharedPartsConfig SharedConfig() {
  namespace l = layout;
  winparts::SharedPartsConfig c;
  c.programTitle = QString::fromLatin1(kProgramTitle);
  c.numbers.startWave = {l::kStartWaveBar, l::kStartWaveLabel, l::kUserStartWaveLabel};
  c.numbers.waveTable = {l::kWaveTableBar, l::kWaveTableLabel, l::kUserWaveTableLabel};
  c.numbers.instrumentBar = l::kInstrumentBar;
  c.numbers.instrumentLabel = l::kInstrumentLabel;
  c.numbers.designedWaveTableCaption = QString::fromLatin1(winparts::kDesignedDesignerWaveTable);
  c.audition = {l::kAuditionButton, l::kChannelBar,   l::kNoteBar,
                l::kNotesOff,       l::kChannelLabel, l::kNoteLabel};
  c.credits = {l::kLogo, l::kCreditId, l::kCreditOrigin};
  // Short enough for the boxes: three lines of the name box, one of the origin.
  c.creditTexts = {QStringLiteral("Ostrane, by the wave workshop\nSee the README"),
                   QStringLiteral("Grown in Europe")};
  return c;
}

}  // namespace

// The order matters: the widgets and designer_ are used by the later parts, the undo stack must
// exist before the Edit menu and the history take it, and Connect dereferences nearly everything
// built before it. The size is frozen only after the layout has settled.
DesignerWindow::DesignerWindow(const DesignerWindowOptions& options, midiout::Output& output,
                               DesignerDialogs& dialogs)
    : dialogs_(dialogs),
      folder_(options.folder),
      settings_(options.settings),
      paced_(options.paceTitleAnimation) {
  setObjectName(QStringLiteral("frmWaveAddMain"));
  QWidget* client = BuildClient();
  BuildEditor(client);
  BuildButtons(client);
  // First in the menu bar, before the shared menus.
  BuildFileMenu();
  undoStack_ = new QUndoStack(this);
  undoStack_->setUndoLimit(kUndoLimit);
  winparts::AddEditMenu(this, undoStack_);
  // The history knows nothing of the designer: it reads the current state through the first
  // callback and puts an earlier or later one back through the second.
  history_ = std::make_unique<winparts::UndoHistory<EditState>>(
      undoStack_, new winparts::InputGestures(this), [this] { return designer_.editState(); },
      [this](const EditState& state) { RestoreStep(state); });
  parts_ = new winparts::SharedWindowParts(this, client, SharedConfig(), designer_.session(),
                                           output, dialogs_);
  title_ = new TitlePicture(client, paced_);
  // Below the designed area, which keeps its size and places.
  overview_ = new TableOverview(this, parts_->previewControls());
  addDockWidget(Qt::BottomDockWidgetArea, overview_);
  Connect();
  UpdateTitle();
  // Usable once the first title animation, half a second away, has ended.
  SetEditorEnabled(false);
  setCentralWidget(client);
  adjustSize();
  setFixedSize(size());
  winparts::CenterOnScreen(this);
  if (settings_ != nullptr) winparts::RestoreParts(*settings_, *parts_, *this, {});
  // Without an autosave folder autosave_ stays null, and the functions that use it check for that.
  if (!options.autosaveFolder.empty()) {
    autosave_ = std::make_unique<Autosave>(options.autosaveFolder);
    autosaveTimer_ = new QTimer(this);
    autosaveTimer_->setObjectName(QStringLiteral("autosaveTimer"));
    autosaveTimer_->setInterval(options.autosaveInterval);
    connect(autosaveTimer_, &QTimer::timeout, this, &DesignerWindow::KeepAutosave);
    autosaveTimer_->start();
  }
}

// autosaved_ is the design this window last wrote to its autosave file, or empty when there is
// none. It spares a write when nothing has changed since the last tick, and it keeps Remove from
// being called for a file this window never wrote. After a failed write it keeps its old value, so
// the comparison fails again at the next tick.
void DesignerWindow::KeepAutosave() {
  if (!autosave_) return;
  if (!HasUnsavedWork()) {
    if (autosaved_) autosave_->Remove();
    autosaved_.reset();
    return;
  }
  const Design design = designer_.design();
  if (autosaved_ == design) return;
  // A failed autosave is tried again at the next tick; the work itself is
  // still in the window.
  if (autosave_->Write(design)) autosaved_ = design;
}

// Looks for an autosave left behind and offers it to the user. Restoring replaces the open design
// without asking about unsaved work, so this belongs at the start of a session.
void DesignerWindow::OfferRecovery() {
  if (!autosave_) return;
  const auto left = autosave_->LeftBehind();
  if (!left) return;
  const QString when = QLocale().toString(left->written, QLocale::ShortFormat);
  const bool restore = dialogs_.AskYesNo(
      {QString::fromLatin1(kProgramTitle),
       QStringLiteral("Restore the unsaved design from %1?").arg(when), winparts::BoxIcon::None});
  if (restore) {
    const base::Result<Design> read = ReadDesignFile(left->file);
    if (!read) {
      dialogs_.Show({QString::fromLatin1(kProgramTitle),
                     QStringLiteral("The unsaved design could not be restored.\n%1")
                         .arg(Q(read.error().text)),
                     winparts::BoxIcon::Critical});
    } else {
      try {
        ShowOpened(designer_.RecoverDesign(*read));
        history_->Clear();
        // The restored design belongs to no file, so Save will ask for a name instead of
        // overwriting one.
        designFile_.clear();
        UpdateTitle();
      } catch (const std::exception& e) {
        Report(QStringLiteral("Restoring the unsaved design"), Q(e.what()));
      }
    }
  }
  Autosave::Forget(*left);
  // If the restored design counts as unsaved, it goes into this window's own autosave now rather
  // than at the next timer tick.
  KeepAutosave();
}

// Covers a window destroyed without having been closed. closeEvent sets shutDown_, so the shared
// parts are shut down once.
DesignerWindow::~DesignerWindow() {
  if (!shutDown_) parts_->Shutdown();
}

// Sibling widgets created later lie on top in Qt, so these frames are made before the pictures and
// buttons that stand on them.
QWidget* DesignerWindow::BuildClient() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  winparts::SetFixedTwipSize(client, layout::kClientWidth, layout::kClientHeight);
  winparts::ApplyDesignLook(client);
  winparts::MakeFrame(client, "Image5", layout::kImage5);
  winparts::MakeFrame(client, "Image4", layout::kImage4);
  winparts::MakeFrame(client, "Image1", layout::kImage1);
  winparts::MakeFrame(client, "Image3", layout::kImage3);
  QFrame* line = winparts::MakeFrame(client, "Line1", layout::kLine1);
  line->setFrameShape(QFrame::HLine);
  return client;
}

void DesignerWindow::BuildEditor(QWidget* client) {
  levelEditor_ = winparts::MakeTwipPicture(client, "picWaveform", layout::kLevelEditor);
  levelEditor_->setCursor(Qt::CrossCursor);
  editorLabel_ = PictureLabel(levelEditor_, "lblHarmonic", layout::kLblHarmonic);
  waveDisplay_ = winparts::MakeTwipPicture(client, "PicStartWave", layout::kWaveDisplay);
  displayLabel_ = PictureLabel(waveDisplay_, "lblInfo", layout::kLblInfo);
  harmonics_ = new HarmonicButtonRow(client);
  // The range is given with 255 first and -255 second, because the top of the slider is the
  // highest amplitude.
  amplitude_ = winparts::MakeScrollBar(client, "VScrollAmplitude", Qt::Vertical, layout::kAmplitude,
                                       kMaxAmplitude, kMinAmplitude, 0, 1, 10);
  amplitude_->setToolTip(QStringLiteral("Shifts the whole curve of the selected harmonic"));

  statusLine_ = new QPlainTextEdit(client);
  statusLine_->setObjectName(QStringLiteral("Text2"));
  statusLine_->setReadOnly(true);
  statusLine_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  statusLine_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette white = statusLine_->palette();
  white.setColor(QPalette::Base, Qt::white);
  statusLine_->setPalette(white);
  winparts::Place(statusLine_, layout::kText2);
}

void DesignerWindow::BuildButtons(QWidget* client) {
  using winparts::MakeButton;
  generate_ = MakeButton(client, "GenSyxCmd", layout::kGenerate, kGenerateCaption);
  upload_ = MakeButton(client, "UploadCmd", layout::kUpload, kUploadCaption);
  // The tooltips name the folder as it is at construction; they are not refreshed later.
  const QString where = QString::fromStdString(folder_.folder().string());
  generate_->setToolTip(QStringLiteral("Writes %1 to %2 and %3 into %4")
                            .arg(Q(WaveFileName(1)), Q(WaveFileName(kWaves)),
                                 QString::fromLatin1(winparts::kTableFile), where));
  upload_->setToolTip(
      QStringLiteral("Sends the files written last from %1, then selects the wavetable")
          .arg(where));
  // Present and clickable, with nothing behind them.
  MakeButton(client, "cmdEven", layout::kEven, QStringLiteral("Even"));
  MakeButton(client, "cmdOctave", layout::kOctave, QStringLiteral("Oct."));
  MakeButton(client, "cmdOdd", layout::kOdd, QStringLiteral("Odd"));
  winparts::MakeCheckBox(client, "chkView", layout::kChkView, QStringLiteral("View"));
  copy_ = MakeButton(client, "CmdCopyHarmonic", layout::kCopy, QStringLiteral("Copy"));
  paste_ = MakeButton(client, "CmdPasteHarmonic", layout::kPaste, QStringLiteral("Paste"));
  invert_ = MakeButton(client, "CmdInvert", layout::kInvert, QStringLiteral("Invert"));
  flat_ = MakeButton(client, "CmdFlat", layout::kFlat, QStringLiteral("Flat"));
  // The caption comes from the core, so the button agrees with it before the first Show.
  wipe_ = MakeButton(client, "CmdWipeHarmonic", layout::kWipe, Q(designer_.wipeCaption()));
  wipeAll_ = MakeButton(client, "CmdWipeAll", layout::kWipeAll, QStringLiteral("Wipe All"));
}

void DesignerWindow::BuildFileMenu() {
  fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
  fileMenu_->setObjectName(QStringLiteral("mnuFile"));
  // Adds one entry and returns its action for connecting; null keys mean an entry without a
  // shortcut.
  const auto item = [this](const char* name, const QString& text, const char* keys) {
    QAction* action = fileMenu_->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    if (keys != nullptr) action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
    return action;
  };
  connect(item("mnuFileNew", QStringLiteral("&New"), "Ctrl+N"), &QAction::triggered, this,
          &DesignerWindow::NewDesign);
  connect(item("mnuFileOpen", QStringLiteral("&Open..."), "Ctrl+O"), &QAction::triggered, this,
          &DesignerWindow::OpenDesign);
  recentMenu_ = fileMenu_->addMenu(QStringLiteral("Open &Recent"));
  recentMenu_->setObjectName(QStringLiteral("mnuFileRecent"));
  connect(recentMenu_, &QMenu::aboutToShow, this, &DesignerWindow::FillRecentMenu);
  FillRecentMenu();
  fileMenu_->addSeparator();
  // Save and SaveAs report success to callers that must know whether the design was kept. The menu
  // has no use for that, so the lambdas drop it.
  connect(item("mnuFileSave", QStringLiteral("&Save"), "Ctrl+S"), &QAction::triggered, this,
          [this] { Save(); });
  connect(item("mnuFileSaveAs", QStringLiteral("Save &As..."), "Ctrl+Shift+S"), &QAction::triggered,
          this, [this] { SaveAs(); });
  fileMenu_->addSeparator();
  connect(item("mnuFileImport", QStringLiteral("&Import Wavetable..."), nullptr),
          &QAction::triggered, this, [this] { ImportWavetable(false); });
  connect(item("mnuFileImportFolder", QStringLiteral("Import Wavetable &Folder..."), nullptr),
          &QAction::triggered, this, [this] { ImportWavetable(true); });
  fileMenu_->addSeparator();
  // Asks as closing the window does.
  connect(item("mnuFileQuit", QStringLiteral("&Quit"), "Ctrl+Q"), &QAction::triggered, this,
          &QWidget::close);
}

// Runs before the menu is shown, so it reflects files opened or saved since the last time. The
// file name is captured by value because the list is gone when the entry is clicked. A file that
// no longer exists is still listed; choosing it leads to the error box of OpenDesignFile.
void DesignerWindow::FillRecentMenu() {
  recentMenu_->clear();
  const QStringList recent =
      settings_ != nullptr ? settings_->value(kRecentKey).toStringList() : QStringList();
  for (const QString& file : recent) {
    QAction* action = recentMenu_->addAction(file);
    action->setObjectName(QStringLiteral("mnuRecentDesign"));
    connect(action, &QAction::triggered, this, [this, file] {
      if (MaySetDesignAside()) OpenDesignFile(PathOf(file));
    });
  }
  // A disabled entry, so that the submenu is not empty when there is no list or no settings.
  if (recent.isEmpty()) recentMenu_->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

// The path is stored as absolute so that the entry still works when the program is started from
// another folder; if that conversion fails, the path is kept as given. Removing the name before
// putting it in front moves a known file to the top instead of listing it twice. With eight
// entries present, a new ninth one pushes out the oldest.
void DesignerWindow::RememberRecent(const std::filesystem::path& file) {
  if (settings_ == nullptr) return;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(file, error);
  const QString text = PathText(error ? file : absolute);
  QStringList recent = settings_->value(kRecentKey).toStringList();
  recent.removeAll(text);
  recent.prepend(text);
  while (recent.size() > kRecentCount) recent.removeLast();
  settings_->setValue(kRecentKey, recent);
}

// Two measures of unsaved work. An untitled design is judged by modified(), which a complete
// "Generate Sysex" settles through MarkGenerated; a design with a file is judged by unsaved(),
// which writing the design settles through MarkSaved. Changing designFile_ therefore also changes
// the answer, so UpdateTitle has to follow it.
bool DesignerWindow::HasUnsavedWork() const {
  return designFile_.empty() ? designer_.modified() : designer_.unsaved();
}

void DesignerWindow::UpdateTitle() {
  const QString name =
      designFile_.empty() ? QStringLiteral("Untitled") : PathText(designFile_.filename());
  setWindowFilePath(designFile_.empty() ? QString() : PathText(designFile_));
  // Qt replaces "[*]" with its modified mark while setWindowModified is true and with nothing
  // otherwise.
  setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, QString::fromLatin1(kProgramTitle)));
  setWindowModified(HasUnsavedWork());
}

// True means the caller may replace or close the design. Callers must stop on false, before they
// have changed anything.
bool DesignerWindow::MaySetDesignAside() {
  if (!HasUnsavedWork()) return true;
  const QString text = designFile_.empty()
                           ? QStringLiteral(
                                 "The harmonic levels have changed since the last complete "
                                 "\"Generate Sysex\", and they are kept nowhere else.\n"
                                 "Save them as a design first?")
                           : QStringLiteral(
                                 "The design \"%1\" has changes that are not saved.\n"
                                 "Save them first?")
                                 .arg(PathText(designFile_.filename()));
  switch (dialogs_.AskSave(
      {QString::fromLatin1(kProgramTitle), text, winparts::BoxIcon::Exclamation})) {
    case SaveAnswer::Save:
      // Save answers false when the user leaves the file chooser or when writing fails, and then
      // the design stays open.
      return Save();
    case SaveAnswer::Discard:
      return true;
    case SaveAnswer::Cancel:
      break;
  }
  return false;
}

// Replacing a design changes the shared session controls as well as the designer's own widgets, so
// both sets of effects are shown. New, Open, recovery and undo all come through here.
void DesignerWindow::ShowOpened(const Designer::Opened& opened) {
  parts_->Show(opened.session);
  Show(opened.effects);
}

void DesignerWindow::NewDesign() {
  if (!MaySetDesignAside()) return;
  ShowOpened(designer_.NewDesign());
  // The recorded steps belong to the design just replaced; undoing one of them would bring its
  // levels back into the new one. designFile_ is cleared before UpdateTitle, which reads it.
  history_->Clear();
  designFile_.clear();
  UpdateTitle();
}

void DesignerWindow::OpenDesign() {
  if (!MaySetDesignAside()) return;
  const std::filesystem::path start =
      designFile_.empty() ? folder_.folder() : designFile_.parent_path();
  if (const auto file = dialogs_.AskOpenPath(start)) OpenDesignFile(*file);
}

// The file is read completely before the designer is touched, so an unreadable one leaves the open
// design, its history and its file name alone. The caller must have asked MaySetDesignAside
// already, as there is no question here. Returns true only when the design is open.
bool DesignerWindow::OpenDesignFile(const std::filesystem::path& file) {
  const base::Result<Design> read = ReadDesignFile(file);
  if (!read) {
    dialogs_.Show({QString::fromLatin1(kProgramTitle),
                   QStringLiteral("The design could not be opened; the open one stays as it "
                                  "is.\n%1")
                       .arg(Q(read.error().text)),
                   winparts::BoxIcon::Critical});
    return false;
  }
  try {
    ShowOpened(designer_.OpenDesign(*read));
  } catch (const std::exception& e) {
    Report(QStringLiteral("Opening %1").arg(PathText(file)), Q(e.what()));
    return false;
  }
  // Reached only when the core has taken the design. A failure above thus never leaves designFile_
  // pointing at a file whose content is not shown, which Save would then overwrite.
  history_->Clear();
  designFile_ = file;
  RememberRecent(file);
  UpdateTitle();
  return true;
}

// Does not ask about unsaved work: an import is an undoable step within the current design, which
// keeps its file.
void DesignerWindow::ImportWavetable(bool wantFolder) {
  const std::filesystem::path start =
      designFile_.empty() ? folder_.folder() : designFile_.parent_path();
  if (const auto source = dialogs_.AskImportPath(start, wantFolder)) ImportWavetableFrom(*source);
}

// Everything that can fail on the source happens in ImportTable, before the history is involved.
// The status line gathers the worst fit and the notes, for example "Imported lead.syx: largest
// error 3 (wave 12); some note".
bool DesignerWindow::ImportWavetableFrom(const std::filesystem::path& source) {
  const base::Result<ImportedTable> table = ImportTable(source.string());
  if (!table) {
    dialogs_.Show({QString::fromLatin1(kProgramTitle),
                   QStringLiteral("The wavetable was not imported; the design stays as it is.\n%1")
                       .arg(Q(table.error().text)),
                   winparts::BoxIcon::Critical});
    return false;
  }
  // Among equal errors max_element gives the first, so the lowest wave is named. An offset of 11
  // from the beginning is wave 12.
  const auto largest = std::max_element(table->largest_error.begin(), table->largest_error.end());
  std::string status = "Imported " + source.filename().string() + ": largest error " +
                       std::to_string(*largest) + " (wave " +
                       std::to_string(largest - table->largest_error.begin() + 1) + ")";
  for (const std::string& note : table->notes) status += "; " + note;
  const std::string name = EditStepName(EditStep::Import, -1, source.filename().string());
  // The import is a step of its own and does not join a neighbouring one. Edit runs inside it, so
  // an exception from the core is reported there.
  history_->Run(
      winparts::kLoneStep,
      [&] {
        Edit("Import",
             [&] { return designer_.ImportLevels(table->levels, table->largest_error, status); });
      },
      [&] { return Q(name); });
  return true;
}

// The table follows fitErrors() of the core: it is made at the first import that needs it,
// refilled later and hidden when the current state has no errors to show, for instance after an
// undo.
void DesignerWindow::ShowFitErrors() {
  const auto& errors = designer_.fitErrors();
  if (!errors) {
    if (fitErrors_ != nullptr) fitErrors_->hide();
    return;
  }
  if (fitErrors_ == nullptr) {
    // A small window of its own beside the designed one, which has no room.
    fitErrors_ = new QTableWidget(kWaves, 1, this);
    // The Tool flag makes it a separate window although it is a child of this one, which still
    // owns and deletes it.
    fitErrors_->setWindowFlags(Qt::Tool);
    fitErrors_->setObjectName(QStringLiteral("tblFitErrors"));
    fitErrors_->setWindowTitle(QStringLiteral("Fit of the import"));
    fitErrors_->setHorizontalHeaderLabels({QStringLiteral("Largest sample error")});
    fitErrors_->horizontalHeader()->setStretchLastSection(true);
    fitErrors_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList rows;
    for (int w = 1; w <= kWaves; ++w) rows << QStringLiteral("Wave %1").arg(w);
    fitErrors_->setVerticalHeaderLabels(rows);
    fitErrors_->resize(260, 420);
  }
  for (int w = 0; w < kWaves; ++w) {
    // The table widget owns its items, and setItem deletes the one it replaces, so refilling does
    // not pile them up.
    fitErrors_->setItem(w, 0, new QTableWidgetItem(QString::number((*errors)[w])));
  }
  fitErrors_->show();
}

// Asks the same question as the File menu before another design takes the place of the open one.
void DesignerWindow::OpenFromCommandLine(const std::filesystem::path& file) {
  if (MaySetDesignAside()) OpenDesignFile(file);
}

bool DesignerWindow::Save() {
  if (designFile_.empty()) return SaveAs();
  return WriteDesign(designFile_);
}

// Proposes the present file, or "Untitled" with the design extension in the output folder. False
// when the user gives up or writing fails, which MaySetDesignAside treats alike.
bool DesignerWindow::SaveAs() {
  const std::filesystem::path proposal =
      designFile_.empty() ? folder_.folder() / (std::string("Untitled") + kDesignExtension)
                          : designFile_;
  const auto file = dialogs_.AskSavePath(proposal);
  return file && WriteDesign(*file);
}

// State changes only after the file has been written. A failed Save As therefore leaves the old
// file name, the modified mark and the recent list as they were.
bool DesignerWindow::WriteDesign(const std::filesystem::path& file) {
  const base::Result<> written = WriteDesignFile(file, designer_.design());
  if (!written) {
    dialogs_.Show({QString::fromLatin1(kProgramTitle),
                   QStringLiteral("The design was not saved; a file already there keeps its "
                                  "old content.\n%1")
                       .arg(Q(written.error().text)),
                   winparts::BoxIcon::Critical});
    return false;
  }
  designer_.MarkSaved();
  // Undoing back to here makes the design unmodified again.
  undoStack_->setClean();
  // Set before UpdateTitle and KeepAutosave, because both ask HasUnsavedWork, which chooses its
  // measure by whether a file is known.
  designFile_ = file;
  RememberRecent(file);
  UpdateTitle();
  // With nothing unsaved any more, this removes the autosave file at once.
  KeepAutosave();
  return true;
}

void DesignerWindow::Connect() {
  // Buttons count from 0 and harmonics from 1, so a click on button 2 selects harmonic 3.
  connect(harmonics_, &HarmonicButtonRow::clicked, this, [this](int i) {
    Edit("Selecting a harmonic", [&] { return designer_.SelectHarmonic(i + 1); });
  });
  // The left button alone draws; the other presses only select and show.
  connect(levelEditor_, &winparts::Picture::mouseDown, this,
          [this](MouseButtons b, double x, double y) {
            const auto edit = [&] { return designer_.MouseDown(b, x, y, EditorNow()); };
            if (b == kLeftButton) {
              Step(EditStep::Draw, "Editing the levels", edit);
            } else {
              Edit("Editing the levels", edit);
            }
          });
  // Moves use the same kind of step as the press, so a whole stroke is undone at once.
  connect(levelEditor_, &winparts::Picture::mouseMove, this,
          [this](MouseButtons b, double x, double y) {
            const auto edit = [&] { return designer_.MouseMove(b, x, y, EditorNow()); };
            if (b == kLeftButton) {
              Step(EditStep::Draw, "Editing the levels", edit);
            } else {
              Edit("Editing the levels", edit);
            }
          });
  connect(amplitude_, &winparts::NumberScrollBar::changed, this, [this](int a) {
    Step(EditStep::Amplitude, "Shifting the amplitude",
         [&] { return designer_.ChangeAmplitude(a); });
  });
  // Copying goes through Edit, so it adds no undo step. The same holds for showing a wave from the
  // overview below.
  connect(copy_, &QPushButton::clicked, this,
          [this] { Edit("Copy", [&] { return designer_.Copy(); }); });
  connect(paste_, &QPushButton::clicked, this,
          [this] { Step(EditStep::Paste, "Paste", [&] { return designer_.Paste(); }); });
  connect(invert_, &QPushButton::clicked, this,
          [this] { Step(EditStep::Invert, "Invert", [&] { return designer_.Invert(); }); });
  connect(flat_, &QPushButton::clicked, this,
          [this] { Step(EditStep::Flat, "Flat", [&] { return designer_.Flat(); }); });
  connect(wipe_, &QPushButton::clicked, this,
          [this] { Step(EditStep::Wipe, "Wipe", [&] { return designer_.Wipe(); }); });
  connect(wipeAll_, &QPushButton::clicked, this,
          [this] { Step(EditStep::WipeAll, "Wipe All", [&] { return designer_.WipeAll(); }); });
  connect(overview_, &TableOverview::waveClicked, this,
          [this](int w) { Edit("Showing a wave", [&] { return designer_.ShowWave(w); }); });
  connect(generate_, &QPushButton::clicked, this, &DesignerWindow::Generate);
  connect(upload_, &QPushButton::clicked, this, &DesignerWindow::Upload);
  // The harmonic editor must stay disabled while the title animation plays. The constructor
  // disables it for the time before the first animation, and the end of playing enables it here.
  connect(title_, &TitlePicture::playingChanged, this,
          [this](bool playing) { SetEditorEnabled(!playing); });
  connect(title_, &TitlePicture::failed, this,
          [this](const QString& message) { Report(QStringLiteral("Title area"), message); });
  // The shared parts have already applied their change to the session when this arrives, so it
  // only remains to record it and to refresh the modified mark.
  connect(parts_, &winparts::SharedWindowParts::edited, this,
          [this](const winparts::SessionEffects& effects) {
            winparts::RecordSessionEdit(*history_, effects, designer_.session());
            UpdateTitle();
          });
  connect(parts_, &winparts::SharedWindowParts::zoomed, this, [this](const QString& note) {
    if (!note.isEmpty()) Show(designer_.ShowNote(note.toStdString()));
  });
}

// Runs an operation that returns Effects and shows them. An exception ends in an error box instead
// of leaving a Qt slot, which Qt does not support. Follow comes after a failure as well, so that
// the history keeps up with whatever state the core is in by then.
template <typename Operation>
void DesignerWindow::Edit(const char* what, Operation operation) {
  try {
    Show(operation());
  } catch (const std::exception& e) {
    Report(QString::fromLatin1(what), Q(e.what()));
  }
  history_->Follow();
}

// Like Edit, but recorded for undo. Drawing and amplitude changes pass their own kind as the key,
// so the moves of one drag become one step; the others pass kLoneStep, so pressing Invert twice
// gives two steps. Edit catches what the core throws, so the history does not see those
// exceptions.
template <typename Operation>
void DesignerWindow::Step(EditStep step, const char* what, Operation operation) {
  // Only steps of one kind within one gesture join: a stroke, a held arrow.
  const bool joins = step == EditStep::Draw || step == EditStep::Amplitude;
  history_->Run(
      joins ? static_cast<int>(step) : winparts::kLoneStep, [&] { Edit(what, operation); },
      [&] { return Q(EditStepName(step, designer_.selectedHarmonic())); });
}

// Called by the history, so it goes through neither Edit nor Step: putting a state back must not
// be recorded as a new change.
void DesignerWindow::RestoreStep(const EditState& state) {
  try {
    ShowOpened(designer_.RestoreEditState(state));
  } catch (const std::exception& e) {
    Report(QStringLiteral("Undo"), Q(e.what()));
  }
}

// Copies from the core to the widgets, guided by the touched parts alone. An operation whose
// effects leave out a part leaves that widget stale, so each change in the core has to name what
// it touched.
void DesignerWindow::Show(const Effects& effects) {
  if (effects.has(Touch::HarmonicCaptions)) {
    for (int i = 0; i < kHarmonics; ++i) harmonics_->SetCaption(i, Q(designer_.harmonicCaption(i)));
  }
  if (effects.has(Touch::StatusLine)) statusLine_->setPlainText(Q(designer_.statusLine()));
  if (effects.has(Touch::EditorLabel)) editorLabel_->setText(Q(designer_.editorLabel()));
  if (effects.has(Touch::DisplayLabel)) displayLabel_->setText(Q(designer_.displayLabel()));
  if (effects.has(Touch::WipeCaption)) wipe_->setText(Q(designer_.wipeCaption()));
  if (effects.has(Touch::LevelEditor)) DrawLevelEditor();
  if (effects.has(Touch::WaveDisplay)) DrawWaveDisplay();
  if (effects.has(Touch::FitErrors)) ShowFitErrors();
  if (effects.has(Touch::Levels)) overview_->ShowLevels(designer_.harmonicLevels());
  // Follows the update of the levels, so the overview marks a wave in the new picture. Waves count
  // from 1, and 0 stands for no wave when the display shows something else.
  if (effects.has(Touch::WaveDisplay)) {
    const WaveDisplayView& shown = designer_.waveDisplay();
    overview_->PickWave(shown.kind == WaveDisplayKind::Wave ? shown.number : 0);
  }
  // Last: the slider's own change finds the core already at this value.
  if (effects.has(Touch::Amplitude)) amplitude_->SetValue(designer_.amplitude());
  // Done whatever the effects say, because a change can alter the modified state without touching
  // a part named above.
  UpdateTitle();
}

void DesignerWindow::Report(const QString& what, const QString& cause) {
  dialogs_.Show({QString::fromLatin1(kProgramTitle),
                 QStringLiteral("%1 failed: %2").arg(what, cause), winparts::BoxIcon::Critical});
}

// Measured at each use. Mouse handling and drawing both take it from here, so a press is read on
// the same scale as the lines under the pointer.
EditorGeometry DesignerWindow::EditorNow() const {
  return {levelEditor_->InnerWidth(), levelEditor_->InnerHeight(), 0};
}

void DesignerWindow::DrawLevelEditor() {
  // The lines describe the complete picture, so it is blanked first; otherwise the previous curve
  // would remain beneath the new one.
  std::vector<DrawOp> ops{Clear{}};
  for (const Line& line : designer_.LevelEditorLines(EditorNow())) ops.emplace_back(line);
  levelEditor_->Draw(ops);
}

void DesignerWindow::DrawWaveDisplay() {
  std::vector<DrawOp> ops{Clear{}};
  const DisplayGeometry display{0, waveDisplay_->InnerWidth(), waveDisplay_->InnerHeight()};
  for (const Line& line : designer_.WaveDisplayLines(display)) ops.emplace_back(line);
  waveDisplay_->Draw(ops);
}

// Covers the harmonic editor alone. Generate, Upload and the File menu remain usable during the
// title animation.
void DesignerWindow::SetEditorEnabled(bool enabled) {
  levelEditor_->setEnabled(enabled);
  harmonics_->SetEnabled(enabled);
  amplitude_->setEnabled(enabled);
  for (QPushButton* b : {copy_, paste_, invert_, flat_, wipe_, wipeAll_}) b->setEnabled(enabled);
}

void DesignerWindow::Generate() {
  generate_->setText(kGeneratingCaption);
  // Painted at once, because the work below keeps the event loop from running and the caption
  // would otherwise not appear before it is over.
  generate_->repaint();
  try {
    const DesignGeneration generation = designer_.Generate();
    // Only a complete set of files stands for the levels when closing.
    if (winparts::WriteGeneratedFiles(folder_, generation.files, dialogs_,
                                      QString::fromLatin1(kProgramTitle))) {
      // Marks the levels as generated from the very generation that was written. If the files were
      // not all written, this is skipped and an untitled design still counts as modified.
      designer_.MarkGenerated(generation);
      UpdateTitle();
    }
    // The waves synthesised for it are shown state, not a step.
    history_->Follow();
  } catch (const std::exception& e) {
    // Put back before the error box opens, since that box is modal and the button would show the
    // busy caption behind it.
    generate_->setText(kGenerateCaption);
    Report(QString::fromLatin1(kGenerateCaption), Q(e.what()));
    return;
  }
  generate_->setText(kGenerateCaption);
}

void DesignerWindow::Upload() {
  try {
    // The designer's upload ends at the port warning, caption unchanged.
    const winparts::UploadRun run =
        winparts::RunUpload(parts_->midi(), folder_,
                            {DesignUploadFiles(designer_.session().model()),
                             designer_.session().TableSelect(), winparts::PortWarningPolicy::Stop,
                             designer_.session().sysexPause(), this, parts_->BackupBeforeUpload()},
                            dialogs_, QString::fromLatin1(kProgramTitle), [this] {
                              // Runs from within RunUpload rather than before it, so a run that
                              // stops at the port warning never changes the caption. The repaint
                              // is needed for the same reason as in Generate.
                              upload_->setText(kUploadingCaption);
                              upload_->repaint();
                            });
    // Either part may be missing: a backup note alone, a summary alone, or both joined as "note.
    // summary". With neither, the status line keeps its text.
    std::string status = run.backupNote;
    if (run.summary) {
      status += (status.empty() ? "" : ". ") + winparts::UploadSummaryText(*run.summary);
    }
    if (!status.empty()) Show(designer_.ReportUpload(status));
  } catch (const std::exception& e) {
    // The caption has to be restored on this path and on the normal one below, as the upload may
    // fail after it was changed.
    upload_->setText(kUploadCaption);
    Report(QString::fromLatin1(kUploadCaption), Q(e.what()));
    return;
  }
  upload_->setText(kUploadCaption);
}

// The question comes first, so that a refused close leaves everything running. The parts are
// remembered while they still exist in working order, and shut down last.
void DesignerWindow::closeEvent(QCloseEvent* event) {
  if (!MaySetDesignAside()) {
    event->ignore();
    return;
  }
  if (settings_ != nullptr) winparts::RememberParts(*settings_, *parts_, *this, {});
  // A clean close: nothing is left to recover.
  if (autosave_) {
    // The timer is stopped before the file is removed, so no later tick can write it again.
    autosaveTimer_->stop();
    autosave_->Remove();
    autosaved_.reset();
  }
  // A closed window can be closed a second time or destroyed afterwards; shutDown_ keeps the
  // shutdown from running twice.
  if (!shutDown_) {
    title_->Stop();
    parts_->Shutdown();
    shutDown_ = true;
  }
  event->accept();
}

}  // namespace ostrane
