// The magnitude spectra of several windows at once: lane l of every vector
// belongs to window l. Each lane goes through exactly the operations of the
// single-window transform, so the results are identical; only the number of
// windows per instruction changes with the instruction set. IEEE arithmetic
// rounds the same at every vector width, and contraction is off.
//
// 16 lanes with AVX-512 were tried: written with the same generic vector
// code they ran almost four times slower than 8, so the widest build keeps 8.
//
// The x86 builds are compiled for their instruction set with a target
// attribute and chosen at run time; CORVEX_PORTABLE (or another processor)
// leaves only the generic build, which any compiler lowers to what the
// processor has.
#include <cmath>
#include <cstdint>

#include "fft_tables.h"

#if !defined(CORVEX_PORTABLE) && (defined(__x86_64__) || defined(__i386__))
#define CORVEX_X86 1
#include <immintrin.h>
#endif

#ifdef CORVEX_X86

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#endif
#define CORVEX_LANES_AVX512
#define CORVEX_LANES 8
namespace corvex::detail::avx512x8 {
#include "fft_lanes_kernel.inc"
}  // namespace corvex::detail::avx512x8
#undef CORVEX_LANES
#undef CORVEX_LANES_AVX512
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#define CORVEX_LANES 8
namespace corvex::detail::avx2 {
#include "fft_lanes_kernel.inc"
}  // namespace corvex::detail::avx2
#undef CORVEX_LANES
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif  // CORVEX_X86

#define CORVEX_LANES 8
namespace corvex::detail::generic {
#include "fft_lanes_kernel.inc"
}  // namespace corvex::detail::generic
#undef CORVEX_LANES

namespace corvex::detail {

const std::vector<LaneKernel>& SupportedLaneKernels() {
  static const std::vector<LaneKernel> kernels = [] {
    std::vector<LaneKernel> k;
#ifdef CORVEX_X86
    if (__builtin_cpu_supports("avx512f")) {
      k.push_back({"avx512f", 8, avx512x8::Kernel});
    }
    if (__builtin_cpu_supports("avx2")) k.push_back({"avx2", 8, avx2::Kernel});
#endif
    k.push_back({"generic", 8, generic::Kernel});
    return k;
  }();
  return kernels;
}

}  // namespace corvex::detail
