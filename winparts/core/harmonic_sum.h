// The additive synthesis both editors share: each of a wave's 64 samples is
// the sum of 62 sine harmonics, the running value rounded (half to even)
// after every harmonic. The two programs form the angle with different
// precision, and their stored files depend on it bit for bit.
#pragma once

#include <array>
#include <span>

namespace winparts {

inline constexpr int kSummedHarmonics = 62;
inline constexpr int kSummedSamples = 64;

// The editors' phase constant: sample 1 has phase 0 and sample 64 phase
// h x 3.141593.
inline constexpr double kEditorPi = 3.141593;

// How the quotient h * (k - 1) / 63 is formed before it is multiplied by
// kEditorPi: in double (Velmora) or in single precision (Ostrane).
enum class AngleQuotient { Double, Single };

// The angle of harmonic h at sample k (1..64).
double HarmonicAngle(int h, int k, AngleQuotient quotient);

// The summed value of every sample; amplitudes[h - 1] belongs to harmonic h.
std::array<int, kSummedSamples> SumHarmonics(std::span<const double, kSummedHarmonics> amplitudes,
                                             AngleQuotient quotient);

}  // namespace winparts
