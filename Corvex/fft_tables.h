// The arrays behind one Corvex object's transforms, shared by the
// single-window and the several-window code.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "fft.h"

namespace corvex::detail {

inline constexpr int kMaxLanes = 16;  // windows side by side in the widest build

// One value of every lane, as the widest build holds it; narrower builds use
// the front of it.
struct alignas(64) LaneBlock {
  float v[kMaxLanes];
};
struct alignas(32) LaneBinBlock {
  std::int16_t v[kMaxLanes];
};

struct Tables {
  int width = 0;
  std::unique_ptr<complex[]> w;   // forward twiddles
  std::unique_ptr<complex[]> wi;  // inverse twiddles
  std::unique_ptr<complex[]> data;
  std::unique_ptr<std::uint32_t[]> bitrev;  // index permutation of the width
  std::unique_ptr<LaneBlock[]> lane_re;     // several windows, element-major
  std::unique_ptr<LaneBlock[]> lane_im;
  std::unique_ptr<LaneBinBlock[]> lane_bins;  // magnitudes before they go out

  // Tables for `width` (already checked), or kOutOfMemory.
  static base::Result<std::unique_ptr<Tables>> Build(int width);
};

// kBadInput naming `width` unless it is a power of two >= 2.
base::Result<> RequireValidWidth(int width);

// One build of the several-window magnitudes for one instruction set: the
// magnitudes of `count` (<= lanes) windows of the tables' width starting at
// `s`, `width` samples apart, written over each window's first half.
struct LaneKernel {
  const char* name;
  int lanes;
  void (*run)(const Tables& tables, std::int16_t* s, int count);
  bool (*runs_here)();  // whether this processor has the instructions
};

// Every build in this library, whether or not this processor can run it.
const std::vector<LaneKernel>& BuiltLaneKernels();

// The builds this processor can run, the fastest on it first (measured once,
// on the first call).
const std::vector<LaneKernel>& SupportedLaneKernels();

// The build called `name`; kBadInput naming it when there is none or this
// processor cannot run it.
base::Result<const LaneKernel*> FindLaneKernel(std::string_view name);

// The build named by CORVEX_KERNEL when that is set, else the fastest.
base::Result<const LaneKernel*> DefaultLaneKernel();

}  // namespace corvex::detail
