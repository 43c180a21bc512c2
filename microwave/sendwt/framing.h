// The one place that writes the frame of every message this module builds:
// F0, the maker and model bytes, the device and the command, and at the end
// the checksum (for the dumps) and F7.
#pragma once

#include <cstdint>

#include "sysex.h"

namespace mw::framing {

// F0 3E <model byte> <device, low 7 bits> <command>, with room for `length`.
Message Start(Model model, int device, std::uint8_t command, std::size_t length);

// The number in `encoding`, only the bits that fit.
void AppendNumber(Message& out, NumberEncoding encoding, std::uint64_t value);

// The low seven bits of `value`: a data byte.
std::uint8_t Data(int value);

// The checksum of out[checksum_first..] and F7.
void FinishWithChecksum(Message& out, std::size_t checksum_first);

// F7 alone.
void Finish(Message& out);

}  // namespace mw::framing
