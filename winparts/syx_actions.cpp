#include "syx_actions.h"

namespace winparts {

bool WriteGeneratedFiles(const FolderFiles& folder, std::span<const NamedMessage> messages,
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
  if (!port.CheckPort() && request.policy == PortWarningPolicy::Stop) {
    return UploadOutcome::StoppedAtPortWarning;
  }
  if (afterPortCheck) afterPortCheck();
  base::Result<std::vector<mw::Message>> read = ReadUploadFiles(folder, request.files);
  if (!read) {
    dialogs.Show({programTitle, QString::fromStdString(UploadStoppedText(read.error())),
                  BoxIcon::Exclamation});
    return UploadOutcome::StoppedAtFile;
  }
  std::vector<mw::Message> messages = std::move(read).value();
  messages.push_back(request.tableSelect);
  return port.output().SendSysexAll(messages) ? UploadOutcome::Sent : UploadOutcome::NotSent;
}

}  // namespace winparts
