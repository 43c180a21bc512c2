// A MIDI port as a listing shows it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace midiout {

// `id` is the port's number in the listing it came from (-1: the program's
// own virtual port); `name` stays the port's while it exists, so opening by
// a PortId reaches that port even after the ports were listed anew and the
// numbers moved.
struct PortId {
  std::string name;
  int id = -1;

  friend bool operator==(const PortId&, const PortId&) = default;
};

// A fresh listing of an output's or an input's ports, the own port first.
template <typename Side>
std::vector<PortId> ListPortIds(Side& side) {
  const int count = side.PortCount();
  std::vector<PortId> ports;
  for (int index = -1; index < count; ++index) ports.push_back({side.PortName(index), index});
  return ports;
}

// The number `port` has in a fresh listing; nullopt once it is gone.
template <typename Side>
std::optional<int> IndexNow(Side& side, const PortId& port) {
  if (port.id == -1) return -1;
  const int count = side.PortCount();
  for (int index = 0; index < count; ++index) {
    if (side.PortName(index) == port.name) return index;
  }
  return std::nullopt;
}

}  // namespace midiout
