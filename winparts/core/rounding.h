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

// The same for |x| below 2^31, without a library call: truncation toward
// zero is one instruction whatever the rounding mode, and floor follows
// from it. For loops that round hundreds of thousands of sums.
inline double RoundHalfEvenSmall(double x) {
  const double truncated = static_cast<double>(static_cast<int>(x));
  const double below = truncated > x ? truncated - 1.0 : truncated;
  const double fraction = x - below;  // exact, as above
  if (fraction > 0.5) return below + 1.0;
  if (fraction < 0.5) return below;
  return (static_cast<int>(below) & 1) == 0 ? below : below + 1.0;
}

}  // namespace winparts
