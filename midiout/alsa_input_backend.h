// Input through the ALSA sequencer, over RtMidi.
#pragma once

#include <memory>
#include <string>

#include "midiout/input_backend.h"

namespace midiout {

// Null when the sequencer cannot be opened; `why_not` then says why.
std::unique_ptr<InputBackend> CreateAlsaInputBackend(const std::string& client_name,
                                                     std::string& why_not);

}  // namespace midiout
