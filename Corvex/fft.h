// Corvex: radix-2 FFT on single-precision complex values, with module-wide
// twiddle tables and work arrays that are rebuilt only when the width changes.
//
// Rounding is part of the contract: every butterfly's complex product is
// computed in double from float inputs and rounded once to float, sums and
// differences are float operations, and a magnitude is sqrt(r*r + i*i) in
// double, rounded to float, divided by the width in float and truncated.
// Every entry point gives results bit-identical to the plain recursive
// decimation-in-time transform.
//
// Widths must be powers of two, at least 2. Any other width makes the entry
// point throw std::invalid_argument naming the width; nothing is touched.
// If the tables cannot be allocated, "Memory allocation failed! \n" goes to
// stderr and the process ends with status 255.
//
// The module state is shared and unguarded: one thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvex {

struct complex {
  float r;
  float i;
};

// Makes `i` the current width (rebuilding the tables if it changed) and
// returns the work array of `i` zeroed entries.
complex* SetFFTWindowWidth(int i);

// f[k] = magnitude of bin k of the `width` samples s, for k < width / 2.
// s and f may be the same memory.
void FFT(const std::int16_t* s, std::uint16_t* f, int width);

// In place over the current width's tables; n must be a power of two
// between 2 and the current width. `ifft` divides every value by n.
void fft(complex* p, int n);
void ifft(complex* p, int n);

// FFT with s as its own output: s[0..width/2) become the magnitudes.
void TimeToFrequencyFFT(std::int16_t* s, int width);

// Inverse transform of the real values f; s[n] is the magnitude of result n
// rounded to the nearest integer (halves to even), saturated at 32767.
void iFFT(const std::uint16_t* f, std::int16_t* s, int width);

// TimeToFrequencyFFT on `windows` consecutive windows of `width` samples,
// several at a time. Same results as calling it window by window.
void TimeToFrequencyFFTWindows(std::int16_t* s, std::size_t windows, int width);

}  // namespace corvex
