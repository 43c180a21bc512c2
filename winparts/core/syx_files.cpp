#include "syx_files.h"

#include "upload_check.h"

namespace winparts {
namespace {

std::string PathOf(const FolderFiles& folder, const UploadFile& file) {
  return (folder.folder() / folder.Matches(file.name).front()).string();
}

UploadFile WaveFile(std::string_view written, const mw::ModelTraits& traits) {
  return {mw::UploadName(written), traits.wave_dump.length, traits.model,
          mw::MessageKind::WaveDump};
}

UploadFile TableFile(const mw::ModelTraits& traits) {
  return {mw::UploadName(mw::kTableFile), traits.table_dump.length, traits.model,
          mw::MessageKind::ControlDump};
}

}  // namespace

std::vector<UploadFile> LoaderUploadFiles(mw::Model model) {
  const mw::ModelTraits& traits = mw::TraitsOf(model);
  return {WaveFile(mw::kLoaderStartWaveFile, traits), WaveFile(mw::kLoaderEndWaveFile, traits),
          TableFile(traits)};
}

std::vector<UploadFile> DesignerUploadFiles(mw::Model model, int waves) {
  const mw::ModelTraits& traits = mw::TraitsOf(model);
  std::vector<UploadFile> files;
  for (int w = 1; w <= waves; ++w) {
    files.push_back(WaveFile(mw::DesignerWaveFile(w), traits));
  }
  files.push_back(TableFile(traits));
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
    if (auto problem = UploadProblem(read.bytes, file.model, file.kind)) {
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

std::string UnwrittenFilesText(std::span<const FileError> failures) {
  std::string text = failures.size() == 1 ? "This file could not be written; it keeps its old "
                                            "content or stays absent:"
                                          : "These files could not be written; they keep their "
                                            "old content or stay absent:";
  for (const FileError& failure : failures) {
    text += '\n';
    text += failure.Text();
  }
  return text;
}

std::string UploadStoppedText(const FileError& error) {
  return "Upload stopped, nothing was sent:\n" + error.Text() +
         "\nRun \"Generate Sysex\" for the current model first.";
}

}  // namespace winparts
