// What the table Velmora writes plays at each of its 64 positions: the start
// wave, the instrument's blend towards the end wave, then the end wave held.
// A side with no wave to send plays as silence here, as in the preview,
// since what the instrument holds in that slot is not known.
#pragma once

#include "audio/table_cycles.h"
#include "velmora.h"

namespace wavloader {

audio::TableCycles MorphCycles(const Velmora& velmora);

}  // namespace wavloader
