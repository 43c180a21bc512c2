// Every modal message box of the window programs goes through Dialogs, so
// that tests answer the boxes instead of leaving them open.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace winparts {

enum class BoxIcon { None, Information, Exclamation, Critical };

struct BoxMessage {
  BoxMessage() = default;
  BoxMessage(QString box_title, QString box_text, BoxIcon box_icon = BoxIcon::None,
             QString box_details = {})
      : title(std::move(box_title)),
        text(std::move(box_text)),
        icon(box_icon),
        details(std::move(box_details)) {}

  QString title;
  QString text;  // short: a list of problems gives its count and the first one
  BoxIcon icon = BoxIcon::None;
  QString details;  // the whole list, behind "Show Details..."; empty for none

  bool operator==(const BoxMessage&) const = default;
};

// A whole number to ask for, within [low, high].
struct NumberQuestion {
  QString title;
  QString label;
  int value = 0;
  int low = 0;
  int high = 0;
  // When set, a small picture of what the number stands for, beside it.
  std::function<QImage(int)> picture;
};

// One of `items` to choose, by its index.
struct ChoiceQuestion {
  QString title;
  QString label;
  QStringList items;
};

// A file to open, starting in `folder`; `filter` as a file dialog takes it
// ("Sound files (*.wav *.aif);;All files (*)").
struct FileQuestion {
  QString title;
  std::filesystem::path folder;
  QString filter;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows a box with one OK button; returns once it has been closed, or at
  // once when the box has to wait for a mouse button or for the box already
  // open (MessageBoxDialogs).
  virtual void Show(const BoxMessage& message) = 0;
  // Asks for a number; nullopt when the user gave up.
  virtual std::optional<int> AskNumber(const NumberQuestion& question) = 0;
  // Shows a box with Yes and No, No the default; returns true for Yes.
  virtual bool AskYesNo(const BoxMessage& message) = 0;
  // Asks for one of the items; nullopt when the user gave up.
  virtual std::optional<int> AskChoice(const ChoiceQuestion& question) = 0;
  // Asks for a file to open; nullopt when the user gave up.
  virtual std::optional<std::filesystem::path> AskOpenFile(const FileQuestion& question) = 0;
};

// The programs' implementation: a modal QMessageBox over the main window.
//
// No box opens while a mouse button is held. A modal box would take the
// button's release, and a scroll bar that never sees its release repeats its
// step for ever, each step asking for the box again. Boxes never stack
// either: a box asked for while another is open (a lost port noticed by a
// timer) waits until that one is closed. Waiting boxes open one after the
// other, in order, each message once.
class MessageBoxDialogs final : public QObject, public Dialogs {
  Q_OBJECT

 public:
  explicit MessageBoxDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  ~MessageBoxDialogs() override;
  void SetParent(QWidget* parent) { parent_ = parent; }
  void Show(const BoxMessage& message) override;
  std::optional<int> AskNumber(const NumberQuestion& question) override;
  bool AskYesNo(const BoxMessage& message) override;
  std::optional<int> AskChoice(const ChoiceQuestion& question) override;
  std::optional<std::filesystem::path> AskOpenFile(const FileQuestion& question) override;

  // Boxes waiting for the mouse buttons to be released or for the open box.
  const std::vector<BoxMessage>& Waiting() const { return waiting_; }
  bool BoxOpen() const { return open_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Open(BoxMessage message);
  void OpenWaiting();
  void StopWatching();

  QPointer<QWidget> parent_;
  std::vector<BoxMessage> waiting_;
  bool watching_ = false;
  bool open_ = false;
};

}  // namespace winparts
