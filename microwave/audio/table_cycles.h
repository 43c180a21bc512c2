// The cycle the instrument plays at each of a wavetable's 64 positions. A
// position with a wave of its own plays it; the positions between two of
// them blend the two linearly, as the instrument sweeps from one to the
// next; positions before the first and after the last hold those.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "played_cycle.h"

namespace audio {

// A played cycle of full scale 1.0: the sample values around 128, over 128.
using Cycle = std::array<float, kPlayedSamples>;
using TableCycles = std::array<Cycle, mw::kTableEntries>;

// The played cycle of `wave` at full scale 1.0.
Cycle FullScaleCycle(const mw::Wave& wave);

// `at_position[p]` is the wave standing at position p, or nullopt for an
// empty position. No wave at all gives silence everywhere.
TableCycles CyclesOfTable(std::span<const std::optional<mw::Wave>, mw::kTableEntries> at_position);

}  // namespace audio
