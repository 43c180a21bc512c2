#include "fft.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "fft_state.h"

namespace corvex {
namespace detail {

State& S() {
  static State state;
  return state;
}

void RequireValidWidth(int width) {
  if (width < 2 || (width & (width - 1)) != 0) {
    throw std::invalid_argument("FFT window width " + std::to_string(width) +
                                " is not a power of two of at least 2");
  }
}

}  // namespace detail

namespace {

using detail::S;

void Release(detail::State& st) {
  delete[] st.w;
  delete[] st.wi;
  delete[] st.t;
  delete[] st.data;
  delete[] st.bitrev;
  delete[] st.lane_re;
  delete[] st.lane_im;
  delete[] st.lane_bins;
  st.w = st.wi = st.t = st.data = nullptr;
  st.bitrev = nullptr;
  st.lane_re = st.lane_im = nullptr;
  st.lane_bins = nullptr;
}

void Allocate(detail::State& st, int n) {
  const auto count = static_cast<std::size_t>(n);
  st.w = new (std::nothrow) complex[count];
  st.wi = new (std::nothrow) complex[count];
  st.t = new (std::nothrow) complex[count];
  st.data = new (std::nothrow) complex[count];
  st.bitrev = new (std::nothrow) std::uint32_t[count];
  st.lane_re = new (std::nothrow) detail::LaneFloats[count];
  st.lane_im = new (std::nothrow) detail::LaneFloats[count];
  st.lane_bins = new (std::nothrow) detail::LaneBins[count / 2];
  if (!st.w || !st.wi || !st.t || !st.data || !st.bitrev || !st.lane_re || !st.lane_im ||
      !st.lane_bins) {
    std::fputs("Memory allocation failed! \n", stderr);
    std::exit(255);
  }
}

void ComputeTwiddles(detail::State& st, int n) {
  for (int j = 0; j < n; ++j) {
    const double d = j * 2.0 * M_PI / n;
    st.w[j] = {static_cast<float>(std::cos(d)), static_cast<float>(std::sin(-d))};
    st.wi[j] = {static_cast<float>(std::cos(-d)), static_cast<float>(std::sin(d))};
  }
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  for (int j = 0; j < n; ++j) {
    std::uint32_t r = 0;
    for (int b = 0; b < bits; ++b)
      r |= ((static_cast<std::uint32_t>(j) >> b) & 1u) << (bits - 1 - b);
    st.bitrev[j] = r;
  }
}

// The butterfly's product: exact float products in double, rounded once.
inline complex Twiddled(complex c, complex x) {
  const double cr = c.r, ci = c.i, xr = x.r, xi = x.i;
  return {static_cast<float>(cr * xr - ci * xi), static_cast<float>(cr * xi + ci * xr)};
}

// The recursive decimation-in-time transform, unrolled: the recursion's
// even/odd splits amount to one bit-reversal, and each level's combine step
// is one pass of butterflies over blocks of that level's size.
void Transform(complex* p, int n) {
  detail::State& st = S();
  int shift = 0;
  while ((n << shift) < st.windowwidth) ++shift;
  for (int j = 0; j < n; ++j) {
    const int r = static_cast<int>(st.bitrev[j] >> shift);
    if (j < r) std::swap(p[j], p[r]);
  }
  for (int k = 0; k < n; k += 2) {
    const complex a = p[k], b = p[k + 1];
    p[k] = {a.r + b.r, a.i + b.i};
    p[k + 1] = {a.r - b.r, a.i - b.i};
  }
  const complex* table = st.inverse ? st.wi : st.w;
  for (int size = 4; size <= n; size *= 2) {
    const int h = size / 2;
    const int stride = st.windowwidth / size;
    for (int k = 0; k < n; k += size) {
      for (int i = 0; i < h; ++i) {
        const complex b = Twiddled(table[i * stride], p[k + h + i]);
        const complex a = p[k + i];
        p[k + i] = {a.r + b.r, a.i + b.i};
        p[k + h + i] = {a.r - b.r, a.i - b.i};
      }
    }
  }
}

void RequireTables(int n) {
  detail::RequireValidWidth(n);
  const int width = S().windowwidth;
  if (width == 0 || n > width) {
    throw std::invalid_argument("FFT size " + std::to_string(n) +
                                " needs tables of at least that width; the current width is " +
                                std::to_string(width));
  }
}

std::uint16_t Magnitude(complex v, int width) {
  float m = static_cast<float>(
      std::sqrt(static_cast<double>(v.r) * v.r + static_cast<double>(v.i) * v.i));
  m = m / static_cast<float>(width);
  return static_cast<std::uint16_t>(m);
}

}  // namespace

complex* SetFFTWindowWidth(int i) {
  detail::RequireValidWidth(i);
  detail::State& st = S();
  if (i != st.oldwidth) {
    st.windowwidth = st.oldwidth = i;
    Release(st);
    Allocate(st, i);
    ComputeTwiddles(st, i);
  }
  std::fill(st.data, st.data + i, complex{0.0f, 0.0f});
  return st.data;
}

void fft(complex* p, int n) {
  RequireTables(n);
  S().inverse = 0;
  Transform(p, n);
}

void ifft(complex* p, int n) {
  RequireTables(n);
  S().inverse = 1;
  Transform(p, n);
  for (int j = 0; j < n; ++j) {
    p[j].r = p[j].r / static_cast<float>(n);
    p[j].i = p[j].i / static_cast<float>(n);
  }
  S().inverse = 0;
}

void FFT(const std::int16_t* s, std::uint16_t* f, int width) {
  complex* work = SetFFTWindowWidth(width);
  for (int n = 0; n < width; ++n) work[n] = {static_cast<float>(s[n]), 0.0f};
  fft(work, width);
  for (int k = 0; k < width / 2; ++k) f[k] = Magnitude(work[k], S().windowwidth);
}

void TimeToFrequencyFFT(std::int16_t* s, int width) {
  // Signed and unsigned 16-bit views of one array may alias.
  FFT(s, reinterpret_cast<std::uint16_t*>(s), width);
}

void iFFT(const std::uint16_t* f, std::int16_t* s, int width) {
  complex* work = SetFFTWindowWidth(width);
  for (int n = 0; n < width; ++n) work[n] = {static_cast<float>(f[n]), 0.0f};
  ifft(work, width);
  for (int n = 0; n < width; ++n) {
    const double m = std::nearbyint(std::sqrt(static_cast<double>(work[n].r) * work[n].r +
                                              static_cast<double>(work[n].i) * work[n].i));
    s[n] = static_cast<std::int16_t>(m > 32767.0 ? 32767.0 : m);
  }
}

void TimeToFrequencyFFTWindows(std::int16_t* s, std::size_t windows, int width) {
  SetFFTWindowWidth(width);
  const auto step = static_cast<std::size_t>(width);
  for (std::size_t b = 0; b < windows; b += detail::kLanes) {
    const std::size_t count = std::min<std::size_t>(detail::kLanes, windows - b);
    detail::LaneMagnitudes(s + b * step, static_cast<int>(count));
  }
}

}  // namespace corvex
