// The real MIDI input of a program, over the system's MIDI services.
#pragma once

#include <memory>
#include <string>

#include "midiout/input.h"

namespace midiout {

// `client_name` names the program's input to the MIDI system; it is also
// the name of its own virtual port (port -1). Never fails: without a MIDI
// system the input has no ports and reports an error when asked to open one.
std::unique_ptr<Input> CreateInput(const std::string& client_name);

}  // namespace midiout
