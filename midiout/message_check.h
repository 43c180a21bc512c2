// Checks that a message is one the MIDI systems pass on unchanged.
#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"

namespace midiout {

// Succeeds when `message` is one whole SysEx message: F0, 7-bit data, F7;
// otherwise the error says what is wrong with it.
base::Result<> CheckSysex(std::span<const std::uint8_t> message);

// Succeeds when the bytes form a channel message with two data bytes (note
// off/on, key pressure, controller, pitch bend).
base::Result<> CheckChannelMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

}  // namespace midiout
