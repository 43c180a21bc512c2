// Real-to-integer conversion of both window programs: nearest integer, an
// exact half to the even neighbour. Independent of the floating-point rounding mode, and
// unlike std::round, which sends halves away from zero.
#pragma once

#include <cmath>

namespace winparts {

inline double RoundHalfEven(double x) {
  const double below = std::floor(x);
  const double fraction = x - below;  // exact for every finite double
  if (fraction > 0.5) return below + 1.0;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

}  // namespace winparts
