// Resynthesis: the sound is cut into windows of 1024 samples, each window's
// magnitude spectrum is taken, the sound is divided into one section per
// wave, and each section's fundamental and harmonics are summed as sines
// into one 64-sample wave, scaled to 0..254 around 127.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Corvex/fft.h"
#include "base/result.h"

namespace resynth {

inline constexpr int kWindow = 1024;
inline constexpr int kBins = kWindow / 2;
inline constexpr int kWaves = 64;         // waves in a wavetable
inline constexpr int kWaveSamples = 64;   // samples in a wave
inline constexpr int kSectionWaves = 61;  // waves that get a section of the sound
inline constexpr std::uint8_t kSilence = 127;

struct Settings {
  int avrg = 0;           // 1: a wave's spectrum is the mean over its section
  int verbose = 0;        // 1: progress and harmonics; 2: also rejected ones
  int wave_count = 64;    // waves to build, 1..64
  int multiplier = 1;     // every harmonic number is multiplied by this
  double periode = 2.0;   // half periods that one wave spans
  double maxharm = 32.0;  // highest harmonic number taken
};

using WaveSpectra = std::array<std::array<double, kBins>, kWaves>;
using WaveTable = std::array<std::uint8_t, kWaves * kWaveSamples>;

// Replaces the first 512 samples of every window by its magnitudes, window
// after window, as long as windows * 1024 < count (at least one window).
// `samples` must hold that many whole windows. With a log, prints the
// progress line after each window. Returns the number of windows done, or
// the transform's error (kOutOfMemory when its tables cannot be had).
base::Result<std::size_t> ComputeWindowSpectra(corvex::Corvex& fft, std::int16_t* samples,
                                               std::size_t count, std::FILE* log);

// Adds one window's magnitudes into its wave's row, each divided by the
// section size: the one step every wave spectrum is made of.
inline void AddWindowSpectrum(const std::uint16_t* bins, int windows_per_wave,
                              std::array<double, kBins>& row) {
  for (int j = 0; j < kBins; ++j) row[j] += static_cast<double>(bins[j]) / windows_per_wave;
}

// Sections of `windows_per_wave` windows (at least 1); see ComputeWindowSpectra
// for the layout of `spectra`. Waves from 61 on keep zero rows.
void BuildWaveSpectra(const std::uint16_t* spectra, int windows_per_wave, const Settings& settings,
                      WaveSpectra& out);

struct Fundamental {
  std::int32_t pitchgain = 0;
  std::int32_t pitch = 0;  // Hz, 0 when no bin rose above 0
};

// The strongest bin from 1 on, compared against the truncated best value.
Fundamental FindFundamental(const std::array<double, kBins>& spectrum, std::uint32_t samplingrate);

// j * rate / (pitch * 1024), both products exact integers divided in
// floating point. pitch must not be 0.
double HarmonicNumber(int j, std::uint32_t samplingrate, std::int32_t pitch);

// Builds waves 0..wave_count-1 from their spectra (later waves are silent)
// into `out`. With a directory, each wave's samples also go to
// "<dir>/spectr<i>.txt" when that file can be written.
void Resynthesize(const WaveSpectra& spectra, std::uint32_t samplingrate, const Settings& settings,
                  const std::string& spectrum_dir, std::FILE* log, WaveTable& out);

}  // namespace resynth
