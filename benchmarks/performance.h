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
inline constexpr const char* kTavrine = "run/tavrine";
inline constexpr const char* kTavrineAveraged = "run/tavrine_a";

// 1024-sample windows in a sound of `minutes` at 44.1 kHz.
inline constexpr double Windows(int minutes) {
  return static_cast<double>(44100LL * 60 * minutes / 1024);
}

}  // namespace perf
