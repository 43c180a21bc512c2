#include "syx_actions.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include "midiout/message_check.h"

namespace winparts {
namespace {

// Waits without freezing the window. Until the progress dialog shows, input
// is held back, so nothing else can start meanwhile; once it shows, it is
// window-modal and its Cancel ends the wait.
void WaitOut(std::chrono::milliseconds pause, QProgressDialog& progress) {
  QEventLoop loop;
  QTimer::singleShot(pause, &loop, &QEventLoop::quit);
  QObject::connect(&progress, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
  loop.exec(progress.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

UploadRun SendEach(MidiPort& port, const std::vector<mw::Message>& messages,
                   const UploadRequest& request, const QString& programTitle) {
  QElapsedTimer clock;
  clock.start();
  const std::size_t total = messages.size();
  UploadSummary summary{UploadEnd::Complete, 0, total, 0, port.Title().toStdString(), {}};
  const int count = static_cast<int>(total);

  QProgressDialog progress(QString(), QStringLiteral("Cancel"), 0, count, request.window);
  progress.setObjectName(QStringLiteral("uploadProgress"));
  progress.setWindowTitle(programTitle);
  progress.setWindowModality(Qt::WindowModal);
  progress.setAutoReset(false);
  progress.setAutoClose(false);
  // The pauses alone may tell that it takes long: then it shows at once.
  progress.setMinimumDuration(PauseTime(total, request.pause) >= kProgressAfter
                                  ? 0
                                  : static_cast<int>(kProgressAfter.count()));
  progress.setValue(0);

  for (std::size_t i = 0; i < total; ++i) {
    if (i > 0 && request.pause.count() > 0) WaitOut(request.pause, progress);
    if (progress.wasCanceled()) {
      summary.end = UploadEnd::Cancelled;
      break;
    }
    progress.setLabelText(
        QStringLiteral("Sending message %1 of %2 to %3").arg(i + 1).arg(count).arg(port.Title()));
    if (!port.output().SendSysexAll(std::span(&messages[i], 1))) {
      summary.end = UploadEnd::Failed;
      break;
    }
    ++summary.sent;
    summary.bytesSent += messages[i].size();
    progress.setValue(static_cast<int>(i) + 1);
  }
  // A Cancel pressed while the last message went comes too late to stop it.
  summary.took = std::chrono::milliseconds(clock.elapsed());
  const UploadOutcome outcome = summary.end == UploadEnd::Complete ? UploadOutcome::Sent
                                : summary.end == UploadEnd::Failed ? UploadOutcome::NotSent
                                                                   : UploadOutcome::Cancelled;
  return {outcome, summary};
}

}  // namespace

bool WriteGeneratedFiles(const FolderFiles& folder, std::span<const NamedFile> messages,
                         Dialogs& dialogs, const QString& programTitle) {
  const std::vector<base::Error> failures = WriteMessages(folder, messages);
  if (failures.empty()) return true;
  const ProblemReport report = UnwrittenFilesReport(failures);
  dialogs.Show({programTitle, QString::fromStdString(report.summary), BoxIcon::Critical,
                QString::fromStdString(report.details)});
  return false;
}

UploadRun RunUpload(MidiPort& port, const FolderFiles& folder, const UploadRequest& request,
                    Dialogs& dialogs, const QString& programTitle,
                    const std::function<void()>& afterPortCheck) {
  const bool stopsAtWarning = request.policy == PortWarningPolicy::Stop;
  if (stopsAtWarning) {
    if (!port.CheckPort()) return {UploadOutcome::StoppedAtPortWarning, std::nullopt};
    if (afterPortCheck) afterPortCheck();
  }
  base::Result<std::vector<mw::Message>> read = ReadUploadFiles(folder, request.files);
  if (!read) {
    dialogs.Show({programTitle, QString::fromStdString(UploadStoppedText(read.error())),
                  BoxIcon::Exclamation});
    return {UploadOutcome::StoppedAtFile, std::nullopt};
  }
  // Going on after the warning, the files are read before it: when one stops
  // the upload, its box is the only one, as nothing would be sent anyway.
  if (!stopsAtWarning) {
    port.CheckPort();
    if (afterPortCheck) afterPortCheck();
  }
  std::vector<mw::Message> messages = std::move(read).value();
  messages.push_back(request.tableSelect);
  // Either all of it goes or none: the output refuses the lot, and says
  // why, when one message is not whole, and sends nothing without a port.
  bool whole = true;
  for (const mw::Message& m : messages) whole = whole && midiout::CheckSysex(m).ok();
  if (!whole || !port.output().IsOpen()) {
    return {port.output().SendSysexAll(messages) ? UploadOutcome::Sent : UploadOutcome::NotSent,
            std::nullopt};
  }
  // The preview on this computer overwrites nothing on the instrument.
  std::string backupNote;
  if (request.backup && !port.routing().Previewing()) {
    BackupStep backup =
        BackUpFirst(port, folder, messages, *request.backup, request.window, dialogs, programTitle);
    if (!backup.goOn)
      return {UploadOutcome::StoppedAtBackup, std::nullopt, backup.note + "; nothing was sent"};
    backupNote = std::move(backup.note);
  }
  UploadRun run = SendEach(port, messages, request, programTitle);
  run.backupNote = std::move(backupNote);
  return run;
}

}  // namespace winparts
