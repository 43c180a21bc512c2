#include "syx_actions.h"

namespace winparts {

bool WriteGeneratedFiles(const FolderFiles& folder, std::span<const NamedFile> messages,
                         Dialogs& dialogs, const QString& programTitle) {
  const std::vector<base::Error> failures = WriteMessages(folder, messages);
  if (failures.empty()) return true;
  const ProblemReport report = UnwrittenFilesReport(failures);
  dialogs.Show({programTitle, QString::fromStdString(report.summary), BoxIcon::Critical,
                QString::fromStdString(report.details)});
  return false;
}

UploadOutcome RunUpload(MidiPort& port, const FolderFiles& folder, const UploadRequest& request,
                        Dialogs& dialogs, const QString& programTitle,
                        const std::function<void()>& afterPortCheck) {
  const bool stopsAtWarning = request.policy == PortWarningPolicy::Stop;
  if (stopsAtWarning) {
    if (!port.CheckPort()) return UploadOutcome::StoppedAtPortWarning;
    if (afterPortCheck) afterPortCheck();
  }
  base::Result<std::vector<mw::Message>> read = ReadUploadFiles(folder, request.files);
  if (!read) {
    dialogs.Show({programTitle, QString::fromStdString(UploadStoppedText(read.error())),
                  BoxIcon::Exclamation});
    return UploadOutcome::StoppedAtFile;
  }
  // Going on after the warning, the files are read before it: when one stops
  // the upload, its box is the only one, as nothing would be sent anyway.
  if (!stopsAtWarning) {
    port.CheckPort();
    if (afterPortCheck) afterPortCheck();
  }
  std::vector<mw::Message> messages = std::move(read).value();
  messages.push_back(request.tableSelect);
  return port.output().SendSysexAll(messages) ? UploadOutcome::Sent : UploadOutcome::NotSent;
}

}  // namespace winparts
