#include "syx_actions.h"

namespace winparts {

bool WriteGeneratedFiles(const FolderFiles& folder, std::span<const NamedMessage> messages,
                         Dialogs& dialogs, const QString& programTitle) {
  const std::vector<FileError> failures = WriteMessages(folder, messages);
  if (failures.empty()) return true;
  dialogs.Show(
      {programTitle, QString::fromStdString(UnwrittenFilesText(failures)), BoxIcon::Critical});
  return false;
}

UploadOutcome RunUpload(MidiPort& port, const FolderFiles& folder, const UploadRequest& request,
                        Dialogs& dialogs, const QString& programTitle,
                        const std::function<void()>& afterPortCheck) {
  if (!port.CheckPort() && request.policy == PortWarningPolicy::Stop) {
    return UploadOutcome::StoppedAtPortWarning;
  }
  if (afterPortCheck) afterPortCheck();
  const UploadRead read = ReadUploadFiles(folder, request.files);
  if (read.error) {
    dialogs.Show({programTitle, QString::fromStdString(UploadStoppedText(*read.error)),
                  BoxIcon::Exclamation});
    return UploadOutcome::StoppedAtFile;
  }
  midiout::Output& output = port.output();
  for (const mw::Message& message : read.messages) output.SendSysex(message);
  output.SendSysex(request.tableSelect);
  return UploadOutcome::Sent;
}

}  // namespace winparts
