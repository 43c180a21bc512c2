#include "replaced_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace base {
namespace {

constexpr int kMaxLinkHops = 40;           // as the kernel allows
constexpr std::size_t kMaxNameStem = 200;  // leaves room for the temporary suffix
constexpr int kTempAttempts = 100;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links, so that a link's target is replaced and the link
// itself stays. Stops at the first path that is not a link (or is missing).
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof buf) return path;
    const std::string target(buf, static_cast<std::size_t>(n));
    path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
  }
  return path;
}

}  // namespace

ReplacedFile::ReplacedFile(ReplacedFile&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      direct_flags_(other.direct_flags_),
      fd_(std::move(other.fd_)),
      done_(std::exchange(other.done_, true)),
      finished_(other.finished_) {}

ReplacedFile::~ReplacedFile() {
  Discard();
}

void ReplacedFile::Discard() {
  if (done_) return;
  done_ = true;
  fd_ = FileDescriptor();
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

// "cannot <what> '<path>': <reason>"; the temporary file goes.
Result<> ReplacedFile::Fail(const Error& error, const std::string& what) {
  Discard();
  return error.Within(what + " '" + path_ + "'");
}

Result<ReplacedFile> ReplacedFile::Prepare(const std::string& path, mode_t mode) {
  ReplacedFile file;
  file.path_ = path;
  file.target_ = FollowLinks(path);
  const std::string open_error = "cannot open '" + path + "' for writing";

  struct stat st {};
  const bool exists = ::stat(file.target_.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return SystemError(errno, open_error);
  if (exists && S_ISDIR(st.st_mode)) return SystemError(EISDIR, open_error);
  if (exists && !S_ISREG(st.st_mode)) {
    // A device node or FIFO: opening it may already start a transfer (or
    // wait for a reader), so only the permission is checked now.
    if (::faccessat(AT_FDCWD, file.target_.c_str(), W_OK, AT_EACCESS) != 0) {
      return SystemError(errno, open_error);
    }
    file.direct_flags_ = O_WRONLY | O_NOCTTY;
    return file;
  }

  std::string stem = NameOf(file.target_).substr(0, kMaxNameStem);
  const std::string folder = FolderOf(file.target_);
  int err = 0;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    // Built by appending: GCC 12 warns falsely about "." + std::string.
    std::string hidden(1, '.');
    hidden.append(stem).append(".").append(std::to_string(::getpid()));
    hidden.append("-").append(std::to_string(attempt)).append(".part");
    const std::string temp = folder + "/" + hidden;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      file.fd_ = FileDescriptor(fd);
      file.temp_ = temp;
      break;
    }
    err = errno;
    if (err != EEXIST && err != EINTR) break;
  }
  if (file.temp_.empty()) {
    // A writable file in a folder that takes no new files can still be
    // written in place, as it always could; only then is it not atomic.
    if (exists && (err == EACCES || err == EPERM) &&
        ::faccessat(AT_FDCWD, file.target_.c_str(), W_OK, AT_EACCESS) == 0) {
      file.direct_flags_ = O_WRONLY | O_TRUNC | O_NOCTTY;
      return file;
    }
    return SystemError(err, open_error);
  }
  if (exists && ::fchmod(file.fd_.get(), st.st_mode & 07777) != 0) {
    const int chmod_err = errno;
    file.Discard();
    return SystemError(chmod_err, open_error);
  }
  return file;
}

Result<> ReplacedFile::Write(std::span<const std::uint8_t> bytes) {
  if (done_ || finished_) return Error{Code::kSystem, "'" + path_ + "' is already closed", EBADF};
  if (!fd_.valid()) {
    int fd;
    do {
      fd = ::open(target_.c_str(), direct_flags_ | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      const int err = errno;
      Discard();
      return SystemError(err, "cannot open '" + path_ + "' for writing");
    }
    fd_ = FileDescriptor(fd);
  }
  if (Result<> written = WriteFully(fd_.get(), bytes); !written) {
    return Fail(written.error(), "cannot write to");
  }
  return {};
}

Result<> ReplacedFile::Finish() {
  if (done_ || finished_) return Error{Code::kSystem, "'" + path_ + "' is already closed", EBADF};
  if (!fd_.valid()) {  // direct, nothing written yet: an empty content still truncates
    if (Result<> opened = Write({}); !opened) return opened;
  }
  if (!temp_.empty() && ::fsync(fd_.get()) != 0) {
    return Fail(SystemError(errno), "cannot finish writing");
  }
  if (Result<> closed = fd_.Close(); !closed) return Fail(closed.error(), "cannot finish writing");
  finished_ = true;
  return {};
}

Result<> ReplacedFile::Commit() {
  if (done_) return Error{Code::kSystem, "'" + path_ + "' is already closed", EBADF};
  if (!finished_) {
    if (Result<> finished = Finish(); !finished) return finished;
  }
  if (!temp_.empty() && ::rename(temp_.c_str(), target_.c_str()) != 0) {
    return Fail(SystemError(errno), "cannot replace");
  }
  done_ = true;
  return {};
}

Result<> ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes, mode_t mode) {
  Result<ReplacedFile> file = ReplacedFile::Prepare(path, mode);
  if (!file) return std::move(file).error();
  if (Result<> written = file->Write(bytes); !written) return written;
  return file->Commit();
}

}  // namespace base
