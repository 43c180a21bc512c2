/*
 * Owns a POSIX descriptor and moves bytes through one until the job is complete. Open hands its
 * result to a FileDescriptor, while the read and write loops borrow a plain int and leave closing
 * to its owner. A negative number means nothing is held, and ownership leaves an object through
 * Release.
 */
#include "file_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace base {

Error SystemError(int err, const std::string& what) {
  std::string reason = std::strerror(err);
  return {Code::kSystem, what.empty() ? reason : what + ": " + reason, err};
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  // Without this test a self-move would close the descriptor and then keep its number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int FileDescriptor::Release() {
  return std::exchange(fd_, -1);
}

Result<> FileDescriptor::Close() {
  // Not repeated on EINTR: on Linux the descriptor is gone either way.
  if (::close(Release()) != 0) return SystemError(errno);
  return {};
}

Result<FileDescriptor> Open(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // The access mode is a masked value, not a single bit, so O_RDWR counts as writing too.
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    return SystemError(errno, "cannot open '" + path + "'" + (writing ? " for writing" : ""));
  }
  return FileDescriptor(fd);
}

Result<std::size_t> ReadFully(int fd, std::span<std::uint8_t> buffer) {
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return SystemError(errno);
    }
    // The end of input is a success with a short count: a 10-byte buffer and reads of 4, 3 and 0
    // bytes give 7.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

Result<std::size_t> ReadFullyAt(int fd, std::span<std::uint8_t> buffer, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < buffer.size()) {
    // After 40 of 64 bytes from offset 100, the next call asks for 24 bytes at 140.
    const ssize_t n =
        ::pread(fd, buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return SystemError(errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

Result<> WriteFully(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return SystemError(errno);
    }
    if (n == 0) return Error{Code::kSystem, "the destination accepted no more data", 0};
    done += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace base
