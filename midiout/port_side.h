// What a MIDI output and a MIDI input share: the list of the system's ports
// they can connect with, opening one (or the program's own port for others
// to connect to), and reports.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "midiout/port_id.h"
#include "midiout/report.h"

namespace midiout {

class PortSide {
 public:
  using ErrorHandler = std::function<void(const MidiReport&)>;

  virtual ~PortSide() = default;

  // Number of ports; port -1 is the program's own virtual port. Each call
  // takes a fresh list of the system's ports; PortName and Open refer to the
  // list taken by the last call, so a menu filled from it opens the port it
  // shows.
  virtual int PortCount() = 0;
  // Name of port `index`, for index -1 .. PortCount() - 1.
  virtual std::string PortName(int index) = 0;
  // Closes any open port first. Failures are reported; returns success.
  virtual bool Open(int index) = 0;
  // Closing while nothing is open is fine.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // The ports as identities, from a fresh listing, the own port first.
  std::vector<PortId> Ports() { return ListPortIds(*this); }
  // Opens the port by its name, whatever its number is by now; a port that
  // is gone is reported (kNoSuchPort). Closes any open port first.
  bool OpenPort(const PortId& port) {
    const std::optional<int> index = IndexNow(*this, port);
    if (index) return Open(*index);
    Close();
    Report(kNoSuchPort, PortLabel(port.name) + ": cannot open: the port is no longer there");
    return false;
  }

  // Reports what was noticed in the background since the last call (a port
  // that vanished, a server that stopped); windows call it from a timer, so
  // that a loss is shown when it happens rather than at the next call.
  virtual void ReportNoticed() = 0;

  // Reports arrive on the thread that called the failing operation; what is
  // noticed in the background is reported at the next call, ReportNoticed
  // included. An output or input is used from one thread at a time.
  void SetErrorHandler(ErrorHandler handler) { handler_ = std::move(handler); }

 protected:
  void Report(ReportCode code, std::string text) const {
    if (handler_) handler_(MidiReport{code, std::move(text)});
  }

 private:
  ErrorHandler handler_;
};

}  // namespace midiout
