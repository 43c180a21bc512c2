// The control tables the programs send: which wave stands at which position
// of a wavetable. Positions that name no wave hold the empty entry.
#pragma once

#include <cstdint>

#include "sysex.h"

namespace mw {

// Positions 0..60 name the waves first_wave .. first_wave + 60; 61..63 are
// empty. Wave numbers keep their low 16 bits.
ControlTable ConsecutiveWavesTable(std::int64_t first_wave);

// Position 0 names `start_wave`, position 60 `end_wave`; every other
// position is empty, so the instrument sweeps from one to the other.
ControlTable StartEndTable(std::int64_t start_wave, std::int64_t end_wave);

}  // namespace mw
