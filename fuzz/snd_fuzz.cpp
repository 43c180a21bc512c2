// Fuzzes the generator from the .snd reader through the analysis and the
// resynthesis to the written stream. The first byte picks the options, the
// rest is the sound file, read from memory through its /proc path.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "run.h"

namespace {

std::vector<std::string> OptionsFrom(std::uint8_t bits) {
  std::vector<std::string> args{"-o/dev/null", "-n" + std::to_string(1 + ((bits >> 6) & 1))};
  if (bits & 0x01) args.push_back("-a");
  if (bits & 0x02) args.push_back("-v2");
  if (bits & 0x04) args.push_back("-pc");
  args.push_back("-m" + std::to_string((bits >> 3) & 0x07));
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int fd = ::memfd_create("sound", MFD_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t done = 1;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  std::vector<std::string> args = OptionsFrom(data[0]);
  args.push_back("/proc/self/fd/" + std::to_string(fd));
  tavrine::Run(args);
  std::fflush(stdout);
  ::close(fd);
  return 0;
}
