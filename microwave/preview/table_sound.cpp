/*
 * Builds the complete sound, cycles and spectra together, before handing it out as const.
 */
#include "table_sound.h"

#include <cstdlib>

namespace preview {

std::shared_ptr<const TableSound> MakeTableSound(const audio::TableCycles& cycles,
                                                 std::uint64_t serial, corvex::Corvex& fft) {
  auto sound = std::make_shared<TableSound>();
  sound->cycles = cycles;
  sound->serial = serial;
  constexpr int n = static_cast<int>(audio::kPlayedSamples);
  // Only the width can fail, and 128 is a valid one.
  if (!fft.SetFFTWindowWidth(n)) std::abort();
  std::array<corvex::complex, audio::kPlayedSamples> work{};
  for (std::size_t p = 0; p < mw::kTableEntries; ++p) {
    // The transform overwrites work, so it is refilled for each position.
    for (std::size_t k = 0; k < work.size(); ++k) work[k] = {cycles[p][k], 0.0f};
    if (!fft.fft(work.data(), n)) std::abort();
    // The input is real, so bins 65 to 127 only mirror bins 63 to 1 as conjugates and are dropped.
    for (std::size_t h = 0; h < kSpectrumBins; ++h) sound->spectra[p][h] = work[h];
  }
  return sound;
}

}  // namespace preview
