// The MIDI output that both window programs own: list ports, open one, send
// channel messages and whole SysEx messages, and report failures.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

namespace midiout {

// Error codes of OutputError. Windows show every report except those with
// code kInformation or kDroppedNoPort, so no real failure uses either.
inline constexpr std::uint16_t kInformation = 0;
inline constexpr std::uint16_t kDroppedNoPort = 8;

struct OutputError {
  std::uint16_t code = kInformation;
  std::string text;  // names the port and the cause
};

class Output {
 public:
  using ErrorHandler = std::function<void(const OutputError&)>;

  virtual ~Output() = default;

  // Number of output ports; port -1 is the program's own virtual port.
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

  // Pause between consecutive SysEx messages, for instruments that drop
  // dumps sent back to back. 0 (the default) sends without a pause.
  virtual void SetSysexPause(std::chrono::milliseconds pause) = 0;

  // Reports arrive on the thread that called the failing operation.
  void SetErrorHandler(ErrorHandler handler) { handler_ = std::move(handler); }

 protected:
  void Report(std::uint16_t code, std::string text) const {
    if (handler_) handler_(OutputError{code, std::move(text)});
  }

 private:
  ErrorHandler handler_;
};

}  // namespace midiout
