// The module-wide arrays behind the transforms, shared by the single-window
// and the several-window code. One thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "fft.h"

namespace corvex::detail {

inline constexpr int kLanes = 8;  // windows transformed side by side
using LaneFloats = float __attribute__((vector_size(kLanes * sizeof(float))));
using LaneBins = std::int16_t __attribute__((vector_size(kLanes * sizeof(std::int16_t))));

struct State {
  int windowwidth = 0;
  int oldwidth = 0;
  complex* w = nullptr;   // forward twiddles
  complex* wi = nullptr;  // inverse twiddles
  complex* t = nullptr;   // scratch
  complex* data = nullptr;
  int inverse = 0;
  std::uint32_t* bitrev = nullptr;  // index permutation of the current width
  LaneFloats* lane_re = nullptr;    // several windows, element-major
  LaneFloats* lane_im = nullptr;
  LaneBins* lane_bins = nullptr;  // magnitudes (as 16 bits) before they go out
};

State& S();

// Throws std::invalid_argument naming `width` unless it is a power of two >= 2.
void RequireValidWidth(int width);

// Magnitudes of `count` (<= kLanes) windows of the current width starting at
// `s`, `width` samples apart, written over each window's first half.
void LaneMagnitudes(std::int16_t* s, int count);

// One build of LaneMagnitudes for one instruction set.
struct LaneKernel {
  const char* name;
  void (*run)(std::int16_t* s, int count);
};

// The builds this processor can run, the one LaneMagnitudes uses first.
std::vector<LaneKernel> SupportedLaneKernels();

}  // namespace corvex::detail
