// The MIDI output that both window programs own: list ports, open one, send
// channel messages and whole SysEx messages, and report failures.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "midiout/report.h"

namespace midiout {

// What an output reports: MidiReport and its codes (report.h).
using OutputError = MidiReport;

class Output {
 public:
  using ErrorHandler = std::function<void(const OutputError&)>;

  virtual ~Output() = default;

  // Number of output ports; port -1 is the program's own virtual port.
  // Each call takes a fresh list of the system's ports; PortName and Open
  // refer to the list taken by the last call, so a menu filled from it opens
  // the port it shows.
  virtual int PortCount() = 0;
  // Name of port `index`, for index -1 .. PortCount() - 1.
  virtual std::string PortName(int index) = 0;
  // Closes any open port first. Failures are reported; returns success.
  virtual bool Open(int index) = 0;
  // Closing while nothing is open is fine.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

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

  // Reports what was noticed in the background since the last call (a port
  // that vanished, a server that stopped); windows call it from a timer, so
  // that a loss is shown when it happens rather than at the next send.
  virtual void ReportNoticed() = 0;

  // Reports arrive on the thread that called the failing operation; what is
  // noticed in the background is reported at the next call, ReportNoticed
  // included. An output is used from one thread at a time.
  void SetErrorHandler(ErrorHandler handler) { handler_ = std::move(handler); }

 protected:
  void Report(std::uint16_t code, std::string text) const {
    if (handler_) handler_(OutputError{code, std::move(text)});
  }

 private:
  ErrorHandler handler_;
};

}  // namespace midiout
