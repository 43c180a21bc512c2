// The instrument's wave dump and wavetable control dump, for the Microwave
// and the Microwave II. This module is the only place that lays out these
// messages: their framing bytes, headers, number fields and checksums.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mw {

enum class Model : std::uint8_t { Microwave, MicrowaveII };

using Message = std::vector<std::uint8_t>;

inline constexpr std::size_t kWaveSamples = 64;
inline constexpr std::size_t kTableEntries = 64;
using Wave = std::array<std::uint8_t, kWaveSamples>;
using ControlTable = std::array<std::uint16_t, kTableEntries>;

// A control-table position that holds no wave of its own.
inline constexpr std::uint16_t kEmptyEntry = 0xFFFF;

inline constexpr std::uint8_t kSysexStart = 0xF0;
inline constexpr std::uint8_t kSysexEnd = 0xF7;
inline constexpr std::uint8_t kManufacturerId = 0x3E;
inline constexpr std::uint8_t kDataMask = 0x7F;

// Offsets shared by every message of both models.
inline constexpr std::size_t kModelOffset = 2;
inline constexpr std::size_t kDeviceOffset = 3;
inline constexpr std::size_t kCommandOffset = 4;
inline constexpr std::size_t kNumberOffset = 5;

struct ModelLayout {
  std::uint8_t model_byte;
  std::uint8_t wave_dump_command;
  std::uint8_t table_dump_command;
  std::size_t wave_number_bytes;   // 4 nibbles, or two 7-bit bytes
  std::size_t table_number_bytes;  // 1 byte, or two 7-bit bytes
  std::size_t wave_dump_length;
  std::size_t table_dump_length;
};

inline constexpr ModelLayout kMicrowaveLayout{0x00, 0x44, 0x45, 4, 1, 139, 264};
inline constexpr ModelLayout kMicrowaveIILayout{0x0E, 0x12, 0x13, 2, 2, 137, 265};

constexpr const ModelLayout& LayoutOf(Model model) {
  return model == Model::Microwave ? kMicrowaveLayout : kMicrowaveIILayout;
}

// The window programs keep the model as its model byte (0 or 14).
std::optional<Model> ModelFromCode(int model_code);

// "Microwave" or "Microwave II".
const char* ModelName(Model model);

// Why `message` is not one whole message for `model` as stored in a .syx
// file: it must open with F0 and the maker and model bytes, carry only 7-bit
// data and close with F7. Empty when it is whole. Catches a dump written for
// the other model and cut to this model's length.
std::optional<std::string> WholeMessageProblem(std::span<const std::uint8_t> message, Model model);

// Where the checksum of a Microwave II wave dump starts. The Microwave always
// sums from byte 5.
enum class ChecksumStart {
  AfterNumber,      // byte 7: the samples only
  IncludingNumber,  // byte 5: the two number bytes and the samples
};

// Sum of message[first..last], inclusive, keeping the low seven bits.
std::uint8_t SysexChecksum(std::span<const std::uint8_t> message, std::size_t first,
                           std::size_t last);

// Every number takes part with its low bits only: device and table numbers
// with 7 bits per data byte, Microwave wave numbers and control-table entries
// with their low 16 bits, Microwave II wave numbers with 14 bits.
Message BuildWaveDump(Model model, int device, std::int64_t wave_number, const Wave& samples,
                      ChecksumStart checksum_start = ChecksumStart::AfterNumber);

Message BuildWavetableDump(Model model, int device, int table_number, const ControlTable& entries);

}  // namespace mw
