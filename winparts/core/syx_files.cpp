#include "syx_files.h"

namespace winparts {
namespace {

std::string PathOf(const FolderFiles& folder, const UploadFile& file) {
  return (folder.folder() / folder.Matches(file.name).front()).string();
}

}  // namespace

std::vector<UploadFile> LoaderUploadFiles(mw::Model model) {
  const mw::ModelLayout& layout = mw::LayoutOf(model);
  return {{"wavd1.syx", layout.wave_dump_length, model},
          {"wavd2.syx", layout.wave_dump_length, model},
          {"wcod.syx", layout.table_dump_length, model}};
}

std::vector<UploadFile> DesignerUploadFiles(mw::Model model, int waves) {
  const mw::ModelLayout& layout = mw::LayoutOf(model);
  std::vector<UploadFile> files;
  for (int w = 1; w <= waves; ++w) {
    files.push_back({"wavd" + std::to_string(w) + ".syx", layout.wave_dump_length, model});
  }
  files.push_back({"wcod.syx", layout.table_dump_length, model});
  return files;
}

UploadRead ReadUploadFiles(const FolderFiles& folder, std::span<const UploadFile> files) {
  UploadRead result;
  for (const UploadFile& file : files) {
    ReadResult read = folder.ReadStart(file.name, file.length);
    if (read.error) {
      result.error = std::move(read.error);
      return result;
    }
    if (read.bytes.size() < file.length) {
      result.error = FileError{PathOf(folder, file), "holds " + std::to_string(read.bytes.size()) +
                                                         " bytes, but this model's message needs " +
                                                         std::to_string(file.length)};
      return result;
    }
    if (auto problem = mw::WholeMessageProblem(read.bytes, file.model)) {
      result.error = FileError{PathOf(folder, file), std::move(*problem)};
      return result;
    }
    result.messages.push_back(std::move(read.bytes));
  }
  return result;
}

std::vector<FileError> WriteMessages(const FolderFiles& folder,
                                     std::span<const NamedMessage> messages) {
  std::vector<FileError> failures;
  for (const NamedMessage& message : messages) {
    if (auto error = folder.Replace(message.name, message.bytes)) {
      failures.push_back(std::move(*error));
    }
  }
  return failures;
}

ProblemReport UnwrittenFilesReport(std::span<const FileError> failures) {
  if (failures.empty()) return {};
  if (failures.size() == 1) {
    return {"This file could not be written; it keeps its old content or stays absent:\n" +
                failures.front().Text(),
            {}};
  }
  ProblemReport report;
  report.summary = std::to_string(failures.size()) +
                   " files could not be written; they keep their old content or stay absent.\n"
                   "The first: " +
                   failures.front().Text();
  for (const FileError& failure : failures) {
    if (!report.details.empty()) report.details += '\n';
    report.details += failure.Text();
  }
  return report;
}

std::string UploadStoppedText(const FileError& error) {
  return "Upload stopped, nothing was sent:\n" + error.Text() +
         "\nRun \"Generate Sysex\" for the current model first.";
}

}  // namespace winparts
