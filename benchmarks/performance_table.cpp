// One command for the whole performance picture: runs every benchmark side
// by side, then prints each ratio the generator is held to, with the load
// of the machine at the start and the end (other builds disturb the figures).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Corvex/fft.h"
#include "performance.h"

namespace {

// The numbers kept from one benchmark; those it did not report stay 0.
struct Figure {
  double cpu_seconds = 0;   // per iteration
  double real_seconds = 0;  // per iteration; the child's CPU time for whole runs
  double peak_mb = 0;
};

// Keeps every result for the table and shows the usual console output.
class Collector : public benchmark::ConsoleReporter {
 public:
  // The library calls this as results come in. The figures are copied first, then the runs are
  // passed on to the base class for printing.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // A failed run leaves no entry, and zero iterations would mean a division by zero below.
      if (r.error_occurred || r.iterations == 0) continue;
      Figure& f = figures[r.benchmark_name()];
      // The library's times are totals over all iterations: 0.5 s over 1000 iterations is stored
      // as 0.0005 s.
      const auto n = static_cast<double>(r.iterations);
      f.cpu_seconds = r.cpu_accumulated_time / n;
      f.real_seconds = r.real_accumulated_time / n;
      if (auto c = r.counters.find("peak_MB"); c != r.counters.end()) f.peak_mb = c->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, Figure> figures;
};

std::string Load() {
  double avg[3] = {0, 0, 0};
  // The call returns how many averages it filled in, or -1, so anything but 3 means the set is
  // incomplete.
  if (::getloadavg(avg, 3) != 3) return "unknown";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", avg[0], avg[1], avg[2]);
  return text;
}

// Prints one line of the table. Both figures must be in the same two-character unit, and the ratio
// is measured over yardstick, or 0.00 when the yardstick has no figure. The goal is only printed,
// not compared.
void Row(const char* what, double measured, const char* unit, const std::string& against,
         double yardstick, const char* goal) {
  std::printf("| %-44s | %9.3f %s | %-40s | %9.3f %s | %6.2f | %-6s |\n", what, measured, unit,
              against.c_str(), yardstick, unit, yardstick > 0 ? measured / yardstick : 0.0, goal);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  perf::PrepareSounds();
  const std::string load_before = Load();
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  const std::string load_after = Load();
  perf::RemoveSounds();

  // Lookups with [] add an all-zero Figure for a name that has no result, so a run limited to some
  // benchmarks still prints the whole table, with zeros in the gaps.
  auto& f = collector.figures;
  auto per_window_us = [&](const std::string& name) {
    // One iteration covers 256 windows, so 2.56 ms of CPU time becomes 10 us per window.
    return f[name].cpu_seconds * 1e6 / perf::kFftWindows;
  };
  auto run = [&](const char* name, int minutes) -> Figure& {
    // Rebuilds the full name under which the library reports a run, such as
    // run/cat/10/iterations:5/manual_time. If the iteration counts at registration change, these
    // must follow, or the rows show zeros.
    return f[std::string(name) + "/" + std::to_string(minutes) +
             "/iterations:" + (minutes == 10 ? "5" : "2") + "/manual_time"];
  };

  std::printf("\nPerformance table (CPU time; load average %s at the start, %s at the end)\n\n",
              load_before.c_str(), load_after.c_str());
  // The 12-character columns hold a 9-character number, a space and the unit; the rule below is
  // two dashes wider per column for the spaces beside the bars.
  std::printf("| %-44s | %12s | %-40s | %12s | %6s | %-6s |\n", "What", "Measured", "Against",
              "Yardstick", "Ratio", "Goal");
  std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(14, '-').c_str(),
              std::string(42, '-').c_str(), std::string(14, '-').c_str(),
              std::string(8, '-').c_str(), std::string(8, '-').c_str());
  const std::vector<std::string> kernels = corvex::Corvex::Kernels();
  const base::Result<std::string> default_kernel = corvex::Corvex().Kernel();
  for (const std::string& kernel : kernels) {
    const double lanes = per_window_us(perf::CorvexLanes(kernel));
    // The success test comes first because reading the value of a failed Result aborts; on failure
    // no kernel is marked as the default.
    const bool is_default = default_kernel && *default_kernel == kernel;
    const std::string what =
        "Corvex, 1024 points, " + kernel + " kernel" + (is_default ? " (default)" : "");
    // Being the default takes precedence, so a generic kernel that is also the default is held to
    // 1, not 2.
    const char* goal = is_default ? "<= 1" : kernel == "generic" ? "<= 2" : "";
    Row(what.c_str(), lanes, "us", "FFTW r2c, one window per call",
        per_window_us(perf::kFftwSingle), goal);
    Row(what.c_str(), lanes, "us", "FFTW r2c, batched plan", per_window_us(perf::kFftwBatched),
        goal);
  }
  const double fftw_window_s = per_window_us(perf::kFftwBatched) * 1e-6;
  for (int minutes : {10, 120}) {
    const std::string m = std::to_string(minutes) + " min";
    const double cat = run(perf::kCat, minutes).real_seconds;
    // The time to read the file plus FFTW's batched time for its windows. Ten minutes make 25839
    // whole windows, so at 10 us each about 0.26 s is added to cat.
    const double bound = cat + perf::Windows(minutes) * fftw_window_s;
    Row(("tavrine, " + m).c_str(), run(perf::kTavrine, minutes).real_seconds, "s ",
        "cat of the file", cat, minutes == 10 ? "<= 2" : "");
    Row(("tavrine -a, " + m).c_str(), run(perf::kTavrineAveraged, minutes).real_seconds, "s ",
        "cat of the file", cat, "");
    Row(("tavrine -a, " + m).c_str(), run(perf::kTavrineAveraged, minutes).real_seconds, "s ",
        "cat + FFTW batched of every window", bound, "");
    Row(("tavrine -a, " + m).c_str(), run(perf::kTavrineAveraged, minutes).real_seconds, "s ",
        "FFTW program: read, r2c, magnitudes", run(perf::kFftwWindows, minutes).real_seconds,
        "<= 1.5");
  }
  for (const std::string& kernel : kernels) {
    // The key is spelled out as the run lambda would build it for 10 minutes, the one length these
    // kernel runs use.
    const Figure& on = f[perf::TavrineAveragedOn(kernel) + "/10/iterations:5/manual_time"];
    Row(("tavrine -a, 10 min, CORVEX_KERNEL=" + kernel).c_str(), on.real_seconds, "s ",
        "FFTW program: read, r2c, magnitudes", run(perf::kFftwWindows, 10).real_seconds, "");
  }
  for (int minutes : {10, 120}) {
    const std::string m = std::to_string(minutes) + " min";
    const double cat_mb = run(perf::kCat, minutes).peak_mb;
    // The goal here limits the measured megabytes themselves, while the ratio column still
    // compares with cat.
    Row(("peak memory, tavrine, " + m).c_str(), run(perf::kTavrine, minutes).peak_mb, "MB",
        "peak memory of cat", cat_mb, minutes == 120 ? "< 32MB" : "");
    Row(("peak memory, tavrine -a, " + m).c_str(), run(perf::kTavrineAveraged, minutes).peak_mb,
        "MB", "peak memory of cat", cat_mb, minutes == 120 ? "< 32MB" : "");
  }
  const double table_ms = f[perf::kSynthesiseTable].cpu_seconds * 1e3;
  Row("Ostrane, synthesis of all 61 waves", table_ms, "ms",
      "61 x SynthesiseWave, one wave at a time", f[perf::kSynthesiseWaveByWave].cpu_seconds * 1e3,
      "");
  // With a yardstick of 1 ms the ratio equals the measured milliseconds.
  Row("Ostrane, synthesis of all 61 waves", table_ms, "ms", "1 ms", 1.0, "<= 1");
  Row("Ostrane, drag stroke: one move, overview drawn", f[perf::kDragMove].cpu_seconds * 1e3, "ms",
      "16 ms", 16.0, "<= 1");
  benchmark::Shutdown();
  return 0;
}
