/*
 * Reads a fixed stretch of bytes from the start of a file and takes them as one wave. ReadWaveFile
 * opens the file, checks its type and length, and hands a full buffer to WaveFromBytes; each
 * failure returns an error that begins with the path.
 */
#include "wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cstring>
#include <string>

#include "base/file_descriptor.h"

namespace wavloader {

// The span is indexed without a bounds check, so the caller must supply the minimum length; the
// last index read is 45 + 63 = 108.
WaveArray WaveFromBytes(std::span<const std::uint8_t> bytes) {
  WaveArray wave{};
  for (int k = 0; k < kWaveLength; ++k) wave[k] = bytes[kFirstSampleOffset + k];
  return wave;
}

base::Result<WaveArray> ReadWaveFile(const std::filesystem::path& path) {
  auto failed = [&](base::Code code, const std::string& reason, int systemError = 0) {
    return base::Error{code, path.string() + ": " + reason, systemError};
  };
  auto systemFailed = [&](const char* what, int systemError) {
    return failed(base::Code::kSystem, std::string(what) + std::strerror(systemError), systemError);
  };
  // Non-blocking open: a FIFO chosen with "All Files" must not hang the window.
  auto fd = base::Open(path.string(), O_RDONLY | O_NONBLOCK);
  if (!fd) return systemFailed("cannot be opened: ", fd.error().system_error);
  struct stat info {};
  // Checking the open descriptor and not the path means the test applies to the very file that is
  // read below. A FIFO is turned away here, before any read.
  if (::fstat(fd->get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return failed(base::Code::kBadInput, "is not a regular file");
  }
  std::array<std::uint8_t, kWaveFileMinimum> bytes{};
  const auto done = base::ReadFully(fd->get(), bytes);
  if (!done) return systemFailed("cannot be read: ", done.error().system_error);
  // A file of 100 bytes fails with that count in the text; exactly 109 is enough, and anything
  // beyond is not read.
  if (*done < bytes.size()) {
    return failed(base::Code::kBadInput,
                  "holds only " + std::to_string(*done) + " bytes; a wave needs " +
                      std::to_string(kWaveFileMinimum) + " (samples at offsets 45 to 108)");
  }
  return WaveFromBytes(bytes);
}

}  // namespace wavloader
