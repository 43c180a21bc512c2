#include "frm_main.h"

#include <QCloseEvent>
#include <QRadioButton>

#include "velmora_layout.h"
#include "wavloader/core/generate.h"
#include "winparts/artwork.h"
#include "winparts/design.h"
#include "winparts/geometry.h"
#include "winparts/syx_actions.h"

namespace wavloader {

FrmMain::FrmMain(midiout::Output& output, winparts::Dialogs& dialogs, std::filesystem::path folder,
                 QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), files_(std::move(folder)) {
  using namespace winparts;
  setObjectName(QStringLiteral("frmMain"));
  const winparts::SharedPartsConfig config = VelmoraPartsConfig();
  setWindowTitle(config.programTitle);

  auto* client = new QWidget(this);
  client->setFixedSize(PixelSize(kClientWidth, kClientHeight));
  ApplyDesignLook(client);
  setCentralWidget(client);

  for (const FrameDesign& frame : kFrames) MakeFrame(client, frame.name, frame.place);
  QLabel* banner = MakeLabel(client, "Image7", kBanner, QString());
  banner->setFrameShape(QFrame::Box);
  banner->setScaledContents(true);
  banner->setPixmap(PaintTitleBanner(PixelRect(kBanner).size() * 2, config.programTitle));
  QFrame* line = MakeFrame(client, "Line1", kTopLine);
  line->setFrameShape(QFrame::HLine);

  parts_ = new SharedWindowParts(this, client, config, output, dialogs);

  const QString title = config.programTitle;
  sides_[0] = new WaveSide(client, kStartSide, waves_[0], files_.folder(), dialogs, title);
  sides_[1] = new WaveSide(client, kEndSide, waves_[1], files_.folder(), dialogs, title);
  for (Side s : {Side::Start, Side::End}) {
    connect(sides_[Index(s)], &WaveSide::waveChanged, this, &FrmMain::AutoSend);
    connect(sides_[Index(s)], &WaveSide::additiveClicked, this,
            [this, s](bool ticked) { AdditiveClicked(s, ticked); });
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
          .arg(QString::fromLatin1(mw::kLoaderStartWaveFile),
               QString::fromLatin1(mw::kLoaderEndWaveFile), QString::fromLatin1(mw::kTableFile));
  generate_->setToolTip(QStringLiteral("Writes %1 into\n%2").arg(files, where));
  upload_->setToolTip(
      QStringLiteral("Sends %1 from\n%2\nthen selects the wavetable").arg(files, where));
  connect(generate_, &QPushButton::clicked, this, [this] { Generate(); });
  connect(upload_, &QPushButton::clicked, this, &FrmMain::Upload);

  // The credits sit over the logo.
  parts_->credits().id()->raise();
  parts_->credits().origin()->raise();
}

FrmMain::~FrmMain() {
  for (auto& editor : editors_) {
    if (editor) editor->disconnect(this);
  }
}

bool FrmMain::Generate() {
  const auto& numbers = parts_->numbers();
  const GenerateInput input{
      parts_->Model(),
      parts_->state().deviceNumber,
      numbers.waveTable()->Value(),
      {sides_[0]->Present(), numbers.startWave()->Value(), waves_[0].wave},
      {sides_[1]->Present(), numbers.endWave()->Value(), waves_[1].wave},
  };
  return winparts::WriteGeneratedFiles(files_, GenerateFiles(input), dialogs_,
                                       parts_->programTitle());
}

void FrmMain::Upload() {
  const winparts::UploadRequest request{
      .files = winparts::LoaderUploadFiles(parts_->Model()),
      .tableSelect = parts_->TableSelect(),
      .policy = winparts::PortWarningPolicy::GoOn,
  };
  winparts::RunUpload(parts_->midi(), files_, request, dialogs_, parts_->programTitle());
}

void FrmMain::AutoSend() {
  if (!autoSend_->isChecked()) return;
  if (Generate()) Upload();
}

void FrmMain::AdditiveClicked(Side s, bool ticked) {
  QPointer<FrmAdd>& editor = editors_[Index(s)];
  if (!ticked) {
    if (editor) editor->hide();
    return;
  }
  if (!editor) {
    const EditorDesign& design = s == Side::Start ? kStartEditor : kEndEditor;
    editor = new FrmAdd(
        design, waves_[Index(s)], *sides_[Index(s)], autoSend_, [this] { AutoSend(); }, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->move(frameGeometry().topLeft() + QPoint(winparts::TwipsToPixels(design.window.x),
                                                    winparts::TwipsToPixels(design.window.y)));
    connect(editor, &FrmAdd::closedByUser, this, [this, s] { EditorClosed(s); });
  }
  editor->show();
  editor->raise();
}

void FrmMain::EditorClosed(Side s) {
  // The closing window is discarded; the next tick builds a fresh one.
  editors_[Index(s)] = nullptr;
  sides_[Index(s)]->additive()->setChecked(false);
}

void FrmMain::closeEvent(QCloseEvent* event) {
  parts_->Shutdown();
  for (auto& editor : editors_) {
    if (!editor) continue;
    editor->disconnect(this);
    editor->hide();
    editor->deleteLater();
    editor = nullptr;
  }
  event->accept();
}

}  // namespace wavloader
