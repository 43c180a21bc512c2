// A MIDI input: list the ports that send, open one (or the program's own
// port for others to connect to), and receive whole messages: SysEx messages
// joined across the packets they came in, and channel messages.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "midiout/port_side.h"

namespace midiout {

// The input ports are those that send to a program. Closing forgets what
// was received and not taken.
class Input : public PortSide {
 public:
  // The next whole message received, waiting at most `limit` for it; nullopt
  // when none came in time, or when no port is open (reported with
  // kDroppedNoPort). Messages dropped on the way (kReceiveDropped) and a lost
  // port are reported before it returns.
  virtual std::optional<std::vector<std::uint8_t>> Receive(std::chrono::milliseconds limit) = 0;
};

}  // namespace midiout
