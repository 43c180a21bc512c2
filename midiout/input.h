// A MIDI input: list the ports that send, open one (or the program's own
// port for others to connect to), and receive whole messages: SysEx messages
// joined across the packets they came in, and channel messages.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "midiout/report.h"

namespace midiout {

class Input {
 public:
  using ErrorHandler = std::function<void(const MidiReport&)>;

  virtual ~Input() = default;

  // Number of ports that send; port -1 is the program's own virtual port.
  // Each call takes a fresh list; PortName and Open refer to the list taken
  // by the last call.
  virtual int PortCount() = 0;
  // Name of port `index`, for index -1 .. PortCount() - 1.
  virtual std::string PortName(int index) = 0;
  // Closes any open port first. Failures are reported; returns success.
  virtual bool Open(int index) = 0;
  // Closing while nothing is open is fine. What was received and not taken
  // is forgotten.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // The next whole message received, waiting at most `limit` for it; nullopt
  // when none came in time, or when no port is open (reported with
  // kDroppedNoPort). Messages dropped on the way (kReceiveDropped) and a lost
  // port are reported before it returns.
  virtual std::optional<std::vector<std::uint8_t>> Receive(std::chrono::milliseconds limit) = 0;

  // Reports what was noticed in the background since the last call.
  virtual void ReportNoticed() = 0;

  // Reports arrive on the thread that called; an input is used from one
  // thread at a time.
  void SetErrorHandler(ErrorHandler handler) { handler_ = std::move(handler); }

 protected:
  void Report(std::uint16_t code, std::string text) const {
    if (handler_) handler_(MidiReport{code, std::move(text)});
  }

 private:
  ErrorHandler handler_;
};

}  // namespace midiout
