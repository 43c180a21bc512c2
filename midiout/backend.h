// What the output needs from one MIDI system (ALSA sequencer or JACK). A
// backend never throws and never reports by itself: it returns the cause of
// a failure, and the output turns it into a report that names the port.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "midiout/output.h"

namespace midiout {

struct Failure {
  std::uint16_t code;
  std::string cause;
};

// Empty on success.
using Result = std::optional<Failure>;

class Backend {
 public:
  virtual ~Backend() = default;

  // The system's output ports, by names that stay stable while a port exists.
  virtual Result ListPorts(std::vector<std::string>& names) = 0;

  // Opens the program's own port and connects it to the named port.
  virtual Result Connect(const std::string& port_name) = 0;
  // Opens the program's own port with no connection of its own.
  virtual Result OpenVirtual() = 0;
  // Sends what was taken, then removes the program's port. Safe when closed.
  virtual void Close() = 0;

  // Returns once the system has taken the whole message.
  virtual Result Send(std::span<const std::uint8_t> message) = 0;
  // Returns once every message taken so far has left the program.
  virtual Result Drain() = 0;
  // How many of the messages taken have not left the program yet; after a
  // failure, those that never will.
  virtual std::size_t Unsent() const = 0;

  // How many other ports are connected to the program's open port. Nothing
  // reaches the own virtual port until something connects to it.
  virtual Result CountConnections(std::size_t& count) = 0;

  // What was noticed in the background since the last call. With kPortLost
  // (a port that vanished, a server that stopped) the port is closed.
  virtual Result Poll() = 0;
};

}  // namespace midiout
