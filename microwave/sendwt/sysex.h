// The instrument's wave dump and wavetable control dump, for the Microwave
// and the Microwave II. This module is the only place that lays out these
// messages: their framing bytes, headers, number fields and checksums. The
// numbers it lays them out by are the catalogue's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "instrument/catalogue.h"

namespace mw {

using Message = std::vector<std::uint8_t>;
using Wave = std::array<std::uint8_t, kWaveSamples>;
using ControlTable = std::array<std::uint16_t, kTableEntries>;

// Sum of message[first..last], inclusive, keeping the low seven bits.
std::uint8_t SysexChecksum(std::span<const std::uint8_t> message, std::size_t first,
                           std::size_t last);

// Every number takes part with its low bits only: device and table numbers
// with 7 bits per data byte, Microwave wave numbers and control-table entries
// with their low 16 bits, Microwave II wave numbers with 14 bits.
Message BuildWaveDump(Model model, int device, std::int64_t wave_number, const Wave& samples);

Message BuildWavetableDump(Model model, int device, int table_number, const ControlTable& entries);

}  // namespace mw
