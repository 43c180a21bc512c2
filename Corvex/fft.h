// Corvex: radix-2 FFT on single-precision complex values. A Corvex object
// owns its twiddle tables and work arrays, rebuilt only when the width
// changes; objects share nothing, but one object serves one thread at a time.
//
// Rounding is part of the contract: every butterfly's complex product is
// computed in double from float inputs and rounded once to float, sums and
// differences are float operations, and a magnitude is sqrt(r*r + i*i) in
// double, rounded to float, divided by the width in float and truncated.
// Every entry point gives results bit-identical to the plain recursive
// decimation-in-time transform.
//
// Widths must be powers of two, at least 2; any other width is a
// base::Code::kBadInput error naming it, and nothing is touched. Tables that
// cannot be allocated are a base::Code::kOutOfMemory error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace corvex {

struct complex {
  float r;
  float i;
};

namespace detail {
struct Tables;
struct LaneKernel;
}  // namespace detail

class Corvex {
 public:
  Corvex();
  Corvex(Corvex&&) noexcept;
  Corvex& operator=(Corvex&&) noexcept;
  ~Corvex();

  // Makes `i` the current width (rebuilding the tables if it changed) and
  // returns the work array of `i` zeroed entries.
  base::Result<complex*> SetFFTWindowWidth(int i);

  // f[k] = magnitude of bin k of the `width` samples s, for k < width / 2.
  // s and f may be the same memory.
  base::Result<> FFT(const std::int16_t* s, std::uint16_t* f, int width);

  // In place over the current width's tables; n must be a power of two
  // between 2 and the current width. `ifft` divides every value by n.
  base::Result<> fft(complex* p, int n);
  base::Result<> ifft(complex* p, int n);

  // FFT with s as its own output: s[0..width/2) become the magnitudes.
  base::Result<> TimeToFrequencyFFT(std::int16_t* s, int width);

  // Inverse transform of the real values f; s[n] is the magnitude of result
  // n rounded to the nearest integer (halves to even), saturated at 32767.
  base::Result<> iFFT(const std::uint16_t* f, std::int16_t* s, int width);

  // TimeToFrequencyFFT on `windows` consecutive windows of `width` samples,
  // several at a time. Same results as calling it window by window.
  base::Result<> TimeToFrequencyFFTWindows(std::int16_t* s, std::size_t windows, int width);

  // TimeToFrequencyFFTWindows comes in builds for several instruction sets
  // (kernels) with identical results. Kernels() lists those this processor
  // can run, the fastest first. An object runs the kernel named by the
  // environment variable CORVEX_KERNEL when that is set (a name this
  // processor cannot run makes TimeToFrequencyFFTWindows fail, naming it),
  // else the fastest, until UseKernel picks another.
  static std::vector<std::string> Kernels();
  // kBadInput naming `name` when there is no such kernel or this processor
  // cannot run it; the object is then unchanged.
  base::Result<> UseKernel(std::string_view name);
  // The name of the kernel TimeToFrequencyFFTWindows runs.
  base::Result<std::string> Kernel() const;

 private:
  base::Result<> RequireTables(int n) const;
  void Transform(complex* p, int n, bool inverse);

  std::unique_ptr<detail::Tables> tables_;
  const detail::LaneKernel* kernel_ = nullptr;  // null: the default
};

}  // namespace corvex
