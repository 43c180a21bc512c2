// A wave as the loader keeps it: 64 signed 16-bit entries, entry k (here
// index k - 1) being sample k - 1, values 0..255 wherever a wave is shown,
// written or sent.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "sendwt/sysex.h"

namespace wavloader {

inline constexpr int kWaveLength = 64;
using WaveArray = std::array<std::int16_t, kWaveLength>;

enum class Side { Start, End };

// Where a side's entry is in a per-side array.
constexpr std::size_t SideIndex(Side s) {
  return s == Side::Start ? 0 : 1;
}

// Samples for a wave dump; entries are 0..255 by then.
mw::Wave ToSamples(const WaveArray& wave);

}  // namespace wavloader

namespace wavloader {

// One side's arrays: the wave as shown and written, the copy last read from
// its file (the editor mixes into it), and the editor's harmonic wave.
struct SideWaves {
  WaveArray wave{};
  WaveArray fileWave{};
  WaveArray harmonicWave{};

  bool operator==(const SideWaves&) const = default;
};

}  // namespace wavloader
