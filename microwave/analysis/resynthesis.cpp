/*
 * Turns sound into wavetable waves in three steps. ComputeWindowSpectra overwrites the samples
 * with magnitudes, BuildWaveSpectra sums those windows into one row per wave, and Resynthesize
 * picks the peaks of a row that lie on multiples of its strongest bin and adds a sine for each.
 * The transform must come first, because the later steps read magnitudes, not samples.
 */
#include "resynthesis.h"

#include <algorithm>
#include <cmath>

#include "Corvex/fft.h"

namespace resynth {
namespace {

constexpr std::size_t kWindowsPerBatch = 64;  // progress granularity of the FFT calls

}  // namespace

base::Result<std::size_t> ComputeWindowSpectra(corvex::Corvex& fft, std::int16_t* samples,
                                               std::size_t count, std::FILE* log) {
  // Rounds up, while total rounds down: 1500 samples make 2 windows, and the last progress line
  // reads (2/1).
  const std::size_t windows = std::max<std::size_t>(1, (count + kWindow - 1) / kWindow);
  const std::size_t total = count / kWindow;
  for (std::size_t b = 0; b < windows; b += kWindowsPerBatch) {
    const std::size_t batch = std::min(kWindowsPerBatch, windows - b);
    base::Result<> transformed =
        fft.TimeToFrequencyFFTWindows(samples + b * kWindow, batch, kWindow);
    if (!transformed) return std::move(transformed).error();
    if (log != nullptr) {
      for (std::size_t done = b + 1; done <= b + batch; ++done) {
        std::fprintf(log, "(%zu/%zu)\r", done, total);
      }
    }
  }
  return windows;
}

void BuildWaveSpectra(const std::uint16_t* spectra, int windows_per_wave, const Settings& settings,
                      WaveSpectra& out) {
  for (auto& row : out) row.fill(0.0);
  const int waves = std::min(settings.wave_count, kSectionWaves);
  for (int w = 0; w < waves; ++w) {
    const std::size_t first = static_cast<std::size_t>(w) * windows_per_wave;
    // Without avrg only the section's first window is added, still divided by windows_per_wave.
    const std::size_t used = settings.avrg ? static_cast<std::size_t>(windows_per_wave) : 1;
    for (std::size_t b = first; b < first + used; ++b) {
      AddWindowSpectrum(spectra + b * kWindow, windows_per_wave, out[w]);
    }
  }
}

Fundamental FindFundamental(const std::array<double, kBins>& spectrum, std::uint32_t samplingrate) {
  Fundamental f;
  for (int j = 1; j < kBins; ++j) {
    // The best value is kept truncated, so after 10.7 is stored as 10, a later bin of 10.2 still
    // takes over.
    if (spectrum[j] > f.pitchgain) {
      f.pitchgain = static_cast<std::int32_t>(spectrum[j]);
      // Truncated to whole Hz: bin 10 at 22050 Hz gives 215, not 215.33. Rounding down keeps the
      // bin's own harmonic number at 1 or above (here 1.0015), so it passes the h >= 1.0 test.
      f.pitch = static_cast<std::int32_t>(std::int64_t{j} * samplingrate / kWindow);
    }
  }
  return f;
}

double HarmonicNumber(int j, std::uint32_t samplingrate, std::int32_t pitch) {
  // 64-bit products: at rates the 32-bit ones handle they are the same.
  return static_cast<double>(std::int64_t{j} * samplingrate) /
         static_cast<double>(std::int64_t{pitch} * kWindow);
}

void Resynthesize(const WaveSpectra& spectra, std::uint32_t samplingrate, const Settings& settings,
                  const std::string& spectrum_dir, std::FILE* log, WaveTable& out) {
  out.fill(kSilence);
  std::FILE* verbose_log = settings.verbose >= 1 ? log : nullptr;
  double maxval = 0.0;  // over every intermediate sum of every wave so far
  for (int i = 0; i < settings.wave_count; ++i) {
    const std::string name = spectrum_dir + "/spectr" + std::to_string(i) + ".txt";
    std::FILE* text = spectrum_dir.empty() ? nullptr : std::fopen(name.c_str(), "w");

    const std::array<double, kBins>& ws = spectra[i];
    std::array<double, kWaveSamples> waves{};
    const Fundamental fundamental = FindFundamental(ws, samplingrate);
    // A pitch of 0 would divide by zero in HarmonicNumber. Bin 511 is left out because the peak
    // test reads ws[j + 1].
    for (int j = 1; fundamental.pitch != 0 && j < kBins - 1; ++j) {
      const double h = HarmonicNumber(j, samplingrate, fundamental.pitch);
      const bool candidate =
          h >= 1.0 && h <= settings.maxharm && ws[j - 1] < ws[j] && ws[j + 1] < ws[j];
      if (!candidate) continue;
      // Only a fraction just above a whole number passes: 2.05 counts as harmonic 2, while 2.95 is
      // rejected.
      if (h - std::floor(h) < 0.1) {
        if (verbose_log) std::fprintf(verbose_log, "harmonic %2.3f at %5.3f\n", h, ws[j]);
        // With periode 2 and multiplier 1, harmonic 1 makes one full cycle over the 64 samples.
        for (int k = 0; k < kWaveSamples; ++k) {
          waves[k] +=
              std::sin(std::floor(h) * ((M_PI * settings.periode * k) / 64) * settings.multiplier) *
              ws[j];
          maxval = std::max(maxval, std::fabs(waves[k]));
        }
      } else if (settings.verbose == 2 && log) {
        std::fprintf(log, "harmonic %f rejected\n", h);
      }
    }

    // maxval is at least every |waves[k]|, so v stays within 0..254. It is not reset between
    // waves, so a wave quieter than an earlier one stays quieter.
    for (int k = 0; k < kWaveSamples; ++k) {
      // While no wave has sounded, maxval is 0 and every sample is silence.
      const int v =
          maxval == 0.0 ? kSilence : kSilence + static_cast<int>(127.0 * waves[k] / maxval);
      out[static_cast<std::size_t>(i) * kWaveSamples + k] = static_cast<std::uint8_t>(v);
      if (text) std::fprintf(text, "%d\n", v);
    }
    if (text) {
      std::fclose(text);
      if (verbose_log) std::fprintf(verbose_log, "wrote %s\n", name.c_str());
    }
  }
}

}  // namespace resynth
