// The two .syx actions both programs run, with their messages to the user:
// writing generated files (reporting every file that failed in one box) and
// uploading them (port check, then every file, then the table select).
#pragma once

#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dialogs.h"
#include "midi_port.h"
#include "upload_backup_step.h"
#include "winparts/core/folder_files.h"
#include "winparts/core/syx_files.h"
#include "winparts/core/upload_summary.h"

namespace winparts {

// Writes every message, going on after a failure; afterwards one box gives
// the number of files that could not be written and the first of them, with
// the whole list under its details. Returns whether all were written.
bool WriteGeneratedFiles(const FolderFiles& folder, std::span<const NamedFile> messages,
                         Dialogs& dialogs, const QString& programTitle);

// What an upload does after the port warning.
enum class PortWarningPolicy {
  GoOn,  // the loader: the messages still go to the output
  Stop,  // the designer: nothing is sent
};

enum class UploadOutcome {
  Sent,  // every message has left the program
  StoppedAtPortWarning,
  StoppedAtFile,
  NotSent,          // the output failed and has said why
  Cancelled,        // the user stopped it between two messages
  StoppedAtBackup,  // the backup did not work out and the user stopped there
};

struct UploadRequest {
  std::vector<UploadFile> files;  // in sending order
  mw::Message tableSelect;        // sent last
  PortWarningPolicy policy = PortWarningPolicy::GoOn;
  // Between each two messages, counted from the moment the first has left.
  std::chrono::milliseconds pause{0};
  // The window the progress dialog belongs to.
  QWidget* window = nullptr;
  // Set: the slots the upload overwrites are backed up first.
  std::optional<BackupFirst> backup{};
};

struct UploadRun {
  UploadOutcome outcome;
  // Once sending began: what went, for the status area.
  std::optional<UploadSummary> summary;
  // What became of the backup made first; empty without one.
  std::string backupNote{};
};

// Longer uploads show their progress from about this long on.
inline constexpr std::chrono::milliseconds kProgressAfter{500};

// Port check and reading every file come before anything is sent: a file
// that is missing or shorter than its length is named in a box and nothing
// is sent. With PortWarningPolicy::Stop the port check comes first; with
// GoOn the files are read first, so that one click never gives both the
// warning and the file's box. Then each file goes out as one SysEx message,
// the table select last, with the request's pause between them. The upload
// ends once they have all left the program, the output has given up on one
// and said so, or the user has cancelled it. One that takes longer than
// kProgressAfter shows a window-modal progress dialog with Cancel and keeps
// the window drawn while it waits out the pauses; Cancel stops between two
// messages, never inside one. With `backup` set, the slots the upload
// overwrites are backed up before anything is sent (upload_backup_step.h);
// an upload to the preview backs up nothing. `afterPortCheck`, when given, runs once the port check
// lets the upload go on (with Stop before any file is read: the designer shows its
// "<< UpLoading >>" caption there).
UploadRun RunUpload(MidiPort& port, const FolderFiles& folder, const UploadRequest& request,
                    Dialogs& dialogs, const QString& programTitle,
                    const std::function<void()>& afterPortCheck = {});

}  // namespace winparts
