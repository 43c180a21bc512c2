// Whole runs as a user starts them, on 10 and 120 minutes of 44.1 kHz 16-bit
// mono sound (53 and 635 MB): `cat` of the file, and the generator with and
// without -a. Each iteration's time is the child's CPU time (user + system,
// at GNU time's 10 ms resolution), which other programs on the machine
// disturb less than the wall clock; the counter peak_MB is its largest
// resident size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Corvex/fft.h"
#include "performance.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;

void PutBig32(std::string& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xFF));
}

std::string Header(std::size_t samples) {
  std::string h = ".snd";
  for (std::uint32_t v : {28u, static_cast<std::uint32_t>(samples * 2), 3u,
                          static_cast<std::uint32_t>(kRate), 1u, 0u}) {
    PutBig32(h, v);
  }
  return h;
}

// A tone whose overtones grow over ten minutes, with a little noise.
std::string TenMinutesOfSamples() {
  const std::size_t samples = static_cast<std::size_t>(kRate) * 600;
  std::string data;
  data.reserve(samples * 2);
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < samples; ++i) {
    const double p = static_cast<double>(i) / samples;
    const double phase = 2.0 * M_PI * 220.0 * i / kRate;
    double v = 0.0;
    for (int n = 1; n <= 12; ++n) v += std::sin(n * phase) * std::pow(0.3 + 0.6 * p, n - 1) / n;
    noise = noise * 1664525u + 1013904223u;
    const double s = 9000.0 * v + static_cast<double>(noise >> 24) - 128.0;
    const auto q = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s)));
    data.push_back(static_cast<char>(q >> 8));
    data.push_back(static_cast<char>(q & 0xFF));
  }
  return data;
}

const fs::path& Dir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("tavrine_bench_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// The sound of `minutes` (a multiple of 10): the ten minutes repeated.
const fs::path& Sound(int minutes) {
  static std::map<int, fs::path> made;
  if (auto it = made.find(minutes); it != made.end()) return it->second;
  static const std::string ten = TenMinutesOfSamples();
  const fs::path path = Dir() / ("sound_" + std::to_string(minutes) + "min.snd");
  std::ofstream out(path, std::ios::binary);
  const int repeats = minutes / 10;
  out << Header(ten.size() / 2 * static_cast<std::size_t>(repeats));
  for (int r = 0; r < repeats; ++r) out << ten;
  return made[minutes] = path;
}

struct Usage {
  int status = -1;
  double cpu_seconds = 0;
  double peak_mb = 0;
};

// Through GNU time, for the peak: a child's peak resident size counts its
// parent's at the moment it was started, and this process is large; time is
// small.
// `kernel`, when not empty, goes to the child as CORVEX_KERNEL.
Usage RunChild(const std::string& program, const std::vector<std::string>& args,
               const std::string& kernel) {
  const std::string report = (Dir() / "usage").string();
  std::vector<std::string> command{"/usr/bin/time", "-f", "%M", "-o", report, program};
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, Dir().c_str());
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string(*e).rfind("CORVEX_KERNEL=", 0) != 0) env_text.emplace_back(*e);
  }
  if (!kernel.empty()) env_text.push_back("CORVEX_KERNEL=" + kernel);
  std::vector<char*> env;
  for (std::string& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  pid_t pid = -1;
  Usage u;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0) {
    // The CPU time of time itself and of what it waited for, to the us.
    int status = 0;
    rusage r{};
    if (::wait4(pid, &status, 0, &r) == pid && WIFEXITED(status)) u.status = WEXITSTATUS(status);
    u.cpu_seconds = static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
                    static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) * 1e-6;
    double peak_kb = 0;
    std::ifstream(report) >> peak_kb;
    u.peak_mb = peak_kb / 1024.0;
  }
  posix_spawn_file_actions_destroy(&actions);
  return u;
}

// The generator under test: TAVRINE_UNDER_TEST, when set, names another
// build (for example the one from before a change), else this build's.
const std::string& TavrinePath() {
  static const std::string path = [] {
    const char* other = std::getenv("TAVRINE_UNDER_TEST");
    return std::string(other != nullptr && *other != '\0' ? other : TAVRINE_PATH);
  }();
  return path;
}

void WholeRun(benchmark::State& state, const std::string& program, std::vector<std::string> options,
              const std::string& kernel = "") {
  const fs::path& sound = Sound(static_cast<int>(state.range(0)));
  options.push_back(sound.string());
  double peak = 0;
  for (auto _ : state) {
    const Usage u = RunChild(program, options, kernel);
    if (u.status != 0) state.SkipWithError((program + " failed").c_str());
    state.SetIterationTime(u.cpu_seconds);
    peak = std::max(peak, u.peak_mb);
  }
  state.counters["peak_MB"] = peak;
}

void Cat(benchmark::State& state) {
  WholeRun(state, "/bin/cat", {});
}
void FftwWindows(benchmark::State& state) {
  WholeRun(state, FFTW_WINDOWS_PATH, {});
}
void Tavrine(benchmark::State& state) {
  WholeRun(state, TavrinePath(), {});
}
void TavrineAveraged(benchmark::State& state) {
  WholeRun(state, TavrinePath(), {"-a"});
}
void TavrineAveragedOn(benchmark::State& state, const std::string& kernel) {
  WholeRun(state, TavrinePath(), {"-a"}, kernel);
}

void Register() {
  for (auto [name, run] :
       {std::pair{perf::kCat, &Cat}, std::pair{perf::kFftwWindows, &FftwWindows},
        std::pair{perf::kTavrine, &Tavrine}, std::pair{perf::kTavrineAveraged, &TavrineAveraged}}) {
    benchmark::RegisterBenchmark(name, run)->Arg(10)->Iterations(5)->UseManualTime()->Unit(
        benchmark::kMillisecond);
    benchmark::RegisterBenchmark(name, run)->Arg(120)->Iterations(2)->UseManualTime()->Unit(
        benchmark::kMillisecond);
  }
  // Every kernel on the 10 minutes: the generator as a user runs it.
  for (const std::string& kernel : corvex::Corvex::Kernels()) {
    benchmark::RegisterBenchmark(perf::TavrineAveragedOn(kernel).c_str(), TavrineAveragedOn, kernel)
        ->Arg(10)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
}

const bool kRegistered = (Register(), true);

}  // namespace

namespace perf {

// The sounds are made before any timing; removed at the end.
void PrepareSounds() {
  Sound(10);
  Sound(120);
}

void RemoveSounds() {
  fs::remove_all(Dir());
}

}  // namespace perf
