// A whole generator run, as a user starts it, on a 10-minute 44.1 kHz
// 16-bit mono sound (about 53 MB).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kSeconds = 600;

void PutBig32(std::string& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// A tone whose overtones grow over the ten minutes, with a little noise.
fs::path MakeSound(const fs::path& dir) {
  const fs::path path = dir / "ten_minutes.snd";
  const std::size_t samples = static_cast<std::size_t>(kRate) * kSeconds;
  std::string file = ".snd";
  PutBig32(file, 28);
  PutBig32(file, static_cast<std::uint32_t>(samples * 2));
  PutBig32(file, 3);
  PutBig32(file, kRate);
  PutBig32(file, 1);
  PutBig32(file, 0);
  file.reserve(file.size() + samples * 2);
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < samples; ++i) {
    const double p = static_cast<double>(i) / samples;
    const double phase = 2.0 * M_PI * 220.0 * i / kRate;
    double v = 0.0;
    for (int n = 1; n <= 12; ++n) v += std::sin(n * phase) * std::pow(0.3 + 0.6 * p, n - 1) / n;
    noise = noise * 1664525u + 1013904223u;
    const double s = 9000.0 * v + static_cast<double>(noise >> 24) - 128.0;
    const auto q = static_cast<std::int16_t>(std::lround(s));
    file.push_back(static_cast<char>((static_cast<std::uint16_t>(q) >> 8) & 0xFF));
    file.push_back(static_cast<char>(static_cast<std::uint16_t>(q) & 0xFF));
  }
  std::ofstream(path, std::ios::binary) << file;
  return path;
}

const fs::path& Dir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("tavrine_bench_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

const fs::path& Sound() {
  static const fs::path sound = MakeSound(Dir());
  return sound;
}

int RunTavrine(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(TAVRINE_PATH)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, Dir().c_str());
  pid_t pid = -1;
  int status = -1;
  if (posix_spawn(&pid, TAVRINE_PATH, &actions, nullptr, argv.data(), environ) == 0) {
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
  return status;
}

void WholeRun(benchmark::State& state, std::vector<std::string> options) {
  options.push_back(Sound().string());
  for (auto _ : state) {
    if (RunTavrine(options) != 0) state.SkipWithError("tavrine failed");
  }
}
BENCHMARK_CAPTURE(WholeRun, first_window_per_wave, std::vector<std::string>{})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(WholeRun, averaged, std::vector<std::string>{"-a"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Sound();  // made once, before any timing
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(Dir());
  return 0;
}
