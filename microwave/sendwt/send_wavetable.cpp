#include "send_wavetable.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "control_table.h"

namespace mw {
namespace {

constexpr mode_t kOutputMode = 0644;

std::string Reason(int err) {
  return std::strerror(err);
}

}  // namespace

Message BuildWavetableStream(int dev, int firstwave, int wt_number, WaveBlock w) {
  Message stream =
      BuildWavetableDump(Model::Microwave, dev, wt_number, ConsecutiveWavesTable(firstwave));
  stream.reserve(kStreamLength);
  for (std::size_t wave = 0; wave < kStreamWaves; ++wave) {
    Wave samples;
    std::copy_n(w.begin() + static_cast<std::ptrdiff_t>(wave * kWaveSamples), kWaveSamples,
                samples.begin());
    const Message dump =
        BuildWaveDump(Model::Microwave, dev, firstwave + static_cast<int>(wave), samples);
    stream.insert(stream.end(), dump.begin(), dump.end());
  }
  return stream;
}

SendResult SendWavetable(const std::string& ofile, int dev, int firstwave, int wt_number,
                         WaveBlock w) {
  const Message stream = BuildWavetableStream(dev, firstwave, wt_number, w);

  const int fd = ::open(ofile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kOutputMode);
  if (fd < 0) return {false, "cannot open '" + ofile + "' for writing: " + Reason(errno)};

  std::size_t done = 0;
  while (done < stream.size()) {
    const ssize_t n = ::write(fd, stream.data() + done, stream.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return {false, "cannot write to '" + ofile + "': " + Reason(err)};
    }
    if (n == 0) {
      ::close(fd);
      return {false, "cannot write to '" + ofile + "': the destination accepted no more data"};
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {
    return {false, "cannot finish writing '" + ofile + "': " + Reason(errno)};
  }
  return {};
}

}  // namespace mw
