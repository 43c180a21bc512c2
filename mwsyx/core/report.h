// The lines `mwsyx info` prints: one per message, then a summary per file.
#pragma once

#include <string>

#include "sendwt/sysex_reader.h"
#include "syxfiles/syx_input.h"

namespace mwsyx {

// Column titles that go above the message lines.
std::string MessageHeading();

// Offset, model, kind, device, number with its user label, length, and
// "OK" or the checksum expected and found.
std::string MessageLine(const mw::ReadMessage& message);

// "waves.syx: 65 messages (1 wavetable control dump, 64 wave dumps), all good"
// or ", 2 problems" at the end.
std::string SummaryLine(const syxfiles::ReadFile& file);

}  // namespace mwsyx
