// Requests for one dump, which the instrument answers with the wave dump or
// the wavetable control dump of that slot. Only models whose request format
// is known take them (the catalogue's `requests`).
#pragma once

#include <optional>

#include "sysex.h"

namespace mw {

// Wave `wave_number` and wavetable `table_number` as sent, with the low
// bits that fit the dump's number field. Nullopt for a model that takes no
// requests.
std::optional<Message> BuildWaveRequest(Model model, int device, int wave_number);
std::optional<Message> BuildTableRequest(Model model, int device, int table_number);

}  // namespace mw
