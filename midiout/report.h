// What the MIDI output and input report, and the codes of their reports.
#pragma once

#include <cstdint>
#include <string>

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
inline constexpr std::uint16_t kInformation = 0;
inline constexpr std::uint16_t kNoMidiSystem = 1;
inline constexpr std::uint16_t kNoSuchPort = 2;
inline constexpr std::uint16_t kOpenFailed = 3;
inline constexpr std::uint16_t kSendFailed = 4;
inline constexpr std::uint16_t kPortLost = 5;
inline constexpr std::uint16_t kInvalidMessage = 6;
inline constexpr std::uint16_t kInvalidSetting = 7;
inline constexpr std::uint16_t kDroppedNoPort = 8;
inline constexpr std::uint16_t kReceiveDropped = 9;

struct MidiReport {
  std::uint16_t code = kInformation;
  std::string text;  // names the port and the cause
};

}  // namespace midiout
