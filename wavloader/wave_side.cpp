/*
 * Lets the user browse to a sound file, loads it into one side of the model and shows the result.
 * Browsing runs one way: a chosen drive sets the folder list's path, pathChanged brings the folder
 * to ShowFolder, and that refills the file list. Operations on the model return effects, which go
 * to the apply callback together with an undo step where there is one. Show then updates just
 * those widgets that the effects name.
 */
#include "wave_side.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include "audio/cycle_import.h"
#include "wavloader/core/browse.h"
#include "wavloader/core/wav_file.h"
#include "wavloader/core/wave_plot.h"
#include "winparts/design.h"
#include "winparts/fonts.h"
#include "winparts/geometry.h"

namespace wavloader {
namespace {

// A file item's name as the file system spells it.
constexpr int kNameBytesRole = Qt::UserRole;

QStringList Drives() {
  std::vector<std::string> mounts;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    mounts.push_back(volume.rootPath().toStdString());
  }
  QStringList drives;
  for (const std::string& d : DriveList(mounts, QDir::homePath().toStdString())) {
    drives << QString::fromStdString(d);
  }
  return drives;
}

// The drive a folder lies on: the longest drive path that contains it.
int DriveOf(const QStringList& drives, const QString& folder) {
  int best = 0;
  for (int i = 0; i < drives.size(); ++i) {
    const QString& d = drives[i];
    // The slash is added before comparing so that "/media/usb" does not claim a folder in
    // "/media/usb2".
    const bool inside = d == QStringLiteral("/") || folder == d ||
                        folder.startsWith(d.endsWith('/') ? d : d + QLatin1Char('/'));
    // With the drives "/" and "/media/usb", both contain "/media/usb/waves"; the second is longer
    // and wins. Of two equally long paths the first stays.
    if (inside && d.size() > drives[best].size()) best = i;
  }
  return best;
}

void GreyList(QWidget* list) {
  QPalette p = list->palette();
  p.setColor(QPalette::Base, winparts::kDesignGrey);
  p.setColor(QPalette::Text, Qt::black);
  list->setPalette(p);
}

}  // namespace

// The client is the Qt parent of this object and its controls, and so deletes them. The model and
// the dialogs are held by reference and must outlive it.
WaveSide::WaveSide(QWidget* client, const SideDesign& d, Velmora& velmora, Side side,
                   ApplyEffects apply, const std::filesystem::path& folder,
                   winparts::Dialogs& dialogs, const QString& programTitle)
    : QObject(client),
      velmora_(velmora),
      side_(side),
      apply_(std::move(apply)),
      dialogs_(dialogs),
      programTitle_(programTitle) {
  using namespace winparts;
  QLabel* title = MakeLabel(client, d.titleName, d.titlePlace, QString::fromLatin1(d.title));
  title->setFont(DesignFont(QStringLiteral("Arial"), 9.75, true));

  path_ = MakeLabel(client, d.pathName, d.pathPlace, QString());
  path_->setFrameShape(QFrame::Box);

  drives_ = new QComboBox(client);
  drives_->setObjectName(QString::fromLatin1(d.driveName));
  Place(drives_, d.drivePlace);
  GreyList(drives_);

  folders_ = new FolderList(client);
  folders_->setObjectName(QString::fromLatin1(d.folderName));
  Place(folders_, d.folderPlace);
  GreyList(folders_);

  // On the start side the designed places of these boxes overlap slightly (120 + 1215 = 1335, but
  // "Inv" begins at 1200). Qt stacks later siblings on top, so the order of creation decides which
  // box gets a click there.
  allFiles_ = MakeCheckBox(client, d.allFilesName, d.allFilesPlace, QStringLiteral("All Files"));
  invert_ = MakeCheckBox(client, d.invertName, d.invertPlace, QStringLiteral("Inv"));
  additive_ = MakeCheckBox(client, d.additiveName, d.additivePlace, QStringLiteral("Additive"));

  files_ = new QListWidget(client);
  files_->setObjectName(QString::fromLatin1(d.filesName));
  Place(files_, d.filesPlace);
  GreyList(files_);

  picture_ = new winparts::Picture(client, winparts::Picture::Border::Line, 1);
  picture_->setObjectName(QString::fromLatin1(d.pictureName));
  Place(picture_, d.picturePlace);

  const QString start = QString::fromStdString(folder.string());
  const QStringList drives = Drives();
  drives_->addItems(drives);
  drives_->setCurrentIndex(DriveOf(drives, start));
  // Connected before SetPath so that the start folder's own pathChanged reaches ShowFolder. That
  // handler fills files_, which therefore has to exist by now.
  connect(folders_, &FolderList::pathChanged, this, &WaveSide::ShowFolder);
  folders_->SetPath(start);

  // textActivated comes from the user's choice only, not from setCurrentIndex, and also when the
  // same drive is picked again, which leads back to its top folder.
  connect(drives_, &QComboBox::textActivated, this, &WaveSide::ChooseDrive);
  connect(allFiles_, &QCheckBox::clicked, this, &WaveSide::AllFilesClicked);
  // clicked is not emitted by setChecked, so Show can set the boxes from the model without running
  // the operation a second time.
  connect(invert_, &QCheckBox::clicked, this,
          [this] { apply_(velmora_.Invert(side_), EditStep::Invert); });
  // Passes no undo step, unlike inverting and loading.
  connect(additive_, &QCheckBox::clicked, this,
          [this](bool ticked) { apply_(velmora_.SetAdditive(side_, ticked), std::nullopt); });
  connect(files_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    LoadFileNamed(item->data(kNameBytesRole).toByteArray().toStdString());
  });
}

void WaveSide::ChooseDrive(const QString& drive) {
  // A drive that cannot be read is passed over; the folder list stays.
  const QFileInfo info(drive);
  if (!info.isDir() || !info.isReadable()) return;
  folders_->SetPath(drive);
}

void WaveSide::ShowFolder(const QString& folder) {
  filesFolder_ = folder;
  FillFiles();
}

void WaveSide::AllFilesClicked() {
  pattern_ = allFiles_->isChecked() ? QStringLiteral("*.*") : QStringLiteral("*.wav");
  FillFiles();
}

void WaveSide::FillFiles() {
  files_->clear();
  for (const std::string& name :
       ListFiles(QFile::encodeName(filesFolder_).toStdString(), pattern_.toStdString())) {
    // The item keeps the name's bytes: a name that is not UTF-8 shows its
    // undecodable bytes as replacement marks, which would not find the file.
    const QByteArray bytes = QByteArray::fromStdString(name);
    // Giving files_ as parent appends the item and hands it to the list, whose clear() deletes it
    // at the next filling.
    auto* item = new QListWidgetItem(QFile::decodeName(bytes), files_);
    item->setData(kNameBytesRole, bytes);
    // A round trip finds names that were damaged by decoding: where names are UTF-8, a lone byte
    // FF becomes the replacement mark, which encodes to EF BF BD and no longer matches.
    if (QFile::encodeName(item->text()) != bytes) {
      item->setToolTip(QStringLiteral("This name is not UTF-8: each %1 stands for a byte that "
                                      "cannot be shown")
                           .arg(QChar(QChar::ReplacementCharacter)));
    }
  }
}

void WaveSide::LoadFile(const QString& name) {
  LoadFileNamed(QFile::encodeName(name).toStdString());
}

// The name is taken relative to the folder now shown. Reading comes before any call on the model,
// so a failed read leaves the side, the picture and the undo steps as they were.
void WaveSide::LoadFileNamed(const std::string& name) {
  const std::string full = JoinFolderAndName(QFile::encodeName(filesFolder_).toStdString(), name);
  const auto read = ReadWaveFile(full);
  if (!read) {
    dialogs_.Show({programTitle_,
                   QStringLiteral("The wave was not loaded; the side keeps its wave.\n") +
                       QString::fromStdString(read.error().text),
                   winparts::BoxIcon::Exclamation});
    return;
  }
  apply_(velmora_.LoadWave(side_, full, *read), EditStep::Load);
  // A hint is no failure: the wave is already loaded and shown through apply_ when the signal goes
  // out.
  if (const auto hint = audio::RawReadingHint(full)) {
    emit readingHint(QString::fromStdString(*hint));
  }
}

void WaveSide::Show(const WaveSideState& state, const Effects& effects) {
  if (effects.has(Touch::File)) {
    path_->setText(QFile::decodeName(QByteArray::fromStdString(state.file)));
    path_->setToolTip(path_->text());
  }
  if (effects.has(Touch::Inversion)) invert_->setChecked(state.inverted);
  if (effects.has(Touch::Additive)) additive_->setChecked(state.additive);
  if (effects.has(Touch::Picture)) {
    // The plot is computed for the picture's inner size at this moment.
    const double width = picture_->InnerWidth(), height = picture_->InnerHeight();
    // Loaded and Edited plot the same wave in different ways. There is no default, so a new style
    // would leave the old picture standing until it gets a case here.
    switch (state.picture) {
      case PictureStyle::Blank:
        picture_->Redraw({});
        break;
      case PictureStyle::Loaded:
        picture_->Redraw(WavePlot(state.waves.wave, width, height));
        break;
      case PictureStyle::Edited:
        picture_->Redraw(EditorPlot(state.waves.wave, width, height));
        break;
    }
  }
}

}  // namespace wavloader
