#include "folder_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace winparts {
namespace {

namespace fs = std::filesystem;

char FoldCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string SystemReason(int error) {
  return std::strerror(error);
}

// Keeps a file descriptor closed on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, reporting the result: a failed close can lose written data.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldCase(x) == FoldCase(y);
         });
}

FolderFiles::FolderFiles(fs::path folder) : folder_(std::move(folder)) {}

std::string FolderFiles::PathText(std::string_view name) const {
  return (folder_ / std::string(name)).string();
}

std::optional<FileError> FolderFiles::CheckName(std::string_view name) const {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    return FileError{std::string(name), "is not a plain file name"};
  }
  return std::nullopt;
}

std::vector<std::string> FolderFiles::Matches(std::string_view name) const {
  std::vector<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (SameNameIgnoringCase(entry, name)) found.push_back(std::move(entry));
  }
  std::sort(found.begin(), found.end(), [name](const std::string& a, const std::string& b) {
    if ((a == name) != (b == name)) return a == name;
    return a < b;
  });
  return found;
}

ReadResult FolderFiles::ReadStart(std::string_view name, std::size_t count) const {
  if (auto bad = CheckName(name)) return {{}, bad};
  const std::vector<std::string> matches = Matches(name);
  if (matches.empty()) {
    return {{},
            FileError{PathText(name), "no such file (names are matched without regard to case)"}};
  }
  const std::string path = PathText(matches.front());
  // Non-blocking open: a FIFO under this name must not hang the window.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return {{}, FileError{path, "cannot be opened: " + SystemReason(errno)}};
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    return {{}, FileError{path, "cannot be read: " + SystemReason(errno)}};
  }
  if (!S_ISREG(info.st_mode)) return {{}, FileError{path, "is not a regular file"}};

  ReadResult result;
  result.bytes.resize(count);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd.get(), result.bytes.data() + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {{}, FileError{path, "cannot be read: " + SystemReason(errno)}};
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  result.bytes.resize(done);
  return result;
}

std::optional<FileError> FolderFiles::Replace(std::string_view name,
                                              std::span<const std::uint8_t> bytes) const {
  if (auto bad = CheckName(name)) return bad;
  const std::string target = PathText(name);

  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // Built by appending: GCC 12 warns falsely about "." + std::string.
    std::string hidden(1, '.');
    hidden.append(name).append(".").append(std::to_string(::getpid()));
    hidden.append("-").append(std::to_string(attempt)).append(".part");
    temp = PathText(hidden);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return FileError{target, "cannot be created: " + SystemReason(errno)};

  Descriptor out(fd);
  auto fail = [&](const std::string& what) {
    const std::string reason = what + SystemReason(errno);
    ::unlink(temp.c_str());
    return FileError{target, reason};
  };
  if (!WriteAll(out.get(), bytes)) return fail("cannot be written: ");
  if (out.Close() != 0) return fail("cannot be written: ");

  for (const std::string& other : Matches(name)) {
    if (other == name) continue;  // the rename below replaces it in one step
    if (::unlink(PathText(other).c_str()) != 0 && errno != ENOENT) {
      return fail("cannot replace " + PathText(other) + ": ");
    }
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail("cannot be replaced: ");
  return std::nullopt;
}

std::optional<FileError> FolderFiles::Remove(std::string_view name) const {
  if (auto bad = CheckName(name)) return bad;
  for (const std::string& match : Matches(name)) {
    const std::string path = PathText(match);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      return FileError{path, "cannot be deleted: " + SystemReason(errno)};
    }
  }
  return std::nullopt;
}

}  // namespace winparts
