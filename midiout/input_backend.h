// What the input needs from one MIDI system beyond the ports: where the
// packets of the open port arrive. Nothing is pushed once Close returns.
#pragma once

#include "midiout/packet_ring.h"
#include "midiout/port_backend.h"

namespace midiout {

// Bytes of packets the input holds while the program does not read: room
// for the user memory of an instrument several times over.
inline constexpr std::size_t kInputQueueBytes = std::size_t{1} << 20;

class InputBackend : public PortBackend {
 public:
  // Where the packets of the open port arrive, in order.
  virtual PacketRing& Packets() = 0;
};

}  // namespace midiout
