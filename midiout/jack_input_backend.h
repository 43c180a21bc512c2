// Input through a JACK server, on libjack: the process callback copies each
// MIDI event into the input's queue, and the reading thread joins them.
#pragma once

#include <memory>
#include <string>

#include "midiout/input_backend.h"

namespace midiout {

// Connects to the server lazily (JACK_DEFAULT_SERVER names it) and never
// starts one.
std::unique_ptr<InputBackend> CreateJackInputBackend(const std::string& client_name);

}  // namespace midiout
