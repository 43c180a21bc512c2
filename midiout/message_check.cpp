/*
 * Validates outgoing bytes before they are sent and describes the first problem found in an error
 * of code kBadInput. Each check relies on the ones before it, so their order matters. Nothing is
 * changed or stored, so the functions can be called from any thread.
 */
#include "midiout/message_check.h"

#include <cstdio>
#include <string>
#include <utility>

namespace midiout {
namespace {

constexpr std::uint8_t kSysexStart = 0xF0;
constexpr std::uint8_t kSysexEnd = 0xF7;
constexpr std::uint8_t kStatusBit = 0x80;
constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t kChannelPressure = 0xD0;

base::Error Bad(std::string text) {
  return {base::Code::kBadInput, std::move(text)};
}

std::string Hex(std::uint8_t b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", b);
  return buf;
}

}  // namespace

base::Result<> CheckSysex(std::span<const std::uint8_t> message) {
  // Must come first: front() and back() are undefined on an empty span.
  if (message.size() < 2) {
    return Bad("a SysEx message needs at least F0 and F7, but " + std::to_string(message.size()) +
               " byte(s) were given");
  }
  if (message.front() != kSysexStart) {
    return Bad("a SysEx message starts with F0, not " + Hex(message.front()));
  }
  if (message.back() != kSysexEnd) {
    return Bad("a SysEx message ends with F7, not " + Hex(message.back()));
  }
  // Looks only between the two frame bytes, so F0 F7 without data passes, and F0 10 90 F7 fails at
  // byte 2.
  for (std::size_t i = 1; i + 1 < message.size(); ++i) {
    if (message[i] & kStatusBit) {
      return Bad("byte " + std::to_string(i) + " of the SysEx message is " + Hex(message[i]) +
                 "; data bytes must be below 0x80");
    }
  }
  return {};
}

base::Result<> CheckChannelMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  // Leaves 0x80 to 0xEF, the statuses that carry a channel in their low four bits.
  if (!(status & kStatusBit) || status >= kSysexStart) {
    return Bad("status byte " + Hex(status) + " is not a channel message");
  }
  const std::uint8_t kind = status & 0xF0;
  if (kind == kProgramChange || kind == kChannelPressure) {
    return Bad("status byte " + Hex(status) + " takes one data byte, not two");
  }
  // The OR has its top bit set if either byte does: 0x40 | 0x80 is 0xC0, which is refused.
  if ((data1 | data2) & kStatusBit) {
    return Bad("data bytes must be below 0x80, but " + Hex(data1) + " " + Hex(data2) +
               " were given");
  }
  return {};
}

}  // namespace midiout
