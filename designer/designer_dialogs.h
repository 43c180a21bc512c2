// The designer's boxes: the shared ones, plus the questions of closing and
// replacing a design and the file choosers of the File menu. Tests answer
// them all.
#pragma once

#include <filesystem>
#include <optional>

#include "winparts/dialogs.h"

namespace ostrane {

enum class SaveAnswer { Save, Discard, Cancel };

class DesignerDialogs : public winparts::Dialogs {
 public:
  // Shows a box with Save, Discard and Cancel.
  virtual SaveAnswer AskSave(const winparts::BoxMessage& message) = 0;
  // A design file to open, starting in `folder`; nullopt when the user gave up.
  virtual std::optional<std::filesystem::path> AskOpenPath(const std::filesystem::path& folder) = 0;
  // The file to save as, proposing `proposal`; nullopt when the user gave up.
  virtual std::optional<std::filesystem::path> AskSavePath(
      const std::filesystem::path& proposal) = 0;
  // A wavetable to import, starting in `folder`: a file, or with
  // `wantFolder` a folder of dumps; nullopt when the user gave up.
  virtual std::optional<std::filesystem::path> AskImportPath(const std::filesystem::path& folder,
                                                             bool wantFolder) = 0;
};

// The program's implementation: modal QMessageBoxes and file dialogs over the
// main window.
class MessageBoxDesignerDialogs final : public DesignerDialogs {
 public:
  void SetParent(QWidget* parent);
  void Show(const winparts::BoxMessage& message) override;
  std::optional<int> AskNumber(const winparts::NumberQuestion& question) override;
  bool AskYesNo(const winparts::BoxMessage& message) override;
  std::optional<int> AskChoice(const winparts::ChoiceQuestion& question) override;
  std::optional<std::filesystem::path> AskOpenFile(const winparts::FileQuestion& question) override;
  SaveAnswer AskSave(const winparts::BoxMessage& message) override;
  std::optional<std::filesystem::path> AskOpenPath(const std::filesystem::path& folder) override;
  std::optional<std::filesystem::path> AskSavePath(const std::filesystem::path& proposal) override;
  std::optional<std::filesystem::path> AskImportPath(const std::filesystem::path& folder,
                                                     bool wantFolder) override;

 private:
  winparts::MessageBoxDialogs boxes_;
  QPointer<QWidget> parent_;
};

}  // namespace ostrane
