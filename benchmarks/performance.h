// The benchmarks that make up the performance table, by name.
#pragma once

#include <string>

namespace perf {

// The several-window transform on one kernel.
inline std::string CorvexLanes(const std::string& kernel) {
  return "fft/corvex_several_windows/" + kernel;
}
inline constexpr const char* kCorvexSingle = "fft/corvex_one_window_at_a_time";
inline constexpr const char* kFftwSingle = "fft/fftw_r2c_one_window";
inline constexpr const char* kFftwBatched = "fft/fftw_r2c_batched";
inline constexpr int kFftWindows = 256;  // windows per iteration of each FFT benchmark

// Makes the sounds of the run benchmarks before any timing, and removes them.
void PrepareSounds();
void RemoveSounds();

// Whole runs; each takes the sound's length in minutes as its argument.
inline constexpr const char* kCat = "run/cat";
// The yardstick program: the file read, FFTW's r2c of every window, magnitudes summed.
inline constexpr const char* kFftwWindows = "run/fftw_windows";
inline constexpr const char* kTavrine = "run/tavrine";
inline constexpr const char* kTavrineAveraged = "run/tavrine_a";
// tavrine -a with CORVEX_KERNEL set; on 10 minutes only.
inline std::string TavrineAveragedOn(const std::string& kernel) {
  return std::string(kTavrineAveraged) + "_" + kernel;
}

// The designer: a whole design synthesised at once, the same one wave at a
// time, and one mouse move of a drag stroke with the overview painted.
inline constexpr const char* kSynthesiseTable = "design/synthesise_table";
inline constexpr const char* kSynthesiseWaveByWave = "design/synthesise_wave_by_wave";
inline constexpr const char* kDragMove = "design/drag_move_with_overview";

// 1024-sample windows in a sound of `minutes` at 44.1 kHz.
inline constexpr double Windows(int minutes) {
  return static_cast<double>(44100LL * 60 * minutes / 1024);
}

}  // namespace perf
