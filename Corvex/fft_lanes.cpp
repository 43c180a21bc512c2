// The magnitude spectra of several windows at once: lane l of every vector
// belongs to window l. Each lane goes through exactly the operations of the
// single-window transform, so the results are identical; only the number of
// windows per instruction changes with the instruction set. IEEE arithmetic
// rounds the same at every vector width, and contraction is off.
//
// Two levels of butterflies are done per pass over the data (four values in
// registers), which halves the memory traffic; every value still sees the
// same operations with the same operands.
#include <immintrin.h>

#include <cmath>

#include "fft_state.h"

#pragma GCC push_options
#pragma GCC target("avx512f")
#define CORVEX_LANES_AVX512
namespace corvex::detail::avx512 {
#include "fft_lanes_kernel.inc"
}  // namespace corvex::detail::avx512
#undef CORVEX_LANES_AVX512
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2")
namespace corvex::detail::avx2 {
#include "fft_lanes_kernel.inc"
}  // namespace corvex::detail::avx2
#pragma GCC pop_options

namespace corvex::detail::baseline {
#include "fft_lanes_kernel.inc"
}  // namespace corvex::detail::baseline

namespace corvex::detail {

std::vector<LaneKernel> SupportedLaneKernels() {
  std::vector<LaneKernel> kernels;
  if (__builtin_cpu_supports("avx512f")) kernels.push_back({"avx512f", avx512::Kernel});
  if (__builtin_cpu_supports("avx2")) kernels.push_back({"avx2", avx2::Kernel});
  kernels.push_back({"baseline", baseline::Kernel});
  return kernels;
}

void LaneMagnitudes(std::int16_t* s, int count) {
  static void (*const kernel)(std::int16_t*, int) = SupportedLaneKernels().front().run;
  kernel(s, count);
}

}  // namespace corvex::detail
