/*
 * Builds the section spectra without holding the whole sound in memory. StreamWaveSpectra asks a
 * reader for just the windows that count, gathers them in a fixed batch, transforms the batch in
 * place and adds each window to its wave's row.
 */
#include "wave_sections.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

namespace resynth {
namespace {

constexpr std::size_t kBatch = 64;  // windows read and transformed together

}  // namespace

std::size_t WindowCount(std::size_t samples) {
  return std::max<std::size_t>(1, (samples + kWindow - 1) / kWindow);
}

void PrintProgress(std::FILE* log, std::size_t windows, std::size_t samples) {
  const std::size_t total = samples / kWindow;
  for (std::size_t done = 1; done <= windows; ++done) std::fprintf(log, "(%zu/%zu)\r", done, total);
}

base::Result<> StreamWaveSpectra(corvex::Corvex& fft, const WindowReader& read,
                                 int windows_per_wave, const Settings& settings, WaveSpectra& out) {
  for (auto& row : out) row.fill(0.0);
  std::unique_ptr<std::int16_t[]> batch(new (std::nothrow) std::int16_t[kBatch * kWindow]);
  if (!batch) return base::Error{base::Code::kOutOfMemory, "not enough memory to load sample."};
  // A batch can mix windows of several waves, so each slot remembers its row.
  std::array<int, kBatch> wave_of{};
  std::size_t filled = 0;

  auto transform_and_add = [&]() -> base::Result<> {
    // Lets the final call do nothing when the last batch was just emptied.
    if (filled == 0) return {};
    if (base::Result<> done = fft.TimeToFrequencyFFTWindows(batch.get(), filled, kWindow); !done) {
      return done;
    }
    for (std::size_t i = 0; i < filled; ++i) {
      // Signed and unsigned views of the batch may alias.
      const auto* bins = reinterpret_cast<const std::uint16_t*>(batch.get() + i * kWindow);
      AddWindowSpectrum(bins, windows_per_wave, out[static_cast<std::size_t>(wave_of[i])]);
    }
    filled = 0;
    return {};
  };

  const int waves = std::min(settings.wave_count, kSectionWaves);
  const std::size_t used = settings.avrg ? static_cast<std::size_t>(windows_per_wave) : 1;
  for (int w = 0; w < waves; ++w) {
    std::size_t b = static_cast<std::size_t>(w) * static_cast<std::size_t>(windows_per_wave);
    const std::size_t end = b + used;
    while (b < end) {
      // Bounded by the section's rest and the free slots: with sections of 100 averaged windows,
      // wave 0 reads 64 then 36, and wave 1 starts with 28.
      const std::size_t n = std::min(end - b, kBatch - filled);
      if (base::Result<> got = read(b, n, batch.get() + filled * kWindow); !got) return got;
      std::fill_n(wave_of.begin() + static_cast<std::ptrdiff_t>(filled), n, w);
      filled += n;
      b += n;
      if (filled == kBatch) {
        if (base::Result<> done = transform_and_add(); !done) return done;
      }
    }
  }
  // Handles the partly filled batch; without avrg at most 61 windows are read, so all of them are
  // transformed here.
  return transform_and_add();
}

}  // namespace resynth
