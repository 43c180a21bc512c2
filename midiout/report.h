// What the MIDI output and input report, and the codes of their reports.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "base/result.h"

namespace midiout {

// Report codes. Windows show every output report except those with code
// kInformation or kDroppedNoPort, so no real failure uses either.
//
//   0 kInformation     a note that needs no action (none is sent at present)
//   1 kNoMidiSystem    no MIDI system to open a port on: no ALSA sequencer and
//                      no JACK server, or MIDIOUT_API names neither
//   2 kNoSuchPort      the index is outside -1 .. PortCount() - 1, or the
//                      listed port has gone by the time it is opened
//   3 kOpenFailed      the MIDI system refused to create or connect the port
//   4 kSendFailed      a message could not be handed to the MIDI system
//                      (too large for it, or the system stopped taking data)
//   5 kPortLost        the open port vanished, was disconnected, or its MIDI
//                      system shut down; the port is closed
//   6 kInvalidMessage  not sent: not one whole SysEx message (F0 .. F7 with
//                      7-bit data) or not a three-byte channel message
//   7 kInvalidSetting  a setting was out of range and was not taken as given
//   8 kDroppedNoPort   the message was dropped because no port is open
//   9 kReceiveDropped  input only: a received message was dropped, being
//                      larger than a message may be, cut off before its end,
//                      or arriving while the queue was full; the text names
//                      the size
enum ReportCode : std::uint16_t {
  kInformation = 0,
  kNoMidiSystem = 1,
  kNoSuchPort = 2,
  kOpenFailed = 3,
  kSendFailed = 4,
  kPortLost = 5,
  kInvalidMessage = 6,
  kInvalidSetting = 7,
  kDroppedNoPort = 8,
  kReceiveDropped = 9,
};

struct MidiReport {
  ReportCode code = kInformation;
  std::string text;  // names the port and the cause
};

// How reports name a port.
inline std::string PortLabel(const std::string& port_name) {
  return "MIDI port \"" + port_name + "\"";
}

// A failure as the MIDI systems' backends return it: the report code rides
// in the error's domain code, the cause in its text.
inline base::Error Failure(ReportCode code, std::string cause) {
  return base::Error{base::Code::kSystem, std::move(cause), 0, code};
}

// The report code of a failure made by Failure(); kSendFailed for any other.
inline ReportCode CodeOf(const base::Error& error) {
  return error.domain_code ? static_cast<ReportCode>(*error.domain_code) : kSendFailed;
}

}  // namespace midiout
