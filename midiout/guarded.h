// What the output and the input share in how they report: running a step
// so that nothing thrown leaves the library and the caller's handler runs
// only once the work is done.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "midiout/report.h"

namespace midiout {

template <typename Body>
void Guarded(std::vector<MidiReport>& reports, ReportCode code, const std::string& context,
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
