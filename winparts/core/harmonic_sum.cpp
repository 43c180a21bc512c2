/*
 * Computes each sample by adding its sine harmonics in ascending order to a running whole number.
 */
#include "harmonic_sum.h"

#include <cmath>

#include "rounding.h"

namespace winparts {

double HarmonicAngle(int h, int k, AngleQuotient quotient) {
  const int numerator = h * (k - 1);
  if (quotient == AngleQuotient::Single) {
    // The division is done in float and only its result widened, so the multiplication is in
    // double for both variants.
    return static_cast<double>(static_cast<float>(numerator) / 63.0f) * kEditorPi;
  }
  return static_cast<double>(numerator) / 63.0 * kEditorPi;
}

std::array<int, kSummedSamples> SumHarmonics(std::span<const double, kSummedHarmonics> amplitudes,
                                             AngleQuotient quotient) {
  std::array<int, kSummedSamples> sums{};
  for (int k = 1; k <= kSummedSamples; ++k) {
    double running = 0;  // always a whole number
    for (int h = 1; h <= kSummedHarmonics; ++h) {
      // Rounding inside the loop drops small terms: two contributions of 0.4 leave 0, whereas
      // rounding once at the end would give 1.
      running = RoundHalfEven(running + std::sin(HarmonicAngle(h, k, quotient)) *
                                            amplitudes[static_cast<std::size_t>(h - 1)]);
    }
    sums[static_cast<std::size_t>(k - 1)] = static_cast<int>(running);
  }
  return sums;
}

}  // namespace winparts
