/*
 * Lays out the dumps in sending order: header, number, body, checksum and F7. The framing
 * functions append to the message they are given, so their calls must follow that order; the
 * model's layout supplies the command, the number encoding and the place where the checksum
 * starts.
 */
#include "sysex.h"

#include "framing.h"

namespace mw {
namespace framing {

Message Start(Model model, int device, std::uint8_t command, std::size_t length) {
  Message out;
  out.reserve(length);
  out.push_back(kSysexStart);
  out.push_back(kManufacturerId);
  out.push_back(TraitsOf(model).model_byte);
  out.push_back(Data(device));
  out.push_back(command);
  return out;
}

void AppendNumber(Message& out, NumberEncoding encoding, std::uint64_t value) {
  const EncodedNumber number = EncodeNumber(encoding, value);
  out.insert(out.end(), number.begin(), number.end());
}

// Wraps instead of failing: 128 becomes 0 and -1 becomes 127.
std::uint8_t Data(int value) {
  return static_cast<std::uint8_t>(value) & kDataMask;
}

void FinishWithChecksum(Message& out, std::size_t checksum_first) {
  // The sum is taken before the checksum is appended, so size() - 1 is still the last body byte.
  out.push_back(SysexChecksum(out, checksum_first, out.size() - 1));
  Finish(out);
}

void Finish(Message& out) {
  out.push_back(kSysexEnd);
}

}  // namespace framing

std::uint8_t SysexChecksum(std::span<const std::uint8_t> message, std::size_t first,
                           std::size_t last) {
  unsigned sum = 0;
  // A `last` beyond the end stops at the message's end, and `first` above `last` gives 0.
  for (std::size_t i = first; i <= last && i < message.size(); ++i) sum += message[i];
  return static_cast<std::uint8_t>(sum & kDataMask);
}

Message BuildWaveDump(Model model, int device, std::int64_t wave_number, const Wave& samples) {
  const DumpLayout& layout = TraitsOf(model).wave_dump;
  Message out = framing::Start(model, device, layout.command, layout.length);
  framing::AppendNumber(out, layout.number, static_cast<std::uint64_t>(wave_number));
  for (std::uint8_t sample : samples) {
    // A data byte has only seven bits, so a sample goes out as two nibbles, high one first: 0xA5
    // becomes 0A 05.
    out.push_back(sample >> 4);
    out.push_back(sample & 0x0F);
  }
  framing::FinishWithChecksum(out, layout.checksum_first);
  return out;
}

Message BuildWavetableDump(Model model, int device, int table_number, const ControlTable& entries) {
  const DumpLayout& layout = TraitsOf(model).table_dump;
  Message out = framing::Start(model, device, layout.command, layout.length);
  framing::AppendNumber(out, layout.number, static_cast<std::uint64_t>(table_number));
  for (std::uint16_t entry : entries) framing::AppendNumber(out, kEntryEncoding, entry);
  framing::FinishWithChecksum(out, layout.checksum_first);
  return out;
}

}  // namespace mw
