// The real MIDI output of a program, over the system's MIDI services.
#pragma once

#include <memory>
#include <string>

#include "midiout/output.h"

namespace midiout {

// `client_name` names the program to the MIDI system; it is also the name of
// the program's own virtual port (port -1). Never fails: without a MIDI
// system the output has no ports and reports an error when asked to open one.
std::unique_ptr<Output> CreateOutput(const std::string& client_name);

}  // namespace midiout
