/*
 * Puts the designer's questions to the user as modal Qt boxes and file choosers. Questions shared
 * with other windows are passed on to boxes_; the save question and the design and import choosers
 * are built here over parent_. Giving up comes back as nullopt or SaveAnswer::Cancel, so callers
 * need no knowledge of Qt's own return values.
 */
#include "designer_dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

namespace ostrane {
namespace {

const QString kDesignFilter = QStringLiteral("Ostrane designs (*.ostrane);;All files (*)");

// Q and P are each other's inverse and go through Qt's file name encoding, so that a chosen path
// reaches the file system under the name it has there.
QString Q(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

std::filesystem::path P(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

// Both the shared boxes and the ones built here need the parent. parent_ is a QPointer and turns
// null if the window is destroyed first.
void MessageBoxDesignerDialogs::SetParent(QWidget* parent) {
  parent_ = parent;
  boxes_.SetParent(parent);
}

void MessageBoxDesignerDialogs::Show(const winparts::BoxMessage& message) {
  boxes_.Show(message);
}

bool MessageBoxDesignerDialogs::AskYesNo(const winparts::BoxMessage& message) {
  return boxes_.AskYesNo(message);
}

std::optional<int> MessageBoxDesignerDialogs::AskChoice(const winparts::ChoiceQuestion& question) {
  return boxes_.AskChoice(question);
}

std::optional<std::filesystem::path> MessageBoxDesignerDialogs::AskOpenFile(
    const winparts::FileQuestion& question) {
  return boxes_.AskOpenFile(question);
}

SaveAnswer MessageBoxDesignerDialogs::AskSave(const winparts::BoxMessage& message) {
  QMessageBox box(QMessageBox::Warning, message.title, message.text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent_.data());
  box.setObjectName(QStringLiteral("saveQuestionBox"));
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  // Escape and closing the box count as the Cancel button, so they reach the default case and
  // nothing is discarded by accident.
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveAnswer::Save;
    case QMessageBox::Discard:
      return SaveAnswer::Discard;
    default:
      return SaveAnswer::Cancel;
  }
}

std::optional<std::filesystem::path> MessageBoxDesignerDialogs::AskOpenPath(
    const std::filesystem::path& folder) {
  const QString chosen = QFileDialog::getOpenFileName(parent_.data(), QStringLiteral("Open Design"),
                                                      Q(folder), kDesignFilter);
  // Qt's static choosers return an empty string when the user cancels.
  if (chosen.isEmpty()) return std::nullopt;
  return P(chosen);
}

std::optional<std::filesystem::path> MessageBoxDesignerDialogs::AskSavePath(
    const std::filesystem::path& proposal) {
  // A dialog object rather than the static call, because the default suffix can be set on it: a
  // name typed as "lead" comes back as "lead.ostrane".
  QFileDialog dialog(parent_.data(), QStringLiteral("Save Design As"), Q(proposal), kDesignFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("ostrane"));
  dialog.selectFile(Q(proposal));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return P(dialog.selectedFiles().front());
}

std::optional<std::filesystem::path> MessageBoxDesignerDialogs::AskImportPath(
    const std::filesystem::path& folder, bool wantFolder) {
  const QString chosen =
      wantFolder
          ? QFileDialog::getExistingDirectory(parent_.data(),
                                              QStringLiteral("Import Wavetable Folder"), Q(folder))
          : QFileDialog::getOpenFileName(
                parent_.data(), QStringLiteral("Import Wavetable"), Q(folder),
                QStringLiteral("Wavetables (*.syx *.SYX *.wav *.WAV);;SysEx files (*.syx *.SYX);;"
                               "WAV wavetables (*.wav *.WAV);;All files (*)"));
  // Holds for both choosers above, since a cancelled folder choice is an empty string too.
  if (chosen.isEmpty()) return std::nullopt;
  return P(chosen);
}

std::optional<int> MessageBoxDesignerDialogs::AskNumber(const winparts::NumberQuestion& question) {
  return boxes_.AskNumber(question);
}

}  // namespace ostrane
