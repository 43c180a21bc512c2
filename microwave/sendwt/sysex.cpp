#include "sysex.h"

namespace mw {
namespace {

void AppendNibbles(Message& out, std::uint64_t value) {
  const auto v = static_cast<std::uint16_t>(value);
  out.push_back((v >> 12) & 0x0F);
  out.push_back((v >> 8) & 0x0F);
  out.push_back((v >> 4) & 0x0F);
  out.push_back(v & 0x0F);
}

// A number split into two 7-bit data bytes, high part first.
void AppendSevenBitPair(Message& out, std::uint64_t value) {
  out.push_back((value >> 7) & kDataMask);
  out.push_back(value & kDataMask);
}

Message StartMessage(const ModelLayout& layout, int device, std::uint8_t command,
                     std::size_t length) {
  Message out;
  out.reserve(length);
  out.push_back(kSysexStart);
  out.push_back(kManufacturerId);
  out.push_back(layout.model_byte);
  out.push_back(static_cast<std::uint8_t>(device) & kDataMask);
  out.push_back(command);
  return out;
}

void FinishMessage(Message& out, std::size_t checksum_first) {
  out.push_back(SysexChecksum(out, checksum_first, out.size() - 1));
  out.push_back(kSysexEnd);
}

}  // namespace

std::optional<Model> ModelFromCode(int model_code) {
  if (model_code == kMicrowaveLayout.model_byte) return Model::Microwave;
  if (model_code == kMicrowaveIILayout.model_byte) return Model::MicrowaveII;
  return std::nullopt;
}

const char* ModelName(Model model) {
  return model == Model::Microwave ? "Microwave" : "Microwave II";
}

std::optional<std::string> WholeMessageProblem(std::span<const std::uint8_t> message, Model model) {
  const std::size_t n = message.size();
  if (n <= kCommandOffset || message[0] != kSysexStart || message[1] != kManufacturerId) {
    return std::string("does not start with a Waldorf SysEx header");
  }
  if (message[kModelOffset] != LayoutOf(model).model_byte) {
    const auto other = ModelFromCode(message[kModelOffset]);
    return "holds a " + std::string(other ? ModelName(*other) : "foreign") + " message, not a " +
           ModelName(model) + " one";
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if (message[i] & 0x80) {
      return "is not one whole " + std::string(ModelName(model)) + " message of " +
             std::to_string(n) + " bytes (byte " + std::to_string(i) + " is not a data byte)";
    }
  }
  if (message[n - 1] != kSysexEnd) {
    return "is not one whole " + std::string(ModelName(model)) + " message of " +
           std::to_string(n) + " bytes (it does not end there with F7)";
  }
  return std::nullopt;
}

std::uint8_t SysexChecksum(std::span<const std::uint8_t> message, std::size_t first,
                           std::size_t last) {
  unsigned sum = 0;
  for (std::size_t i = first; i <= last && i < message.size(); ++i) sum += message[i];
  return static_cast<std::uint8_t>(sum & kDataMask);
}

Message BuildWaveDump(Model model, int device, std::int64_t wave_number, const Wave& samples,
                      ChecksumStart checksum_start) {
  const ModelLayout& layout = LayoutOf(model);
  Message out = StartMessage(layout, device, layout.wave_dump_command, layout.wave_dump_length);
  const auto number = static_cast<std::uint64_t>(wave_number);
  if (model == Model::Microwave) {
    AppendNibbles(out, number);
  } else {
    AppendSevenBitPair(out, number);
  }
  for (std::uint8_t sample : samples) {
    out.push_back(sample >> 4);
    out.push_back(sample & 0x0F);
  }
  const bool sum_number =
      model == Model::Microwave || checksum_start == ChecksumStart::IncludingNumber;
  FinishMessage(out, sum_number ? kNumberOffset : kNumberOffset + layout.wave_number_bytes);
  return out;
}

Message BuildWavetableDump(Model model, int device, int table_number, const ControlTable& entries) {
  const ModelLayout& layout = LayoutOf(model);
  Message out = StartMessage(layout, device, layout.table_dump_command, layout.table_dump_length);
  const auto number = static_cast<std::uint64_t>(table_number);
  if (model == Model::Microwave) {
    out.push_back(number & kDataMask);
  } else {
    AppendSevenBitPair(out, number);
  }
  for (std::uint16_t entry : entries) AppendNibbles(out, entry);
  const bool sum_number = model == Model::Microwave;
  FinishMessage(out, sum_number ? kNumberOffset : kNumberOffset + layout.table_number_bytes);
  return out;
}

}  // namespace mw
