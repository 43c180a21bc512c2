// Corvex's 1024-point magnitude spectrum against FFTW's single-precision
// real transform plus magnitudes, per window.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "Corvex/fft.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kWindows = 256;  // a few seconds of sound at 44.1 kHz

std::vector<std::int16_t> Sound() {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> d(-20000, 20000);
  std::vector<std::int16_t> s(static_cast<std::size_t>(kWidth) * kWindows);
  for (auto& v : s) v = static_cast<std::int16_t>(d(rng));
  return s;
}

void CorvexSeveralWindows(benchmark::State& state) {
  const std::vector<std::int16_t> sound = Sound();
  std::vector<std::int16_t> work(sound.size());
  corvex::Corvex fft;
  for (auto _ : state) {
    state.PauseTiming();
    work = sound;
    state.ResumeTiming();
    (void)fft.TimeToFrequencyFFTWindows(work.data(), kWindows, kWidth);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(state.iterations() * kWindows);
}
BENCHMARK(CorvexSeveralWindows)->Unit(benchmark::kMicrosecond);

void CorvexOneWindowAtATime(benchmark::State& state) {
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
BENCHMARK(CorvexOneWindowAtATime)->Unit(benchmark::kMicrosecond);

void FftwRealToComplex(benchmark::State& state) {
  const std::vector<std::int16_t> sound = Sound();
  float* in = fftwf_alloc_real(kWidth);
  fftwf_complex* out = fftwf_alloc_complex(kWidth / 2 + 1);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(kWidth, in, out, FFTW_MEASURE);
  std::vector<std::uint16_t> bins(kWidth / 2);
  for (auto _ : state) {
    for (int b = 0; b < kWindows; ++b) {
      const std::int16_t* s = sound.data() + b * kWidth;
      for (int n = 0; n < kWidth; ++n) in[n] = s[n];
      fftwf_execute(plan);
      for (int k = 0; k < kWidth / 2; ++k) {
        const float m = std::sqrt(out[k][0] * out[k][0] + out[k][1] * out[k][1]) / kWidth;
        bins[k] = static_cast<std::uint16_t>(m);
      }
      benchmark::DoNotOptimize(bins.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kWindows);
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);
}
BENCHMARK(FftwRealToComplex)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
