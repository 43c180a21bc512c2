// What the output needs from one MIDI system beyond the ports.
#pragma once

#include <cstdint>
#include <span>

#include "midiout/port_backend.h"

namespace midiout {

class Backend : public PortBackend {
 public:
  // Returns once the system has taken the whole message.
  virtual base::Result<> Send(std::span<const std::uint8_t> message) = 0;
  // Returns once every message taken so far has left the program.
  virtual base::Result<> Drain() = 0;
  // How many of the messages taken have not left the program yet; after a
  // failure, those that never will.
  virtual std::size_t Unsent() const = 0;

  // How many other ports are connected to the program's open port. Nothing
  // reaches the own virtual port until something connects to it.
  virtual base::Result<> CountConnections(std::size_t& count) = 0;
};

}  // namespace midiout
