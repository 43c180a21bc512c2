// What the output and the input share in how they report: the name of a
// port in a report, and running a step so that nothing thrown leaves the
// library and the caller's handler runs only once the work is done.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "midiout/report.h"

namespace midiout {

inline std::string PortLabel(const std::string& port_name) {
  return "MIDI port \"" + port_name + "\"";
}

template <typename Body>
void Guarded(std::vector<MidiReport>& reports, std::uint16_t code, const std::string& context,
             Body body) {
  try {
    body();
  } catch (const std::exception& e) {
    reports.push_back({code, context + ": internal error: " + e.what()});
  } catch (...) {
    reports.push_back({code, context + ": internal error"});
  }
}

}  // namespace midiout
