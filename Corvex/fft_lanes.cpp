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
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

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
namespace {

bool Always() {
  return true;
}

// Seconds for the best of a few runs of `kernel` on full groups of windows.
double Timed(const LaneKernel& kernel, const Tables& tables, std::vector<std::int16_t>& samples) {
  double best = 1e30;
  std::uint32_t noise = 12345;
  for (int round = 0; round < 6; ++round) {
    for (std::int16_t& v : samples) {
      noise = noise * 1664525u + 1013904223u;
      v = static_cast<std::int16_t>(noise >> 16);
    }
    const auto start = std::chrono::steady_clock::now();
    kernel.run(tables, samples.data(), kernel.lanes);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (round > 0) best = std::min(best, took.count());  // the first warms the caches
  }
  return best;
}

// The widest vector unit is not always the fastest (a processor may split
// wide instructions in two, or slow its clock for them), so the kernels are
// timed on this processor, on windows of the width the generator uses.
std::vector<LaneKernel> FastestFirst(std::vector<LaneKernel> kernels) {
  constexpr int kWidth = 1024;
  base::Result<std::unique_ptr<Tables>> tables = Tables::Build(kWidth);
  if (kernels.size() < 2 || !tables) return kernels;
  std::vector<std::pair<double, LaneKernel>> timed;
  for (const LaneKernel& k : kernels) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(k.lanes) * kWidth);
    // Per window, as the kernels may hold different numbers of lanes.
    timed.emplace_back(Timed(k, **tables, samples) / k.lanes, k);
  }
  std::stable_sort(timed.begin(), timed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < kernels.size(); ++i) kernels[i] = timed[i].second;
  return kernels;
}

std::string Names(const std::vector<LaneKernel>& kernels) {
  std::string names;
  for (const LaneKernel& k : kernels) names += (names.empty() ? "" : ", ") + std::string(k.name);
  return names;
}

}  // namespace

const std::vector<LaneKernel>& BuiltLaneKernels() {
  static const std::vector<LaneKernel> kernels = [] {
    std::vector<LaneKernel> k;
#ifdef CORVEX_X86
    __builtin_cpu_init();  // may run before the constructors, from another's
    k.push_back({"avx512f", 8, avx512x8::Kernel, []() -> bool { return __builtin_cpu_supports("avx512f") != 0; }});
    k.push_back({"avx2", 8, avx2::Kernel, []() -> bool { return __builtin_cpu_supports("avx2") != 0; }});
#endif
    k.push_back({"generic", 8, generic::Kernel, Always});
    return k;
  }();
  return kernels;
}

const std::vector<LaneKernel>& SupportedLaneKernels() {
  static const std::vector<LaneKernel> kernels = [] {
    std::vector<LaneKernel> k;
    for (const LaneKernel& built : BuiltLaneKernels()) {
      if (built.runs_here()) k.push_back(built);
    }
    return FastestFirst(std::move(k));
  }();
  return kernels;
}

base::Result<const LaneKernel*> FindLaneKernel(std::string_view name) {
  for (const LaneKernel& k : SupportedLaneKernels()) {
    if (name == k.name) return &k;
  }
  for (const LaneKernel& k : BuiltLaneKernels()) {
    if (name == k.name) {
      return base::Error{base::Code::kBadInput,
                         "FFT kernel \"" + std::string(name) +
                             "\" needs instructions this processor lacks; it can run " +
                             Names(SupportedLaneKernels())};
    }
  }
  return base::Error{base::Code::kBadInput, "no FFT kernel is called \"" + std::string(name) +
                                                "\"; this build has " +
                                                Names(BuiltLaneKernels())};
}

base::Result<const LaneKernel*> DefaultLaneKernel() {
  static const base::Result<const LaneKernel*> chosen = []() -> base::Result<const LaneKernel*> {
    const char* named = std::getenv("CORVEX_KERNEL");
    if (named == nullptr || *named == '\0') return &SupportedLaneKernels().front();
    base::Result<const LaneKernel*> found = FindLaneKernel(named);
    if (!found) return found.error().Within("CORVEX_KERNEL");
    return found;
  }();
  return chosen;
}

}  // namespace corvex::detail
