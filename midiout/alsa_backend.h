// Output through the ALSA sequencer, over RtMidi.
#pragma once

#include <memory>
#include <string>

#include "midiout/backend.h"

namespace midiout {

// An RtMidi error text without the function name RtMidi puts in front.
std::string RtMidiText(const std::string& text);

// Whether the sequencer's device can be opened; `why_not` says why not.
bool AlsaSequencerPresent(std::string& why_not);

// Null when the sequencer cannot be opened; `why_not` then says why.
std::unique_ptr<Backend> CreateAlsaBackend(const std::string& client_name, std::string& why_not);

}  // namespace midiout
