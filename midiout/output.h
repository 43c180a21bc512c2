// The MIDI output that both window programs own: list ports, open one, send
// channel messages and whole SysEx messages, and report failures.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "midiout/port_side.h"

namespace midiout {

// What an output reports: MidiReport and its codes (report.h).
using OutputError = MidiReport;

// The output ports are those a program sends to.
class Output : public PortSide {
 public:
  // Returns once the message has been taken; a message that cannot be sent
  // is reported (kDroppedNoPort while no port is open).
  virtual bool SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
  virtual bool SendSysex(std::span<const std::uint8_t> message) = 0;

  // Sends each message as one SysEx message, in order, then waits until all
  // of them have left the program, or until the MIDI system has been found
  // stalled (it ran no cycle for the stall limit, a few seconds). Returns true
  // once every message has left, even when the port failed after that (the
  // failure is then reported without a count). A failure that cost messages
  // is reported once, with how many were not sent; nothing is sent when one
  // of them is not a whole SysEx message.
  virtual bool SendSysexAll(std::span<const std::vector<std::uint8_t>> messages) = 0;

  // Waits until another port is connected to the open port, for at most
  // `limit`: the own virtual port (-1) reaches nobody until a patchbay or
  // another program connects it. True once there is a connection; false
  // when the limit passes (not reported) or on a failure (reported).
  virtual bool WaitForConnection(std::chrono::milliseconds limit) = 0;

  // Pause between consecutive SysEx messages, for instruments that drop
  // dumps sent back to back. 0 (the default) sends without a pause. The
  // pause runs from the moment the previous SysEx message has left, and
  // SendSysex waits it out before it sends.
  virtual void SetSysexPause(std::chrono::milliseconds pause) = 0;
};

}  // namespace midiout
