// What the output and the input alike need from one MIDI system (ALSA
// sequencer or JACK). A backend never throws and never reports by itself: it
// returns the cause of a failure (midiout::Failure), and the output or input
// turns it into a report that names the port.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "midiout/report.h"

namespace midiout {

class PortBackend {
 public:
  virtual ~PortBackend() = default;

  // The system's ports of the other direction (those the output sends to,
  // those the input receives from), by names that stay stable while a port
  // exists.
  virtual base::Result<> ListPorts(std::vector<std::string>& names) = 0;
  // Opens the program's own port and connects it with the named port.
  virtual base::Result<> Connect(const std::string& port_name) = 0;
  // Opens the program's own port with no connection of its own.
  virtual base::Result<> OpenVirtual() = 0;
  // Removes the program's port (the output sends what was taken first).
  // Safe when closed.
  virtual void Close() = 0;

  // What was noticed in the background since the last call. With kPortLost
  // (a port that vanished, a server that stopped) the port is closed.
  virtual base::Result<> Poll() = 0;
};

}  // namespace midiout
