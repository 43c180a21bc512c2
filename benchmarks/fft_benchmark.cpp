// Corvex's 1024-point magnitude spectrum against FFTW's single-precision real
// transform plus the same magnitudes, per window: FFTW one window per plan
// call, and FFTW's batched plan over many windows.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Corvex/fft.h"
#include "performance.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kWindows = perf::kFftWindows;  // a few seconds of sound at 44.1 kHz

std::vector<std::int16_t> Sound() {
  // The fixed seed gives every benchmark here the same 262144 samples, so their times compare like
  // with like.
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> d(-20000, 20000);
  std::vector<std::int16_t> s(static_cast<std::size_t>(kWidth) * kWindows);
  for (auto& v : s) v = static_cast<std::int16_t>(d(rng));
  return s;
}

void Magnitudes(const fftwf_complex* out, std::uint16_t* bins) {
  // The transform yields 513 values, but the last one is left out so that the result has the 512
  // bins that Corvex's FFT is given room for.
  for (int k = 0; k < kWidth / 2; ++k) {
    // Dividing by the width keeps the result in 16 bits: samples of at most 20000 sum to at most
    // 1024 * 20000, which comes back to 20000.
    const float m = std::sqrt(out[k][0] * out[k][0] + out[k][1] * out[k][1]) / kWidth;
    bins[k] = static_cast<std::uint16_t>(m);
  }
}

// The spectra overwrite the first half of each window; transforming them
// again costs the same, so the input is not restored between iterations.
void CorvexSeveralWindows(benchmark::State& state, const std::string& kernel) {
  std::vector<std::int16_t> work = Sound();
  corvex::Corvex fft;
  if (base::Result<> used = fft.UseKernel(kernel); !used) {
    state.SkipWithError(used.error().text.c_str());
    return;
  }
  for (auto _ : state) {
    if (!fft.TimeToFrequencyFFTWindows(work.data(), kWindows, kWidth)) {
      state.SkipWithError("transform failed");
    }
    benchmark::DoNotOptimize(work.data());
  }
  // One item is one window, so the reported rate is windows per second in all the benchmarks here.
  state.SetItemsProcessed(state.iterations() * kWindows);
}

// One benchmark per kernel this processor can run.
const bool kRegistered = [] {
  // Runs during static initialisation, before main starts the benchmarks, because the list of
  // kernels is known only at run time. The name comes from perf::CorvexLanes, which the
  // performance table also uses to find the result.
  for (const std::string& kernel : corvex::Corvex::Kernels()) {
    benchmark::RegisterBenchmark(perf::CorvexLanes(kernel).c_str(), CorvexSeveralWindows, kernel)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

void CorvexOneWindowAtATime(benchmark::State& state) {
  // The spectra go to a separate array here, so the same sound serves each iteration.
  const std::vector<std::int16_t> sound = Sound();
  std::vector<std::uint16_t> bins(kWidth / 2);
  corvex::Corvex fft;
  for (auto _ : state) {
    for (int b = 0; b < kWindows; ++b) {
      (void)fft.FFT(sound.data() + b * kWidth, bins.data(), kWidth);
      benchmark::DoNotOptimize(bins.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kWindows);
}
BENCHMARK(CorvexOneWindowAtATime)->Name(perf::kCorvexSingle)->Unit(benchmark::kMicrosecond);

void FftwRealToComplex(benchmark::State& state) {
  const std::vector<std::int16_t> sound = Sound();
  float* in = fftwf_alloc_real(kWidth);
  fftwf_complex* out = fftwf_alloc_complex(kWidth / 2 + 1);
  // Planning with FFTW_MEASURE overwrites both arrays, so it comes before any samples are copied
  // in, and outside the loop so that it is not timed.
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(kWidth, in, out, FFTW_MEASURE);
  std::vector<std::uint16_t> bins(kWidth / 2);
  for (auto _ : state) {
    for (int b = 0; b < kWindows; ++b) {
      const std::int16_t* s = sound.data() + b * kWidth;
      // FFTW needs floats, so the conversion from 16-bit samples is part of the timed work, as
      // Corvex is handed the 16-bit samples directly.
      for (int n = 0; n < kWidth; ++n) in[n] = s[n];
      fftwf_execute(plan);
      Magnitudes(out, bins.data());
      benchmark::DoNotOptimize(bins.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kWindows);
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);
}
BENCHMARK(FftwRealToComplex)->Name(perf::kFftwSingle)->Unit(benchmark::kMicrosecond);

// One plan for all windows: FFTW's strongest form for this job.
void FftwBatched(benchmark::State& state) {
  const std::vector<std::int16_t> sound = Sound();
  constexpr int kOut = kWidth / 2 + 1;
  float* in = fftwf_alloc_real(static_cast<std::size_t>(kWidth) * kWindows);
  fftwf_complex* out = fftwf_alloc_complex(static_cast<std::size_t>(kOut) * kWindows);
  const int n[] = {kWidth};
  // Windows lie back to back: inputs start 1024 floats apart and outputs 513 complex values apart,
  // each with stride 1. A null embed argument means the arrays have no padding beyond the
  // transform's own size.
  fftwf_plan plan = fftwf_plan_many_dft_r2c(1, n, kWindows, in, nullptr, 1, kWidth, out, nullptr, 1,
                                            kOut, FFTW_MEASURE);
  std::vector<std::uint16_t> bins(static_cast<std::size_t>(kWidth / 2) * kWindows);
  for (auto _ : state) {
    for (std::size_t i = 0; i < sound.size(); ++i) in[i] = sound[i];
    fftwf_execute(plan);
    // The two steps differ because the last output value of each window is dropped: window 3 is
    // read from 1539 and its bins are written from 1536.
    for (int b = 0; b < kWindows; ++b) Magnitudes(out + b * kOut, bins.data() + b * kWidth / 2);
    benchmark::DoNotOptimize(bins.data());
  }
  state.SetItemsProcessed(state.iterations() * kWindows);
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);
}
BENCHMARK(FftwBatched)->Name(perf::kFftwBatched)->Unit(benchmark::kMicrosecond);

}  // namespace
