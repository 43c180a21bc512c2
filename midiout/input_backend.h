// What the input needs from one MIDI system (ALSA sequencer or JACK). Like
// the output's backends it never throws and never reports by itself.
#pragma once

#include <string>
#include <vector>

#include "midiout/backend.h"
#include "midiout/packet_ring.h"

namespace midiout {

// Bytes of packets the input holds while the program does not read: room
// for the user memory of an instrument several times over.
inline constexpr std::size_t kInputQueueBytes = std::size_t{1} << 20;

class InputBackend {
 public:
  virtual ~InputBackend() = default;

  // The system's ports that send, by names that stay stable while a port
  // exists.
  virtual Result ListPorts(std::vector<std::string>& names) = 0;
  // Opens the program's own input port and connects the named port to it.
  virtual Result Connect(const std::string& port_name) = 0;
  // Opens the program's own input port with no connection of its own.
  virtual Result OpenVirtual() = 0;
  // Removes the program's port; nothing is pushed once it returns. Safe
  // when closed.
  virtual void Close() = 0;

  // Where the packets of the open port arrive, in order.
  virtual PacketRing& Packets() = 0;

  // What was noticed in the background since the last call. With kPortLost
  // the port is closed.
  virtual Result Poll() = 0;
};

}  // namespace midiout
