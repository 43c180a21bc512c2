/*
 * Describes the dump files of an upload, reads them back as messages, writes generated ones and
 * words the failures. The two directions treat a failure differently: ReadUploadFiles gives up at
 * the first bad file, so that no partial upload is returned, while WriteMessages tries each file
 * and collects the errors. UnwrittenFilesReport turns those errors into text, and
 * UploadStoppedText does so for a read error.
 */
#include "syx_files.h"

#include "file_error.h"
#include "upload_check.h"

namespace winparts {
namespace {

// Gives the file's path with the name as the folder spells it. front() needs at least one match,
// so this is called only after ReadStart has found the file.
std::string PathOf(const FolderFiles& folder, const UploadFile& file) {
  return (folder.folder() / folder.Matches(file.name).front()).string();
}

}  // namespace

UploadFile WaveDumpUpload(std::string_view written, mw::Model model) {
  return {mw::UploadName(written), mw::TraitsOf(model).wave_dump.length, model,
          mw::MessageKind::WaveDump};
}

UploadFile TableDumpUpload(std::string_view written, mw::Model model) {
  return {mw::UploadName(written), mw::TraitsOf(model).table_dump.length, model,
          mw::MessageKind::ControlDump};
}

base::Result<std::vector<mw::Message>> ReadUploadFiles(const FolderFiles& folder,
                                                       std::span<const UploadFile> files) {
  std::vector<mw::Message> messages;
  for (const UploadFile& file : files) {
    base::Result<std::vector<std::uint8_t>> read = folder.ReadStart(file.name, file.length);
    if (!read) return std::move(read).error();
    // A short file is caught before the message check, so that the user reads both byte counts.
    if (read->size() < file.length) {
      return FileProblem(PathOf(folder, file), "holds " + std::to_string(read->size()) +
                                                   " bytes, but this model's message needs " +
                                                   std::to_string(file.length));
    }
    // The bytes end at the model's length, so a longer message arrives here without its end and is
    // refused.
    if (base::Result<> sound = UploadProblem(*read, file.model, file.kind); !sound) {
      return FileProblem(PathOf(folder, file), sound.error().text);
    }
    messages.push_back(std::move(read).value());
  }
  return messages;
}

std::vector<base::Error> WriteMessages(const FolderFiles& folder,
                                       std::span<const NamedFile> messages) {
  std::vector<base::Error> failures;
  for (const NamedFile& message : messages) {
    if (base::Result<> written = folder.Replace(message.name, message.bytes); !written) {
      failures.push_back(std::move(written).error());
    }
  }
  return failures;
}

ProblemReport UnwrittenFilesReport(std::span<const base::Error> failures) {
  // No failure gives two empty strings. One failure fits in the summary whole, so its details stay
  // empty; from two on, the details list them all, the first included.
  if (failures.empty()) return {};
  if (failures.size() == 1) {
    return {"This file could not be written; it keeps its old content or stays absent:\n" +
                failures.front().text,
            {}};
  }
  ProblemReport report;
  report.summary = std::to_string(failures.size()) +
                   " files could not be written; they keep their old content or stay absent.\n"
                   "The first: " +
                   failures.front().text;
  for (const base::Error& failure : failures) {
    // The break goes before each entry but the first, so the text does not end in an empty line.
    if (!report.details.empty()) report.details += '\n';
    report.details += failure.text;
  }
  return report;
}

std::string UploadStoppedText(const base::Error& error) {
  return "Upload stopped, nothing was sent:\n" + error.text +
         "\nRun \"Generate Sysex\" for the current model first.";
}

}  // namespace winparts
