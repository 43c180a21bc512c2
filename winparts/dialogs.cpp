/*
 * Shows message boxes one at a time and asks the user for numbers, choices, files and yes or no.
 * Show opens a box at once if none is open and no mouse button is down; otherwise the message
 * joins waiting_. From there it is taken by the loop in Open when the present box closes, or by
 * OpenWaiting after a button release seen by the event filter on the application. The flags open_
 * and watching_ tie these paths together. The Ask methods do not use the line; they block and
 * return nothing when the user cancels.
 */
#include "dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace winparts {
namespace {

QMessageBox::Icon BoxIconOf(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::None:
      break;
    case BoxIcon::Information:
      return QMessageBox::Information;
    case BoxIcon::Exclamation:
      return QMessageBox::Warning;
    case BoxIcon::Critical:
      return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MessageBoxDialogs::~MessageBoxDialogs() {
  // qApp is null once the application object is gone, and this object may outlive it.
  if (watching_ && qApp != nullptr) qApp->removeEventFilter(this);
}

// Blocks until the box is closed when it can open at once, and returns immediately when the
// message has to wait.
void MessageBoxDialogs::Show(const BoxMessage& message) {
  if (!open_ && QGuiApplication::mouseButtons() == Qt::NoButton) {
    Open(message);
    return;
  }
  // Compared with the waiting messages, not with the one on screen: while A is open, asking for B,
  // C and B again leaves B, C in line.
  if (std::find(waiting_.begin(), waiting_.end(), message) == waiting_.end()) {
    waiting_.push_back(message);
  }
  // An open box opens the waiting ones once it is closed; a held button
  // needs its release.
  if (!open_ && !watching_) {
    qApp->installEventFilter(this);
    watching_ = true;
  }
}

bool MessageBoxDialogs::eventFilter(QObject* watched, QEvent* event) {
  // The release has to reach its control first, so the boxes open after it.
  if (event->type() == QEvent::MouseButtonRelease) {
    // One release can pass an application filter several times, for instance for a control and
    // then its parent. Each pass queues a call, and the checks in OpenWaiting make the surplus
    // ones do nothing.
    QMetaObject::invokeMethod(this, &MessageBoxDialogs::OpenWaiting, Qt::QueuedConnection);
  }
  return QObject::eventFilter(watched, event);
}

void MessageBoxDialogs::OpenWaiting() {
  // Checked again because the state may have changed since the call was queued. If another button
  // is still down, the filter stays in place and the next release tries again.
  if (open_ || waiting_.empty() || QGuiApplication::mouseButtons() != Qt::NoButton) return;
  // Done before Open, which does not return until its boxes are closed and then decides anew
  // whether to watch.
  StopWatching();
  Open(waiting_.front());
}

void MessageBoxDialogs::StopWatching() {
  if (!watching_) return;
  qApp->removeEventFilter(this);
  watching_ = false;
}

// The message is taken by value because OpenWaiting passes waiting_.front(), and the erase below
// would change or destroy that element under a reference.
void MessageBoxDialogs::Open(BoxMessage message) {
  // One box at a time: what is asked for while a box is open waits in line
  // and opens when it is closed.
  open_ = true;
  // Takes the message out of the line, so it is not shown a second time by the loop.
  waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), message), waiting_.end());
  for (;;) {
    QMessageBox box(BoxIconOf(message.icon), message.title, message.text, QMessageBox::Ok,
                    parent_.data());
    box.setObjectName(QStringLiteral("messageBox"));
    if (!message.details.isEmpty()) box.setDetailedText(message.details);
    // Runs its own event loop, so Show can be called again from here; open_ makes such a call add
    // to waiting_ instead of nesting a second box.
    box.exec();
    // With a button held as the box closes, the rest stays in line and the filter installed below
    // waits for the release.
    if (waiting_.empty() || QGuiApplication::mouseButtons() != Qt::NoButton) break;
    message = waiting_.front();
    waiting_.erase(waiting_.begin());
  }
  open_ = false;
  if (!waiting_.empty() && !watching_) {
    qApp->installEventFilter(this);
    watching_ = true;
  }
}

namespace {

std::optional<int> AskNumberWithPicture(QWidget* parent, const NumberQuestion& question) {
  QDialog dialog(parent);
  dialog.setWindowTitle(question.title);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(question.label, &dialog));
  auto* number = new QSpinBox(&dialog);
  number->setObjectName(QStringLiteral("spnNumber"));
  // The range goes first because a spin box limits its value to the present range, 0 to 99 by
  // default: 120 set too early would become 99.
  number->setRange(question.low, question.high);
  number->setValue(question.value);
  layout->addWidget(number);
  auto* picture = new QLabel(&dialog);
  picture->setObjectName(QStringLiteral("picNumber"));
  layout->addWidget(picture);
  // Captures by reference, which holds because exec below keeps this call, and with it question
  // and picture, alive while the dialog is used.
  const auto show = [&](int value) {
    picture->setPixmap(QPixmap::fromImage(question.picture(value)));
  };
  // The value was set before the signal was connected, so the first picture has to be drawn by
  // hand.
  show(number->value());
  QObject::connect(number, &QSpinBox::valueChanged, &dialog, show);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return number->value();
}

}  // namespace

std::optional<int> MessageBoxDialogs::AskNumber(const NumberQuestion& question) {
  if (question.picture) return AskNumberWithPicture(parent_.data(), question);
  bool given = false;
  // Cancelling also yields a number, so the flag is what tells it from a real answer.
  const int value = QInputDialog::getInt(parent_.data(), question.title, question.label,
                                         question.value, question.low, question.high, 1, &given);
  if (!given) return std::nullopt;
  return value;
}

bool MessageBoxDialogs::AskYesNo(const BoxMessage& message) {
  QMessageBox box(QMessageBox::Question, message.title, message.text,
                  QMessageBox::Yes | QMessageBox::No, parent_.data());
  box.setObjectName(QStringLiteral("questionBox"));
  // No is the safe answer: it keeps the user's work.
  box.setDefaultButton(QMessageBox::No);
  // Closing the box or pressing Esc counts as No.
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

std::optional<int> MessageBoxDialogs::AskChoice(const ChoiceQuestion& question) {
  if (question.items.isEmpty()) return std::nullopt;
  bool given = false;
  // Starts on the first item, and the list cannot be edited, so the answer is one of the items.
  const QString chosen = QInputDialog::getItem(parent_.data(), question.title, question.label,
                                               question.items, 0, false, &given);
  if (!given) return std::nullopt;
  // The dialog returns text, so the index is looked up. Equal items share the first index:
  // choosing the last of A, B, A gives 0.
  const int index = static_cast<int>(question.items.indexOf(chosen));
  if (index < 0) return std::nullopt;
  return index;
}

std::optional<std::filesystem::path> MessageBoxDialogs::AskOpenFile(const FileQuestion& question) {
  const QString chosen = QFileDialog::getOpenFileName(
      parent_.data(), question.title,
      QFile::decodeName(QByteArray::fromStdString(question.folder.string())), question.filter);
  if (chosen.isEmpty()) return std::nullopt;
  // encodeName mirrors the decodeName above, so names outside ASCII pass through the same file
  // name encoding both ways.
  return std::filesystem::path(QFile::encodeName(chosen).toStdString());
}

}  // namespace winparts
