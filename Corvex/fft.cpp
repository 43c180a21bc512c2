/*
 * Runs radix-2 transforms over tables built for one current width. SetFFTWindowWidth builds
 * twiddles, bit-reversal indices and work arrays when the width changes and hands back a zeroed
 * buffer; the 16-bit single-window calls load their values there, run Transform and write
 * magnitudes out. fft and ifft work on the caller's array instead, so a width must have been set
 * before them. The several-window call lends the same tables to a kernel chosen at run time. A
 * pointer from SetFFTWindowWidth dangles once the width changes.
 */
#include "fft.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>

#include "fft_tables.h"

namespace corvex {
namespace detail {

base::Result<> RequireValidWidth(int width) {
  // A power of two has a single set bit, so clearing the lowest one leaves zero: 8 & 7 is 0, but
  // 12 & 11 is 8. Testing for less than 2 first keeps zero and negative widths out of the bit
  // test.
  if (width < 2 || (width & (width - 1)) != 0) {
    return base::Error{base::Code::kBadInput, "FFT window width " + std::to_string(width) +
                                                  " is not a power of two of at least 2"};
  }
  return {};
}

namespace {

template <typename T>
bool Allocate(std::unique_ptr<T[]>& table, std::size_t count) {
  table.reset(new (std::nothrow) T[count]);
  return table != nullptr;
}

void ComputeTwiddles(Tables& t) {
  const int n = t.width;
  for (int j = 0; j < n; ++j) {
    // For n = 8 and j = 1 the angle is pi/4, giving about (0.707, -0.707) in w and its conjugate
    // (0.707, 0.707) in wi.
    const double d = j * 2.0 * M_PI / n;
    t.w[j] = {static_cast<float>(std::cos(d)), static_cast<float>(std::sin(-d))};
    t.wi[j] = {static_cast<float>(std::cos(-d)), static_cast<float>(std::sin(d))};
  }
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  for (int j = 0; j < n; ++j) {
    std::uint32_t r = 0;
    for (int b = 0; b < bits; ++b) {
      // Bit b moves to the mirrored place: with 3 bits, j = 3 (011) becomes 6 (110).
      r |= ((static_cast<std::uint32_t>(j) >> b) & 1u) << (bits - 1 - b);
    }
    t.bitrev[j] = r;
  }
}

}  // namespace

base::Result<std::unique_ptr<Tables>> Tables::Build(int width) {
  std::unique_ptr<Tables> t(new (std::nothrow) Tables);
  const auto n = static_cast<std::size_t>(width);
  // The first failed allocation stops the chain, and t then frees the arrays already obtained.
  if (!t || !Allocate(t->w, n) || !Allocate(t->wi, n) || !Allocate(t->data, n) ||
      !Allocate(t->bitrev, n) || !Allocate(t->lane_re, n) || !Allocate(t->lane_im, n) ||
      !Allocate(t->lane_bins, n / 2)) {
    return base::Error{base::Code::kOutOfMemory,
                       "not enough memory for the FFT tables of width " + std::to_string(width)};
  }
  // ComputeTwiddles takes its size from this field, so it must be set first.
  t->width = width;
  ComputeTwiddles(*t);
  return t;
}

}  // namespace detail

namespace {

// The butterfly's product: exact float products in double, rounded once.
inline complex Twiddled(complex c, complex x) {
  // A float has 24 significant bits, so each product needs at most 48 and is exact in a double's
  // 53.
  const double cr = c.r, ci = c.i, xr = x.r, xi = x.i;
  return {static_cast<float>(cr * xr - ci * xi), static_cast<float>(cr * xi + ci * xr)};
}

std::uint16_t Magnitude(complex v, int width) {
  float m = static_cast<float>(
      std::sqrt(static_cast<double>(v.r) * v.r + static_cast<double>(v.i) * v.i));
  // A bin of 16-bit samples reaches at most width * 32768, so the quotient fits 16 unsigned bits.
  // Eight samples of 1000 give 8000 in bin 0, hence 1000.
  m = m / static_cast<float>(width);
  return static_cast<std::uint16_t>(m);
}

}  // namespace

// These are defaulted here because deleting the tables needs the complete Tables type, which the
// header only declares.
Corvex::Corvex() = default;
Corvex::Corvex(Corvex&&) noexcept = default;
Corvex& Corvex::operator=(Corvex&&) noexcept = default;
Corvex::~Corvex() = default;

base::Result<complex*> Corvex::SetFFTWindowWidth(int i) {
  if (base::Result<> valid = detail::RequireValidWidth(i); !valid) return valid.error();
  if (!tables_ || tables_->width != i) {
    tables_.reset();  // the old tables go first: both need not fit at once
    base::Result<std::unique_ptr<detail::Tables>> built = detail::Tables::Build(i);
    // After a failure the object has no tables, so fft and ifft report a current width of 0 until
    // a width is set successfully.
    if (!built) return built.error();
    tables_ = std::move(*built);
  }
  std::fill(tables_->data.get(), tables_->data.get() + i, complex{0.0f, 0.0f});
  return tables_->data.get();
}

// The recursive decimation-in-time transform, unrolled: the recursion's
// even/odd splits amount to one bit-reversal, and each level's combine step
// is one pass of butterflies over blocks of that level's size.
void Corvex::Transform(complex* p, int n, bool inverse) {
  const detail::Tables& t = *tables_;
  // A smaller n reuses the wide table by dropping the surplus low bits. With width 16 and n = 4
  // the shift is 2, and bitrev[1] = 8 becomes 2, the two-bit reversal of 1.
  int shift = 0;
  while ((n << shift) < t.width) ++shift;
  for (int j = 0; j < n; ++j) {
    const int r = static_cast<int>(t.bitrev[j] >> shift);
    // Swapping only when j < r handles each pair once; a second swap would undo the first.
    if (j < r) std::swap(p[j], p[r]);
  }
  // The twiddle for blocks of two is 1, so this level needs no product.
  for (int k = 0; k < n; k += 2) {
    const complex a = p[k], b = p[k + 1];
    p[k] = {a.r + b.r, a.i + b.i};
    p[k + 1] = {a.r - b.r, a.i - b.i};
  }
  const complex* table = inverse ? t.wi.get() : t.w.get();
  for (int size = 4; size <= n; size *= 2) {
    const int h = size / 2;
    // The table holds width steps per turn, and a block of this size needs every stride-th one.
    // With width 16 and size 4 the stride is 4, so i = 1 reads entry 4, a quarter turn.
    const int stride = t.width / size;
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

base::Result<> Corvex::RequireTables(int n) const {
  if (base::Result<> valid = detail::RequireValidWidth(n); !valid) return valid;
  const int width = tables_ ? tables_->width : 0;
  if (width == 0 || n > width) {
    return base::Error{base::Code::kBadInput,
                       "FFT size " + std::to_string(n) +
                           " needs tables of at least that width; the current width is " +
                           std::to_string(width)};
  }
  return {};
}

base::Result<> Corvex::fft(complex* p, int n) {
  if (base::Result<> ready = RequireTables(n); !ready) return ready;
  Transform(p, n, false);
  return {};
}

base::Result<> Corvex::ifft(complex* p, int n) {
  if (base::Result<> ready = RequireTables(n); !ready) return ready;
  Transform(p, n, true);
  for (int j = 0; j < n; ++j) {
    p[j].r = p[j].r / static_cast<float>(n);
    p[j].i = p[j].i / static_cast<float>(n);
  }
  return {};
}

base::Result<> Corvex::FFT(const std::int16_t* s, std::uint16_t* f, int width) {
  base::Result<complex*> work = SetFFTWindowWidth(width);
  if (!work) return work.error();
  complex* w = *work;
  // All samples are copied out before any magnitude is written, which is what lets s and f share
  // memory.
  for (int n = 0; n < width; ++n) w[n] = {static_cast<float>(s[n]), 0.0f};
  Transform(w, width, false);
  for (int k = 0; k < width / 2; ++k) f[k] = Magnitude(w[k], width);
  return {};
}

base::Result<> Corvex::TimeToFrequencyFFT(std::int16_t* s, int width) {
  // Signed and unsigned 16-bit views of one array may alias.
  return FFT(s, reinterpret_cast<std::uint16_t*>(s), width);
}

base::Result<> Corvex::iFFT(const std::uint16_t* f, std::int16_t* s, int width) {
  base::Result<complex*> work = SetFFTWindowWidth(width);
  if (!work) return work.error();
  complex* w = *work;
  for (int n = 0; n < width; ++n) w[n] = {static_cast<float>(f[n]), 0.0f};
  if (base::Result<> done = ifft(w, width); !done) return done;
  for (int n = 0; n < width; ++n) {
    const double m = std::nearbyint(
        std::sqrt(static_cast<double>(w[n].r) * w[n].r + static_cast<double>(w[n].i) * w[n].i));
    // The limit is applied before the cast because converting an out-of-range double is undefined.
    // Inputs {65535, 65535} at width 2 give 65535 for the first result, stored as 32767.
    s[n] = static_cast<std::int16_t>(m > 32767.0 ? 32767.0 : m);
  }
  return {};
}

base::Result<> Corvex::TimeToFrequencyFFTWindows(std::int16_t* s, std::size_t windows, int width) {
  if (base::Result<complex*> ready = SetFFTWindowWidth(width); !ready) return ready.error();
  const detail::LaneKernel* kernel = kernel_;
  // The default is not stored in kernel_, so null keeps meaning that UseKernel has picked nothing.
  if (kernel == nullptr) {
    base::Result<const detail::LaneKernel*> chosen = detail::DefaultLaneKernel();
    if (!chosen) return chosen.error();
    kernel = *chosen;
  }
  const auto step = static_cast<std::size_t>(width);
  const auto lanes = static_cast<std::size_t>(kernel->lanes);
  for (std::size_t b = 0; b < windows; b += lanes) {
    // The last group may be partial: 20 windows in 8 lanes run as 8, 8 and 4.
    const std::size_t count = std::min(lanes, windows - b);
    kernel->run(*tables_, s + b * step, static_cast<int>(count));
  }
  return {};
}

std::vector<std::string> Corvex::Kernels() {
  std::vector<std::string> names;
  for (const detail::LaneKernel& k : detail::SupportedLaneKernels()) names.emplace_back(k.name);
  return names;
}

base::Result<> Corvex::UseKernel(std::string_view name) {
  base::Result<const detail::LaneKernel*> found = detail::FindLaneKernel(name);
  if (!found) return found.error();
  // The pointer refers to an entry of a static list that is not changed after it is built, so it
  // stays valid without ownership here.
  kernel_ = *found;
  return {};
}

base::Result<std::string> Corvex::Kernel() const {
  if (kernel_ != nullptr) return std::string(kernel_->name);
  base::Result<const detail::LaneKernel*> chosen = detail::DefaultLaneKernel();
  if (!chosen) return chosen.error();
  return std::string((*chosen)->name);
}

}  // namespace corvex
