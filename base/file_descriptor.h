// An open file descriptor that closes itself, and reads and writes that
// finish the whole job: interrupted calls are repeated and partial transfers
// continued.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "result.h"

namespace base {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Release();

  // Closes now and says whether that worked: a failed close can mean that
  // written data did not reach the file.
  Result<> Close();

 private:
  int fd_ = -1;
};

// open(2) with O_CLOEXEC added. The error names the path: "cannot open
// 'path': reason", with " for writing" when the flags ask to write.
Result<FileDescriptor> Open(const std::string& path, int flags, mode_t mode = 0);

// Reads until `buffer` is full or the input ends; the count read.
Result<std::size_t> ReadFully(int fd, std::span<std::uint8_t> buffer);

// ReadFully from byte `offset` of a file, without moving its position.
Result<std::size_t> ReadFullyAt(int fd, std::span<std::uint8_t> buffer, std::uint64_t offset);

// Writes all of `bytes`. A destination that takes nothing (a write of 0
// bytes) is an error rather than an endless loop.
Result<> WriteFully(int fd, std::span<const std::uint8_t> bytes);

}  // namespace base
