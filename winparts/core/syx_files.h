// The .syx files a window program writes on "Generate Sysex" and reads back
// on "Upload Sysex": which files, how long each must be, and the texts that
// report failures.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "folder_files.h"
#include "named_file.h"
#include "sendwt/sysex_reader.h"

namespace winparts {

// The wavetable file both programs write, spelled as it is written. Uploads
// look every file up by its lower-case name (mw::UploadName), matching
// without regard to letter case.
inline constexpr char kTableFile[] = "WCOD.syx";

// A file to upload, the number of bytes read from its start, and the model
// and kind of message those bytes must be.
struct UploadFile {
  std::string name;
  std::size_t length;
  mw::Model model = mw::Model::Microwave;
  mw::MessageKind kind = mw::MessageKind::WaveDump;
};

// A wave dump or the wavetable control dump of `model`, written as
// `written`: read back by its lower-case name, with the model's length.
UploadFile WaveDumpUpload(std::string_view written, mw::Model model);
UploadFile TableDumpUpload(std::string_view written, mw::Model model);

// Reads the first `length` bytes of each file in order: one message per
// file. A file that is missing, unreadable or shorter than its length stops
// the reading; the error names it. Longer files give their first `length` bytes, as long as
// those are one whole message of the file's model and kind with a right
// checksum (see UploadProblem): a dump written for the other model stops the
// reading too instead of going out cut.
base::Result<std::vector<mw::Message>> ReadUploadFiles(const FolderFiles& folder,
                                                       std::span<const UploadFile> files);

// Writes each file in order, going on after a failure; returns the
// failures, in order.
std::vector<base::Error> WriteMessages(const FolderFiles& folder,
                                       std::span<const NamedFile> messages);

// A report of problems in two lengths: `summary` fits a small box (the count
// and the first problem), `details` lists every problem, one a line; it is
// empty when the summary already says everything.
struct ProblemReport {
  std::string summary;
  std::string details;
};

// The files that could not be written.
ProblemReport UnwrittenFilesReport(std::span<const base::Error> failures);

// The message shown when an upload stops at a file.
std::string UploadStoppedText(const base::Error& error);

}  // namespace winparts
