/*
 * Keeps a menu title and a MIDI output in step: a choice in the menu closes the output, opens
 * another destination and puts the outcome into the title. The title is also the state that
 * PortChosen reads for CheckPort, so a path that opens or loses a destination has to set it.
 * Errors arrive through the handler installed in the constructor, while a timer polls for
 * background errors and preview notices.
 */
#include "midi_port.h"

#include "winparts/core/port_rules.h"

namespace winparts {
namespace {

// Menu texts treat "&" as a mnemonic marker; port names are shown as they are.
QString MenuText(const QString& text) {
  QString escaped = text;
  return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

// output_ is declared before programTitle_, so it is built from the parameter before the move
// takes its text.
MidiPort::MidiPort(QMenuBar* menuBar, midiout::Output& output, Dialogs& dialogs,
                   QString programTitle)
    : QObject(menuBar),
      output_(output, programTitle.toStdString()),
      dialogs_(dialogs),
      programTitle_(std::move(programTitle)),
      menu_(menuBar->addMenu(QString())) {
  menu_->setObjectName(QStringLiteral("MnuMidiOutPort"));
  SetTitle(QString::fromLatin1(kMidiOutTitle));
  off_ = menu_->addAction(QString::fromLatin1(kMidiOffItem));
  off_->setObjectName(QStringLiteral("mnuMidiOutOff"));
  connect(off_, &QAction::triggered, this, &MidiPort::SwitchOff);
  preview_ = menu_->addAction(QString::fromLatin1(kPreviewItem));
  preview_->setObjectName(QStringLiteral("mnuMidiOutPreview"));
  connect(preview_, &QAction::triggered, this, &MidiPort::ChoosePreview);
  connect(menu_, &QMenu::aboutToShow, this, &MidiPort::FillPorts);
  output_.SetErrorHandler([this](const midiout::OutputError& error) { ShowError(error); });
  watch_ = new QTimer(this);
  watch_->setObjectName(QStringLiteral("portWatch"));
  watch_->setInterval(kWatchInterval);
  connect(watch_, &QTimer::timeout, this, [this] {
    output_.ReportNoticed();
    ShowPreviewNotices();
  });
  watch_->start();
}

MidiPort::~MidiPort() {
  // The handler captures this, so it is removed before the members are destroyed.
  output_.SetErrorHandler(nullptr);
}

// Keeps the plain text for PortChosen and gives the menu the escaped one: a port "A & B" stays so
// in title_ and reaches the menu as "A && B".
void MidiPort::SetTitle(const QString& title) {
  title_ = title;
  menu_->setTitle(MenuText(title));
}

bool MidiPort::PortChosen() const {
  // The namespace is spelled out because the member of the same name would hide the free function.
  return winparts::PortChosen(title_.toStdString());
}

void MidiPort::FillPorts() {
  for (QAction* item : items_) {
    menu_->removeAction(item);
    // deleteLater keeps the old action alive until control is back in the event loop, so one still
    // inside its own signal is not destroyed under it.
    item->deleteLater();
  }
  items_.clear();
  const std::vector<std::string> captions = PortItemCaptions(output_);
  for (std::size_t k = 0; k < captions.size(); ++k) {
    auto* item = new QAction(MenuText(QString::fromStdString(captions[k])), menu_);
    // Inserting before Preview keeps the ports in caption order between "Off" and "Preview", above
    // the settings.
    menu_->insertAction(preview_, item);
    item->setObjectName(QStringLiteral("MnuMidiOutPortArray"));
    const int index = static_cast<int>(k);
    item->setProperty("item", index);
    connect(item, &QAction::triggered, this, [this, index] { ChooseItem(index); });
    items_.push_back(item);
  }
}

QAction* MidiPort::AddSetting(const QString& text, const QString& objectName) {
  if (settings_ == nullptr) settings_ = menu_->addSeparator();
  QAction* action = menu_->addAction(text);
  action->setObjectName(objectName);
  return action;
}

void MidiPort::ChooseItem(int item) {
  output_.Close();
  // Menu items count from 0 and ports from one less: item 1 opens port 0.
  const int port = PortIndexOfItem(item);
  SetTitle(QString::fromStdString(output_.PortName(port)));
  if (!output_.Open(port)) SetTitle(QString::fromLatin1(kMidiOffTitle));
}

void MidiPort::ChoosePreview() {
  output_.Close();
  const base::Result<> started = output_.StartPreview();
  if (!started) {
    SetTitle(QString::fromLatin1(kMidiOffTitle));
    // The title is set before the box opens, since Show may not return until the user has closed
    // it.
    dialogs_.Show(
        {programTitle_,
         QStringLiteral("%1 has no sound: %2\nMIDI ports can still be chosen.")
             .arg(QString::fromLatin1(kPreviewItem), QString::fromStdString(started.error().text)),
         BoxIcon::Exclamation});
    return;
  }
  // Unlike ChooseItem, which names the port before opening it, this takes the new title only once
  // the preview has started.
  SetTitle(QString::fromLatin1(kPreviewItem));
}

// Joins the notices into a single box, one per line, so that several at once do not make several
// boxes.
void MidiPort::ShowPreviewNotices() {
  const std::vector<std::string> notices = output_.TakePreviewNotices();
  if (notices.empty()) return;
  QStringList lines;
  for (const std::string& notice : notices) lines << QString::fromStdString(notice);
  dialogs_.Show({programTitle_, lines.join(QLatin1Char('\n')), BoxIcon::None});
}

void MidiPort::SwitchOff() {
  output_.Close();
  SetTitle(QString::fromLatin1(kMidiOffTitle));
}

bool MidiPort::CheckPort() {
  if (PortChosen()) return true;
  dialogs_.Show({QString::fromLatin1(kPortWarningTitle), QString::fromLatin1(kPortWarningText),
                 BoxIcon::Exclamation});
  return false;
}

// Stops the timer first, so that it no longer polls an output that is being closed. The title
// keeps its text.
void MidiPort::Shutdown() {
  watch_->stop();
  output_.Close();
}

void MidiPort::ShowError(const midiout::OutputError& error) {
  // The output closes a port that went away; the title must not go on
  // naming it, or the port check would pass while every message is dropped.
  if (PortChosen() && !output_.IsOpen()) SetTitle(QString::fromLatin1(kMidiOffTitle));
  // The title is already corrected here, so a lost port turns it to "MidiOff" even when the error
  // gets no box.
  if (!ShouldShowOutputError(error)) return;
  dialogs_.Show({programTitle_, QString::fromStdString(error.text), BoxIcon::None});
}

}  // namespace winparts
