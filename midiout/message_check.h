// Checks that a message is one the MIDI systems pass on unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace midiout {

// Empty when `message` is one whole SysEx message: F0, 7-bit data, F7.
std::optional<std::string> CheckSysex(std::span<const std::uint8_t> message);

// Empty when the bytes form a channel message with two data bytes (note
// off/on, key pressure, controller, pitch bend).
std::optional<std::string> CheckChannelMessage(std::uint8_t status, std::uint8_t data1,
                                               std::uint8_t data2);

}  // namespace midiout
