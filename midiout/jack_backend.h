// Output through a JACK server, on libjack directly: the JACK backend of
// RtMidi drops messages once a cycle's MIDI buffer is full and spins for
// ever when the server dies, so this one queues messages, lets out only
// what fits into each cycle, and notices when the server goes away.
#pragma once

#include <memory>
#include <string>

#include "midiout/backend.h"

namespace midiout {

// Connects to the server lazily (JACK_DEFAULT_SERVER names it) and never
// starts one.
std::unique_ptr<Backend> CreateJackBackend(const std::string& client_name);

}  // namespace midiout
