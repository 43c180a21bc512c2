#include "wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

namespace wavloader {

WaveArray WaveFromBytes(std::span<const std::uint8_t> bytes) {
  WaveArray wave{};
  for (int k = 0; k < kWaveLength; ++k) wave[k] = bytes[kFirstSampleOffset + k];
  return wave;
}

WaveRead ReadWaveFile(const std::filesystem::path& path) {
  auto failed = [&](const std::string& reason) {
    return WaveRead{{}, winparts::FileError{path.string(), reason}};
  };
  // Non-blocking open: a FIFO chosen with "All Files" must not hang the window.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return failed(std::string("cannot be opened: ") + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return failed("is not a regular file");
  }
  std::array<std::uint8_t, kWaveFileMinimum> bytes{};
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return failed(std::string("cannot be read: ") + std::strerror(error));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (done < bytes.size()) {
    return failed("holds only " + std::to_string(done) + " bytes; a wave needs " +
                  std::to_string(kWaveFileMinimum) + " (samples at offsets 45 to 108)");
  }
  return {WaveFromBytes(bytes), std::nullopt};
}

}  // namespace wavloader
