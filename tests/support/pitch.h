// Measuring rendered audio in tests: the frequency of its strongest
// component, by an FFT of a windowed stretch and a Gaussian fit to the peak
// and its two neighbours (accurate to a small fraction of a bin), and the
// distance between two frequencies in cents. The window (4-term
// Blackman-Harris) keeps a component's leakage below -90 dB from 4 bins off.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <vector>

#include "Corvex/fft.h"

namespace testpitch {

// Magnitudes of bins 0 .. n/2 of the largest power-of-two stretch of
// `samples` from its start, windowed.
inline std::vector<double> Spectrum(std::span<const float> samples) {
  int n = 2;
  while (static_cast<std::size_t>(n) * 2 <= samples.size()) n *= 2;
  corvex::Corvex fft;
  corvex::complex* work = *fft.SetFFTWindowWidth(n);
  for (int k = 0; k < n; ++k) {
    const double x = 2 * std::numbers::pi * k / n;
    const double window =
        0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
    work[k] = {static_cast<float>(samples[static_cast<std::size_t>(k)] * window), 0.0f};
  }
  (void)fft.fft(work, n);
  std::vector<double> magnitude(static_cast<std::size_t>(n / 2 + 1));
  for (std::size_t b = 0; b < magnitude.size(); ++b)
    magnitude[b] = std::hypot(work[b].r, work[b].i);
  return magnitude;
}

// Frequency in Hz of the strongest component; 0 for silence.
inline double PeakFrequency(std::span<const float> samples, double sample_rate) {
  const std::vector<double> m = Spectrum(samples);
  const std::size_t n = (m.size() - 1) * 2;
  const auto peak = static_cast<std::size_t>(std::max_element(m.begin() + 1, m.end()) - m.begin());
  if (m[peak] == 0) return 0;
  double offset = 0;
  if (peak > 0 && peak + 1 < m.size() && m[peak - 1] > 0 && m[peak + 1] > 0) {
    const double a = std::log(m[peak - 1]), b = std::log(m[peak]), c = std::log(m[peak + 1]);
    offset = 0.5 * (a - c) / (a - 2 * b + c);
  }
  return (static_cast<double>(peak) + offset) * sample_rate / static_cast<double>(n);
}

inline double Cents(double frequency, double reference) {
  return 1200 * std::log2(frequency / reference);
}

// Equal temperament, note 69 at 440 Hz, worked out here rather than asked
// of the code under test.
inline double MidiNoteHz(int note) {
  return 440.0 * std::exp2((note - 69) / 12.0);
}

}  // namespace testpitch
