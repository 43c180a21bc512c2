/*
 * Reads, replaces and deletes files in one folder, treating names that differ only in ASCII case
 * as the same file. Each operation first checks that the name is a plain one, then uses Matches to
 * scan the folder for the spellings present. Reading takes the first match, while replacing and
 * deleting deal with them all. The object holds just the folder path, so every call sees the
 * folder as it is at that moment. Failures come back as results that name the file.
 */
#include "folder_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/ascii.h"
#include "base/file_descriptor.h"
#include "base/replaced_file.h"
#include "file_error.h"

namespace winparts {
namespace {

namespace fs = std::filesystem;

// "<what><the system's reason>", from the errno behind `error` when there is
// one, so the texts read as they always did.
base::Error Failed(const std::string& file, const std::string& what, const base::Error& error) {
  // Without an errno the error's own text is the reason, and the result carries no system error.
  if (error.system_error == 0) return FileProblem(file, what + error.text);
  return FileProblem(file, what + std::strerror(error.system_error), error.system_error);
}

base::Error FailedNow(const std::string& file, const std::string& what) {
  // Copied before the strings are built, since later library calls may overwrite errno.
  const int err = errno;
  return FileProblem(file, what + std::strerror(err), err);
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return base::EqualIgnoringAsciiCase(a, b);
}

FolderFiles::FolderFiles(fs::path folder) : folder_(std::move(folder)) {}

std::string FolderFiles::PathText(std::string_view name) const {
  return (folder_ / std::string(name)).string();
}

base::Result<> FolderFiles::CheckName(std::string_view name) const {
  // A slash could lead out of the folder, and an absolute name would replace the folder when the
  // path is joined. An embedded NUL would cut the path short once it reaches a system call as a C
  // string.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    return FileProblem(std::string(name), "is not a plain file name");
  }
  return {};
}

std::vector<std::string> FolderFiles::Matches(std::string_view name) const {
  std::vector<std::string> found;
  std::error_code ec;
  // The error_code overloads keep the scan from throwing on folder errors: a folder that can't be
  // opened gives an empty list, and an error midway ends the scan with the names found so far.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (SameNameIgnoringCase(entry, name)) found.push_back(std::move(entry));
  }
  // For "wavd1.syx" the order is "wavd1.syx", "WAVD1.syx", "Wavd1.syx": the exact name, then byte
  // order. ReadStart relies on this when it takes the front entry.
  std::sort(found.begin(), found.end(), [name](const std::string& a, const std::string& b) {
    if ((a == name) != (b == name)) return a == name;
    return a < b;
  });
  return found;
}

base::Result<std::vector<std::uint8_t>> FolderFiles::ReadStart(std::string_view name,
                                                               std::size_t count) const {
  // Despite its name, `bad` holds the outcome of the check and tests false when the name was
  // refused.
  if (base::Result<> bad = CheckName(name); !bad) return std::move(bad).error();
  const std::vector<std::string> matches = Matches(name);
  if (matches.empty()) {
    return FileProblem(PathText(name), "no such file (names are matched without regard to case)");
  }
  const std::string path = PathText(matches.front());
  // Non-blocking open: a FIFO under this name must not hang the window.
  base::Result<base::FileDescriptor> fd = base::Open(path, O_RDONLY | O_NONBLOCK);
  if (!fd) return Failed(path, "cannot be opened: ", fd.error());
  struct stat info {};
  // Checking the open descriptor rather than the path means the file examined is the very one read
  // below, even if the name is changed in between.
  if (::fstat(fd->get(), &info) != 0) return FailedNow(path, "cannot be read: ");
  if (!S_ISREG(info.st_mode)) return FileProblem(path, "is not a regular file");

  std::vector<std::uint8_t> bytes(count);
  const base::Result<std::size_t> read = base::ReadFully(fd->get(), bytes);
  if (!read) return Failed(path, "cannot be read: ", read.error());
  // Trims the buffer to what was read: a count of 100 on a 40-byte file returns 40 bytes.
  bytes.resize(*read);
  return bytes;
}

base::Result<> FolderFiles::Replace(std::string_view name,
                                    std::span<const std::uint8_t> bytes) const {
  if (base::Result<> bad = CheckName(name); !bad) return bad;
  const std::string target = PathText(name);
  // Only a regular file (or a link to one) is replaced here: anything else
  // under this name, such as a FIFO, is the user's and stays.
  struct stat info {};
  // stat follows links, so a link is judged by its target. When stat fails, as for a name not
  // there yet, the code goes on to create the file.
  if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) {
      return FileProblem(target, std::string("cannot be replaced: ") + std::strerror(EISDIR),
                         EISDIR);
    }
    return FileProblem(target, "is not a regular file");
  }

  base::Result<base::ReplacedFile> file = base::ReplacedFile::Prepare(target);
  if (!file) return Failed(target, "cannot be created: ", file.error());
  if (base::Result<> written = file->Write(bytes); !written) {
    return Failed(target, "cannot be written: ", written.error());
  }
  if (base::Result<> finished = file->Finish(); !finished) {
    return Failed(target, "cannot be written: ", finished.error());
  }
  // Other spellings are removed only after the new content has been written and finished, so a
  // failure in those steps returns before any old file is touched.
  for (const std::string& other : Matches(name)) {
    if (other == name) continue;  // the rename below replaces it in one step
    // ENOENT means the file vanished after the scan, which is the wanted result anyway.
    if (::unlink(PathText(other).c_str()) != 0 && errno != ENOENT) {
      return FailedNow(target, "cannot replace " + PathText(other) + ": ");
    }
  }
  if (base::Result<> committed = file->Commit(); !committed) {
    return Failed(target, "cannot be replaced: ", committed.error());
  }
  return {};
}

base::Result<> FolderFiles::Remove(std::string_view name) const {
  if (base::Result<> bad = CheckName(name); !bad) return bad;
  // Stops at the first file that can't be deleted; matches before it are already gone and later
  // ones stay.
  for (const std::string& match : Matches(name)) {
    const std::string path = PathText(match);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      return FailedNow(path, "cannot be deleted: ");
    }
  }
  return {};
}

}  // namespace winparts
