/*
 * Ties the Velmora model to the widgets. An operation changes the model and returns effects; Apply
 * shows them in the side, the waterfall and the editor window, and starts an automatic send if
 * they ask for one. Changes that carry an edit step are recorded for undo, and RestoreStep shows
 * an earlier state through the same Apply. Generate writes the model's files to the folder and an
 * upload sends them from there, so an automatic send runs the two in that order. The session is
 * saved at close and rebuilt by repeating model operations.
 */
#include "frm_main.h"

#include <QCloseEvent>
#include <QFile>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>

#include "audio/cycle_import.h"
#include "audio/wavetable_frames.h"
#include "frame_choice.h"
#include "velmora_layout.h"
#include "wavloader/core/generate.h"
#include "wavloader/core/wav_file.h"
#include "winparts/artwork.h"
#include "winparts/design.h"
#include "winparts/geometry.h"
#include "winparts/remembered.h"
#include "winparts/syx_actions.h"
#include "winparts/zoom_layout.h"

namespace wavloader {
namespace {

// Each step keeps two states of about 1 kB.
constexpr int kUndoLimit = 1000;

}  // namespace

// The order of construction matters. history_ exists before parts_ and the sides, whose callbacks
// dereference it, and parts_ exists before morph_, which takes its preview controls.
FrmMain::FrmMain(midiout::Output& output, winparts::Dialogs& dialogs, std::filesystem::path folder,
                 QSettings* settings, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), settings_(settings), files_(std::move(folder)) {
  using namespace winparts;
  setObjectName(QStringLiteral("frmMain"));
  const winparts::SharedPartsConfig config = VelmoraPartsConfig();
  setWindowTitle(config.programTitle);

  auto* client = new QWidget(this);
  SetFixedTwipSize(client, kClientWidth, kClientHeight);
  ApplyDesignLook(client);
  setCentralWidget(client);

  for (const FrameDesign& frame : kFrames) MakeFrame(client, frame.name, frame.place);
  QLabel* banner = MakeLabel(client, "Image7", kBanner, QString());
  banner->setFrameShape(QFrame::Box);
  banner->setScaledContents(true);
  // The pixmap has twice the label's width and height and is scaled to fit, so there is detail to
  // spare when the label grows.
  banner->setPixmap(PaintTitleBanner(PixelRect(kBanner).size() * 2, config.programTitle));
  QFrame* line = MakeFrame(client, "Line1", kTopLine);
  line->setFrameShape(QFrame::HLine);

  // Menus stand in the bar in the order they are added, so File is built first.
  BuildFileMenu();
  undoStack_ = new QUndoStack(this);
  undoStack_->setUndoLimit(kUndoLimit);
  editMenu_ = AddEditMenu(this, undoStack_);
  // The history reaches the model through these two functions: the first takes a snapshot, the
  // second puts one back and shows it.
  history_ = std::make_unique<UndoHistory<VelmoraState>>(
      undoStack_, new InputGestures(this), [this] { return velmora_.editState(); },
      [this](const VelmoraState& state) { RestoreStep(state); });
  parts_ = new SharedWindowParts(this, client, config, velmora_.session(), output, dialogs);
  connect(parts_, &SharedWindowParts::edited, this, [this](const SessionEffects& effects) {
    RecordSessionEdit(*history_, effects, velmora_.session());
  });

  const QString title = config.programTitle;
  for (Side s : {Side::Start, Side::End}) {
    sides_[SideIndex(s)] = new WaveSide(
        client, s == Side::Start ? kStartSide : kEndSide, velmora_, s,
        [this, s](const Effects& effects, std::optional<EditStep> step) {
          Apply(s, effects, step);
        },
        files_.folder(), dialogs, title);
    connect(sides_[SideIndex(s)], &WaveSide::readingHint, this, [this, s](const QString& text) {
      statusBar()->showMessage(
          (s == Side::Start ? QStringLiteral("Start wave: ") : QStringLiteral("End wave: ")) +
          text);
    });
    // "Import Wave..." also on the side's own picture.
    QAction* import =
        new QAction(QStringLiteral("Import Wave..."), sides_[SideIndex(s)]->picture());
    connect(import, &QAction::triggered, this, [this, s] { ImportWave(s); });
    sides_[SideIndex(s)]->picture()->addAction(import);
    // With this policy Qt builds the context menu from the actions added to the picture.
    sides_[SideIndex(s)]->picture()->setContextMenuPolicy(Qt::ActionsContextMenu);
  }

  auto* card = new QRadioButton(QStringLiteral("Card"), client);
  card->setObjectName(QStringLiteral("optCard"));
  Place(card, kCard);

  autoSend_ = MakeCheckBox(client, "chkAutoSend", kAutoSend, QStringLiteral("Auto Send"));
  generate_ = MakeButton(client, "GenSyxCmd", kGenerate, QStringLiteral("Generate Sysex"));
  upload_ = MakeButton(client, "UploadCmd", kUpload, QStringLiteral("Upload Sysex"));
  const QString where = QString::fromStdString(files_.folder().string());
  const QString files =
      QStringLiteral("%1, %2 and %3")
          .arg(QString::fromLatin1(kStartWaveFile), QString::fromLatin1(kEndWaveFile),
               QString::fromLatin1(winparts::kTableFile));
  generate_->setToolTip(
      QStringLiteral("Writes %1 into\n%2\n(a side without a wave has no file)").arg(files, where));
  upload_->setToolTip(
      QStringLiteral("Sends %1 from\n%2\n(a side without a wave is left out)\nthen selects the "
                     "wavetable")
          .arg(files, where));
  // Says which wave slots an upload left as they are.
  statusBar()->setObjectName(QStringLiteral("statusBar"));
  statusBar()->setSizeGripEnabled(false);
  winparts::FollowZoom(statusBar());
  // Also a tick set from code counts.
  connect(autoSend_, &QCheckBox::toggled, this, [this](bool on) { velmora_.SetAutoSend(on); });
  connect(generate_, &QPushButton::clicked, this, [this] { Generate(); });
  connect(upload_, &QPushButton::clicked, this, &FrmMain::Upload);

  // Below the designed area, which keeps its size and places.
  morph_ = new MorphView(this, parts_->previewControls());
  addDockWidget(Qt::BottomDockWidgetArea, morph_);
  morph_->Show(velmora_);
  // The position the preview plays is marked, and a click on a position
  // plays there.
  winparts::PreviewControls* preview = parts_->previewControls();
  // The signal connected next reports later changes, so the starting position has to be marked by
  // hand.
  morph_->waterfall()->SetPicked(preview->position()->value());
  connect(preview, &winparts::PreviewControls::positionChanged, morph_->waterfall(),
          &winparts::CycleWaterfall::SetPicked);
  connect(morph_->waterfall(), &winparts::CycleWaterfall::rowClicked, preview->position(),
          &QSpinBox::setValue);
  connect(parts_, &winparts::SharedWindowParts::edited, this, [this] { morph_->Show(velmora_); });
  connect(parts_, &winparts::SharedWindowParts::zoomed, this, [this](const QString& note) {
    if (!note.isEmpty()) statusBar()->showMessage(note);
  });

  // The credits sit over the logo.
  parts_->credits().id()->raise();
  parts_->credits().origin()->raise();

  // The design has no room to grow into: a larger window would only add
  // blank area.
  adjustSize();
  setFixedSize(size());
}

FrmMain::~FrmMain() {
  // The editors are children of this window, so the base class deletes them after this class's
  // members are gone. Disconnecting first keeps their last signals from reaching a half-destroyed
  // window.
  for (auto& editor : editors_) {
    if (editor) editor->disconnect(this);
  }
}

bool FrmMain::Generate() {
  return winparts::WriteGeneratedFiles(files_, velmora_.Generate(), dialogs_,
                                       parts_->programTitle());
}

void FrmMain::Upload() {
  SendUpload(true);
}

void FrmMain::SendUpload(bool backUpFirst) {
  // Not const, because its files are moved into the request; leftOut stays in place and is read
  // after the run.
  UploadPlan plan = velmora_.PlanUpload();
  // A run that stops at a file writes no status below, so the note of an earlier upload must go
  // now.
  statusBar()->clearMessage();
  const winparts::UploadRequest request{
      .files = std::move(plan.files),
      .tableSelect = velmora_.session().TableSelect(),
      .policy = winparts::PortWarningPolicy::GoOn,
      .pause = velmora_.session().sysexPause(),
      .window = this,
      .backup = backUpFirst ? parts_->BackupBeforeUpload() : std::nullopt,
  };
  const winparts::UploadRun run =
      winparts::RunUpload(parts_->midi(), files_, request, dialogs_, parts_->programTitle());
  if (run.outcome != winparts::UploadOutcome::StoppedAtFile) {
    // The backup, what went, then which slots keep what the instrument holds.
    std::string status = run.backupNote;
    // Each part adds ". " if something stands before it. Note "A", summary "B" and left-out text
    // "C" give "A. B. C"; with an empty note the result is "B. C".
    if (run.summary) {
      status += (status.empty() ? "" : ". ") + winparts::UploadSummaryText(*run.summary);
    }
    if (!plan.leftOut.empty()) status += (status.empty() ? "" : ". ") + plan.leftOut;
    statusBar()->showMessage(QString::fromStdString(status));
  }
}

void FrmMain::BuildFileMenu() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  QAction* start = file->addAction(QStringLiteral("Import &Start Wave..."));
  start->setObjectName(QStringLiteral("mnuImportStart"));
  connect(start, &QAction::triggered, this, [this] { ImportWave(Side::Start); });
  QAction* end = file->addAction(QStringLiteral("Import &End Wave..."));
  end->setObjectName(QStringLiteral("mnuImportEnd"));
  connect(end, &QAction::triggered, this, [this] { ImportWave(Side::End); });
}

void FrmMain::ImportWave(Side s) {
  const std::optional<std::filesystem::path> chosen = dialogs_.AskOpenFile(
      {s == Side::Start ? QStringLiteral("Import Start Wave") : QStringLiteral("Import End Wave"),
       QFile::encodeName(sides_[SideIndex(s)]->FilesFolder()).toStdString(),
       QStringLiteral("Sound files (*.wav *.aif *.aiff *.flac *.ogg *.snd *.au *.caf *.w64);;"
                      "All files (*)")});
  // Without a chosen file nothing changes and nothing is reported.
  if (chosen) ImportWaveFile(s, *chosen);
}

bool FrmMain::ImportWaveFile(Side s, const std::filesystem::path& file) {
  const std::string path = file.string();
  std::optional<int> frame;
  // Reading results of each kind end here: an error becomes a message box, and a wave goes into
  // the model as one undoable Import step. The capture is by reference, so a frame number chosen
  // further down is the one ImportWave receives.
  const auto take = [&](const base::Result<mw::Wave>& wave) {
    if (!wave) {
      dialogs_.Show({parts_->programTitle(),
                     QStringLiteral("The wave was not imported; the side keeps its wave.\n") +
                         QString::fromStdString(wave.error().text),
                     winparts::BoxIcon::Exclamation});
      return false;
    }
    WaveArray array{};
    // Samples keep their values 0..255 in the wider signed entries. The copy has no bounds check
    // and relies on the two lengths agreeing.
    std::copy(wave->begin(), wave->end(), array.begin());
    Apply(s, velmora_.ImportWave(s, path, array, frame), EditStep::Import);
    return true;
  };
  // A wavetable (its clm chunk names a frame size) of more than one frame:
  // one frame becomes the wave, and the user says which.
  if (audio::NamedFrameSize(path)) {
    base::Result<audio::WavetableFrames> read = audio::ReadWavetableFrames(path, std::nullopt);
    // The error converts to a failed wave result, so take reports it like any other.
    if (!read) return take(read.error());
    const auto frames = std::make_shared<const audio::WavetableFrames>(std::move(*read));
    if (frames->count() > 1) {
      frame = AskFrame(dialogs_, parts_->programTitle(), frames,
                       QString::fromStdString(file.filename().string()),
                       s == Side::Start ? QStringLiteral("start") : QStringLiteral("end"));
      // Giving up is not a failure, so no message is shown and the side stays as it was.
      if (!frame) return false;
      return take(audio::FrameWave(*frames, static_cast<std::size_t>(*frame)));
    }
  }
  // Plain sound files come here, and so do wavetables of a single frame; frame is still empty, so
  // the side is remembered without a frame number.
  return take(audio::ImportCycle(path));
}

// Must read a file the same way ImportWaveFile or a plain load did, or a restored side would
// differ from the saved one. It shows no message itself; the caller gets the error and decides.
base::Result<WaveArray> FrmMain::ReadSideFile(const std::string& path, bool imported,
                                              std::optional<int> frame) const {
  if (!imported) return ReadWaveFile(path);
  const base::Result<mw::Wave> wave =
      frame ? audio::ImportFrame(path, static_cast<std::size_t>(*frame)) : audio::ImportCycle(path);
  if (!wave) return wave.error();
  WaveArray array{};
  std::copy(wave->begin(), wave->end(), array.begin());
  return array;
}

void FrmMain::AutoSend() {
  if (Generate()) SendUpload(false);
}

void FrmMain::Apply(Side s, const Effects& effects, std::optional<EditStep> step) {
  // An operation that changed nothing ends here and so leaves no empty step in the undo list.
  if (effects.none()) return;
  // The model has already changed when Apply is called; show brings the widgets into line with it.
  // It is a function so that it can run directly for a change without a step, or be handed to the
  // history for one with a step.
  const auto show = [&] {
    const WaveSideState& state = velmora_.side(s);
    sides_[SideIndex(s)]->Show(state, effects);
    // morph_ is null until the constructor reaches it, which is after the sides and their
    // callbacks are made.
    if (morph_ &&
        (effects.has(Touch::Wave) || effects.has(Touch::File) || effects.has(Touch::Additive))) {
      morph_->Show(velmora_);
    }
    // Has to come before the next test, since it may create the window that Show then fills, or
    // discard it.
    if (effects.has(Touch::Editor) || effects.has(Touch::Additive)) ShowEditor(s);
    if (editors_[SideIndex(s)] && state.editor) {
      editors_[SideIndex(s)]->Show(*state.editor, effects);
    }
    // This can fire toggled, which merely hands the model the value it already holds.
    if (effects.has(Touch::AutoSend)) autoSend_->setChecked(velmora_.autoSend());
    // Comes last, so the windows show the change before files are written and any message box
    // opens.
    if (effects.has(Touch::Send)) AutoSend();
  };
  if (!step) {
    show();
    history_->Follow();
    return;
  }
  // A held arrow on one side's slider is one step.
  const int kind =
      *step == EditStep::Amplitude ? static_cast<int>(SideIndex(s)) : winparts::kLoneStep;
  // Amplitude edits have kind 0 on the start side and 1 on the end side, so a run of moves on one
  // side is told apart from a run on the other. Other edits use kLoneStep. The step's name is
  // passed as a function that reads the side's state when called.
  history_->Run(kind, show,
                [&] { return QString::fromStdString(EditStepName(*step, s, velmora_.side(s))); });
}

void FrmMain::RestoreStep(const VelmoraState& state) {
  // Qt does not support exceptions passing through its event handling, so a failure is turned into
  // a message here.
  try {
    const RestoredEffects restored = velmora_.RestoreEditState(state);
    parts_->Show(restored.session);
    // The model holds the restored state of both sides before either is shown. No step is passed,
    // so undoing does not record a new step.
    for (const Side s : {Side::Start, Side::End}) Apply(s, restored.sides[SideIndex(s)]);
    // The numbers alone also move the waves' slots in the table.
    if (morph_) morph_->Show(velmora_);
  } catch (const std::exception& e) {
    dialogs_.Show({parts_->programTitle(), QStringLiteral("Undo failed: %1").arg(e.what()),
                   winparts::BoxIcon::Critical});
  }
}

// Two model values decide here: whether the side has an editor decides if the window exists, and
// additive decides if it is visible. Turning additive off while the model keeps its editor
// therefore hides the window, and its settings are there when it comes back.
void FrmMain::ShowEditor(Side s) {
  const WaveSideState& state = velmora_.side(s);
  QPointer<FrmAdd>& editor = editors_[SideIndex(s)];
  if (!state.editor) {
    if (editor) {
      // Disconnected first, so nothing it emits on the way out is taken for a close by the user.
      // deleteLater waits for the event loop, so a call that came from the editor itself can
      // finish.
      editor->disconnect(this);
      editor->hide();
      editor->deleteLater();
      editor = nullptr;
    }
    return;
  }
  if (!editor) {
    const EditorDesign& design = s == Side::Start ? kStartEditor : kEndEditor;
    editor = new FrmAdd(
        design, velmora_, s,
        [this, s](const Effects& effects, std::optional<EditStep> step) {
          Apply(s, effects, step);
        },
        this);
    // Undo and redo work from the editor too.
    editor->addActions(editMenu_->actions());
    editor->setAttribute(Qt::WA_DeleteOnClose);
    const winparts::Zoom zoom = winparts::ZoomOf(this);
    // A new window is built at the design's size, so a zoom already in use has to be applied to it
    // separately.
    if (zoom != winparts::Zoom()) winparts::ApplyZoom(editor, zoom);
    // The design gives the place as an offset from the main window's corner; it is turned into
    // pixels at the current zoom.
    editor->move(frameGeometry().topLeft() +
                 QPoint(zoom.Pixels(design.window.x), zoom.Pixels(design.window.y)));
    connect(editor, &FrmAdd::closedByUser, this, [this, s] { EditorClosed(s); });
  }
  if (state.additive) {
    editor->show();
    editor->raise();
  } else {
    editor->hide();
  }
}

void FrmMain::EditorClosed(Side s) {
  // The closing window deletes itself; the next tick builds a fresh one.
  editors_[SideIndex(s)] = nullptr;
  // The pointer is already cleared, so ShowEditor finds no window to discard a second time. No
  // step is passed, so the close is not an undo step of its own.
  Apply(s, velmora_.CloseEditor(s));
}

namespace {

// SideKey(Side::Start, "frame") gives "startSide/frame"; QSettings treats the part before the
// slash as a group, which keeps the two sides apart.
QString SideKey(Side s, const char* name) {
  return QStringLiteral("%1/%2").arg(
      s == Side::Start ? QStringLiteral("startSide") : QStringLiteral("endSide"),
      QLatin1String(name));
}

}  // namespace

// Saves how each wave came about and not its samples: the file, the frame, the editor's settings
// and the inversion. RestoreSession reads the same keys, so a key changed here must change there
// too.
void FrmMain::RememberSession() {
  if (settings_ == nullptr) return;
  for (const Side s : {Side::Start, Side::End}) {
    const WaveSideState& state = velmora_.side(s);
    // decodeName turns the file system's bytes into text, and RestoreSession undoes it with
    // encodeName.
    settings_->setValue(SideKey(s, "file"),
                        QFile::decodeName(QByteArray::fromStdString(state.file)));
    settings_->setValue(SideKey(s, "imported"), state.imported);
    if (state.frame) {
      settings_->setValue(SideKey(s, "frame"), *state.frame);
    } else {
      // Without this, a frame number from an earlier session would be applied to the file
      // remembered now.
      settings_->remove(SideKey(s, "frame"));
    }
    settings_->setValue(SideKey(s, "inverted"), state.inverted);
    settings_->setValue(SideKey(s, "additive"), state.additive);
    // Stored apart from additive because an editor can exist while hidden.
    settings_->setValue(SideKey(s, "editor"), state.editor.has_value());
    // Without an editor the older amplitudes and options may stay in the settings; the false
    // "editor" value keeps RestoreSession from reading them.
    if (state.editor) {
      QVariantList amplitudes;
      for (const int a : state.editor->amplitudes) amplitudes << a;
      settings_->setValue(SideKey(s, "amplitudes"), amplitudes);
      settings_->setValue(SideKey(s, "exclusive"), state.editor->exclusive);
      settings_->setValue(SideKey(s, "overflow"), state.editor->overflow);
    }
  }
  winparts::RememberParts(*settings_, *parts_, *this, {.numbers = true});
}

// Repeats the operations that lead to the saved state, in a fixed order for each side: file,
// editor, then inversion. They go through Apply without a step, so the widgets follow as they
// would for a user's edits.
void FrmMain::RestoreSession() {
  if (settings_ == nullptr) return;
  winparts::RestoreParts(*settings_, *parts_, *this, {.numbers = true});
  QStringList gone;
  for (const Side s : {Side::Start, Side::End}) {
    const QString file = settings_->value(SideKey(s, "file")).toString();
    if (!file.isEmpty()) {
      const std::string path = QFile::encodeName(file).toStdString();
      const bool imported = settings_->value(SideKey(s, "imported")).toBool();
      std::optional<int> frame;
      bool frameGiven = false;
      // frameGiven turns false when the key is missing or does not hold a number, which tells "no
      // frame" apart from frame 0.
      const int storedFrame = settings_->value(SideKey(s, "frame")).toInt(&frameGiven);
      if (imported && frameGiven && storedFrame >= 0) frame = storedFrame;
      if (const auto read = ReadSideFile(path, imported, frame)) {
        Apply(s, imported ? velmora_.ImportWave(s, path, *read, frame)
                          : velmora_.LoadWave(s, path, *read));
      } else {
        gone << QStringLiteral("%1 (%2 side)")
                    .arg(file, s == Side::Start ? QStringLiteral("start") : QStringLiteral("end"));
      }
    }
    if (settings_->value(SideKey(s, "editor")).toBool()) {
      // Additive is turned on even if it was saved as off, so that there is an editor to take the
      // options and amplitudes that follow.
      Apply(s, velmora_.SetAdditive(s, true));
      Apply(s, velmora_.SetExclusive(s, settings_->value(SideKey(s, "exclusive")).toBool()));
      Apply(s, velmora_.SetOverflow(s, settings_->value(SideKey(s, "overflow")).toBool()));
      const QVariantList amplitudes = settings_->value(SideKey(s, "amplitudes")).toList();
      // Harmonic h is list entry h - 1. A list shorter than kHarmonics sets the harmonics it
      // covers, and a longer one has its surplus ignored.
      for (int h = 1; h <= kHarmonics && h <= amplitudes.size(); ++h) {
        bool ok = false;
        const int a = amplitudes[h - 1].toInt(&ok);
        // Settings can be edited by hand, so an entry such as 300, -5 or plain text is passed
        // over; 0 is skipped as well.
        if (ok && a > 0 && a <= 255) Apply(s, velmora_.SetAmplitude(s, h, a));
      }
      // Undoes the switch made above for an editor that was hidden when saved: its window is
      // hidden again and its settings stay.
      if (!settings_->value(SideKey(s, "additive")).toBool()) {
        Apply(s, velmora_.SetAdditive(s, false));
      }
    }
    // Inversion works on the finished wave, so it follows the file and the editor, and it is
    // skipped on a side that has no wave.
    if (settings_->value(SideKey(s, "inverted")).toBool() && velmora_.side(s).Present()) {
      Apply(s, velmora_.Invert(s));
    }
  }
  // What was brought back is the start, not a step.
  history_->Clear();
  if (!gone.isEmpty()) {
    statusBar()->showMessage(
        QStringLiteral("Not found again, so left empty: %1").arg(gone.join(QStringLiteral(", "))));
  }
}

void FrmMain::closeEvent(QCloseEvent* event) {
  // Saved first, while the parts are still running and the window still has its place.
  RememberSession();
  parts_->Shutdown();
  for (auto& editor : editors_) {
    if (!editor) continue;
    // The windows go without passing through EditorClosed, so the model's editors are not dropped
    // just because the program closes.
    editor->disconnect(this);
    editor->hide();
    editor->deleteLater();
    editor = nullptr;
  }
  event->accept();
}

}  // namespace wavloader
