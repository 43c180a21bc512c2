/*
 * Asks the instrument for the slots an upload is about to overwrite and saves the answers to a
 * file before the upload may start. BackUpFirst settles on an input port, opens it, and hands a
 * WindowLink to mwsyx::BackUp, which sends and receives through it. The link handles window events
 * between its steps, so a press on Cancel ends the exchange. Every failure ends in one question to
 * the user, whose answer becomes goOn in the result.
 */
#include "upload_backup_step.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QStringList>
#include <algorithm>
#include <chrono>

#include "winparts/core/upload_backup.h"

namespace winparts {
namespace {

using Clock = std::chrono::steady_clock;

// Short enough that the progress dialog and its Cancel answer at once
// while an answer is awaited.
constexpr std::chrono::milliseconds kReceiveSlice{30};

// Requests go out through the window's output, answers come in through the
// program's input; the window stays drawn while answers are awaited.
class WindowLink final : public mwsyx::RequestLink {
 public:
  WindowLink(midiout::Output& output, midiout::Input& input, QProgressDialog& progress)
      : output_(output), input_(input), progress_(progress) {}

  bool Send(const mw::Message& request) override {
    // Handles a waiting click on Cancel first, so that no further request goes out after it.
    QCoreApplication::processEvents();
    if (progress_.wasCanceled()) return false;
    return output_.SendSysex(request);
  }

  std::optional<std::vector<std::uint8_t>> Receive(std::chrono::milliseconds limit) override {
    // The deadline is fixed once, so time spent on window events counts against the limit. With a
    // limit of 100 ms and no answer, the waits are at most 30 ms each, and the last is cut to what
    // is left.
    const auto deadline = Clock::now() + limit;
    for (;;) {
      QCoreApplication::processEvents();
      // The caller gets the same empty result as for a timeout; BackUpFirst tells the two apart by
      // asking the dialog afterwards.
      if (progress_.wasCanceled()) return std::nullopt;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return std::nullopt;
      if (auto got = input_.Receive(std::min(left, kReceiveSlice))) return got;
    }
  }

 private:
  midiout::Output& output_;
  midiout::Input& input_;
  QProgressDialog& progress_;
};

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

std::optional<midiout::PortId> BackupInput::PortFor(const std::string& output, Dialogs& dialogs,
                                                    const QString& programTitle) {
  const std::vector<midiout::PortId> ports = input_.Ports();
  // A match by name wins over an earlier choice of the user.
  if (auto match = MatchingInput(output, ports)) return match;
  if (auto before = chosen_.find(output); before != chosen_.end()) {
    for (const midiout::PortId& port : ports) {
      // The earlier choice counts only while a port of that name is still listed; otherwise the
      // user is asked again.
      if (port.id >= 0 && port.name == before->second) return port;
    }
  }
  std::vector<midiout::PortId> offered;
  QStringList items;
  for (const midiout::PortId& port : ports) {
    if (port.id < 0) continue;
    offered.push_back(port);
    items << Q(port.name);
  }
  if (offered.empty()) return std::nullopt;
  const std::optional<int> chosen = dialogs.AskChoice(
      {programTitle,
       QStringLiteral("MIDI input on which %1 answers, for the backup:").arg(Q(output)), items});
  // The answer is an index into offered, not into ports. If the ids listed are -1, 0 and 1, choice
  // 0 means the port with id 0.
  if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(offered.size())) return std::nullopt;
  const midiout::PortId port = offered[static_cast<std::size_t>(*chosen)];
  // Kept by name and looked up afresh in the port list each time, so the id may differ at the next
  // upload.
  chosen_[output] = port.name;
  return port;
}

BackupStep BackUpFirst(MidiPort& port, const FolderFiles& folder,
                       std::span<const mw::Message> upload, const BackupFirst& how, QWidget* window,
                       Dialogs& dialogs, const QString& programTitle) {
  const std::vector<mwsyx::Slot> overwritten = SlotsOverwritten(upload);
  // The default result lets the upload start, with no question and an empty note.
  if (overwritten.empty()) return {};
  const std::string portName = port.Title().toStdString();

  // Nothing is sent until the user has decided: one question whatever failed.
  const auto askToGoOn = [&](const std::string& problem, std::string note) -> BackupStep {
    const bool goOn =
        dialogs.AskYesNo({programTitle,
                          Q(problem) + QStringLiteral("\n\nGo on with the upload without a "
                                                      "complete backup?"),
                          BoxIcon::Exclamation});
    return {goOn, note.empty() ? "No backup" : std::move(note)};
  };

  if (how.input == nullptr) return askToGoOn("No backup: this program has no MIDI input.", "");
  const std::optional<midiout::PortId> source = how.input->PortFor(portName, dialogs, programTitle);
  if (!source) {
    return askToGoOn("No backup: no MIDI input was chosen on which " + portName + " answers.", "");
  }

  midiout::Input& input = how.input->input();
  std::vector<std::string> reports;
  // The handler refers to the local reports, so each way out after this point must remove it
  // first.
  input.SetErrorHandler(
      [&reports](const midiout::MidiReport& report) { reports.push_back(report.text); });
  const auto firstReport = [&reports] {
    return reports.empty() ? std::string() : " (" + reports.front() + ")";
  };
  // Opened before the first request goes out, so the input is already listening when an answer
  // comes.
  if (!input.OpenPort(*source)) {
    input.SetErrorHandler(nullptr);
    return askToGoOn(
        "No backup: the MIDI input " + source->name + " did not open" + firstReport() + ".", "");
  }

  const int count = static_cast<int>(overwritten.size());
  QProgressDialog progress(QString(), QStringLiteral("Cancel"), 0, count, window);
  progress.setObjectName(QStringLiteral("backupProgress"));
  progress.setWindowTitle(programTitle);
  progress.setWindowModality(Qt::WindowModal);
  // Otherwise the dialog would reset and hide itself on reaching its maximum, while this function
  // is still using it.
  progress.setAutoReset(false);
  progress.setAutoClose(false);
  // Every slot waits for an answer: long enough to show at once.
  progress.setMinimumDuration(0);
  progress.setLabelText(
      QStringLiteral("Backing up the slots this upload overwrites from %1").arg(port.Title()));
  progress.setValue(0);

  int done = 0;
  WindowLink link(port.output(), input, progress);
  const mwsyx::Backup backup =
      mwsyx::BackUp(link, how.model, how.device, overwritten, [&](const std::string& line) {
        progress.setLabelText(QStringLiteral("Backing up %1").arg(Q(line)));
        progress.setValue(++done);
      });
  // Read before close(), because closing a QProgressDialog counts as cancelling it and would make
  // every backup look cancelled.
  const bool cancelled = progress.wasCanceled();
  progress.close();
  input.Close();
  input.SetErrorHandler(nullptr);

  std::string written;
  std::string problem;
  // Answers are saved even after a cancel or a failure, so a partial backup is kept.
  if (!backup.answers.empty()) {
    const std::string name = FreeBackupFileName(folder, std::chrono::system_clock::now());
    const std::vector<std::uint8_t> bytes = BackupBytes(backup);
    if (const base::Result<> saved = folder.Replace(name, bytes); saved) {
      written = name;
    } else {
      problem = "The backup could not be written: " + saved.error().text + ".";
    }
  }
  // A failed write is reported ahead of the other causes. Cancelling comes next, since it also
  // makes Send return false and could otherwise pass for a request that could not be sent.
  if (problem.empty()) {
    if (cancelled) {
      problem = "The backup was cancelled.";
    } else if (backup.link_failed) {
      problem = "The backup stopped: a request could not be sent to " + portName + ".";
    } else if (!backup.unanswered.empty()) {
      problem =
          "The backup is not complete: " + MissingSlotsText(how.model, backup, overwritten.size()) +
          firstReport() + ".";
    }
    if (!problem.empty() && !written.empty()) {
      problem += " What did answer is in " + written + ".";
    }
  }
  // The word follows the total, not the number answered: "1 of 1 slot", but "1 of 4 slots".
  const std::string answered = std::to_string(backup.answers.size()) + " of " +
                               std::to_string(overwritten.size()) +
                               (overwritten.size() == 1 ? " slot" : " slots");
  if (problem.empty()) return {true, "Backed up " + answered + " to " + written};
  // The note names the file with a partial backup, if one was written, whichever way the user
  // decides.
  return askToGoOn(problem,
                   written.empty() ? "No backup" : "Backed up " + answered + " to " + written);
}

}  // namespace winparts
