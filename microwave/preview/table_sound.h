// What the preview plays for one wavetable: the cycle at each of its 64
// positions, and the spectrum of each, from which the smooth mode builds
// band-limited cycles. Built once per change of the table on the control
// side and then only read, so the audio side may hold it while the control
// side builds the next one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Corvex/fft.h"
#include "audio/table_cycles.h"

namespace preview {

// Harmonics 0..64 of a 128-sample cycle, as the forward transform gives them.
inline constexpr std::size_t kSpectrumBins = audio::kPlayedSamples / 2 + 1;
using Spectrum = std::array<corvex::complex, kSpectrumBins>;

struct TableSound {
  audio::TableCycles cycles{};
  std::array<Spectrum, mw::kTableEntries> spectra{};
  // Different for every sound a Memory builds, so that what was derived
  // from an older one is never taken for this one's.
  std::uint64_t serial = 0;
};

// `fft` serves as work space; its width becomes at least 128.
std::shared_ptr<const TableSound> MakeTableSound(const audio::TableCycles& cycles,
                                                 std::uint64_t serial, corvex::Corvex& fft);

}  // namespace preview
