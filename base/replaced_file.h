// Writing a whole new content to a path so that a failed write leaves the
// old file whole: the content goes into a temporary file in the same folder,
// which is renamed into place once it is complete. A device node or a FIFO
// (a MIDI port, a pipe) cannot be replaced that way and is written directly.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

#include "file_descriptor.h"
#include "result.h"

namespace base {

class ReplacedFile {
 public:
  // Checks that `path` can take a new content and gets ready for it. A
  // regular file, or a path where nothing is yet, gets its temporary file
  // now: new files get `mode` under the umask, an existing file keeps its
  // permission bits, and a symbolic link is followed so that its target is
  // replaced. A device node or FIFO is only checked for write permission and
  // opened by the first Write. A folder is refused. Errors name `path`.
  static Result<ReplacedFile> Prepare(const std::string& path, mode_t mode = 0666);

  ReplacedFile(ReplacedFile&& other) noexcept;
  ReplacedFile& operator=(ReplacedFile&&) = delete;
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;
  // Removes the temporary file if Commit has not put it in place.
  ~ReplacedFile();

  // Appends to the new content; may be called several times.
  Result<> Write(std::span<const std::uint8_t> bytes);

  // The content is complete: it is flushed to the disk and closed, but not
  // yet in place. For a caller with work to do between the two steps.
  Result<> Finish();

  // The content is complete: it is flushed to the disk (Finish, unless that
  // has been called) and renamed over the destination (or, written
  // directly, the destination is closed).
  Result<> Commit();

  const std::string& path() const { return path_; }
  // True when the destination itself is written, without a temporary file.
  bool direct() const { return temp_.empty(); }

 private:
  ReplacedFile() = default;
  Result<> Fail(const Error& error, const std::string& what);
  void Discard();

  std::string path_;      // as given, for messages
  std::string target_;    // where the content ends up, links followed
  std::string temp_;      // empty when writing directly
  int direct_flags_ = 0;  // open flags of a direct write
  FileDescriptor fd_;
  bool done_ = false;
  bool finished_ = false;  // flushed and closed, awaiting the rename
};

// Prepare, Write and Commit in one.
Result<> ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                     mode_t mode = 0666);

}  // namespace base
