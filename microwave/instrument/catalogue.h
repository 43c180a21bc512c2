// What the suite knows about the instruments, in one table: the two models,
// the layouts of their wave and wavetable dumps, their user wave and
// wavetable slots and the numbers the user sees for them, and the
// table-select message. Everything else asks here instead of spelling these numbers again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mw {

enum class Model : std::uint8_t { Microwave, MicrowaveII };
inline constexpr std::array<Model, 2> kModels{Model::Microwave, Model::MicrowaveII};

// Framing that every message of both models shares.
inline constexpr std::uint8_t kSysexStart = 0xF0;
inline constexpr std::uint8_t kSysexEnd = 0xF7;
inline constexpr std::uint8_t kManufacturerId = 0x3E;
inline constexpr std::uint8_t kDataMask = 0x7F;
inline constexpr std::size_t kModelOffset = 2;
inline constexpr std::size_t kDeviceOffset = 3;
inline constexpr std::size_t kCommandOffset = 4;
inline constexpr std::size_t kNumberOffset = 5;
inline constexpr std::size_t kHeaderLength = kNumberOffset;  // F0 maker model device command

inline constexpr std::size_t kWaveSamples = 64;
inline constexpr std::size_t kTableEntries = 64;
// A control-table position that holds no wave of its own.
inline constexpr std::uint16_t kEmptyEntry = 0xFFFF;
// Every wavetable the programs build names waves at positions 0..60 only.
inline constexpr std::size_t kNamedPositions = 61;
inline constexpr std::size_t kLastNamedPosition = kNamedPositions - 1;

// How a number travels in data bytes. Only the bits that fit take part.
enum class NumberEncoding : std::uint8_t {
  FourNibbles,   // 16 bits: four bytes of 4 bits, most significant first
  SevenBitPair,  // 14 bits: two bytes of 7 bits, high first
  OneByte,       // 7 bits: the number itself
};

constexpr std::size_t EncodedLength(NumberEncoding encoding) {
  switch (encoding) {
    case NumberEncoding::FourNibbles:
      return 4;
    case NumberEncoding::SevenBitPair:
      return 2;
    case NumberEncoding::OneByte:
      break;
  }
  return 1;
}

// The largest number a field of `encoding` carries.
constexpr unsigned LargestNumber(NumberEncoding encoding) {
  switch (encoding) {
    case NumberEncoding::FourNibbles:
      return 0xFFFF;
    case NumberEncoding::SevenBitPair:
      return 0x3FFF;
    case NumberEncoding::OneByte:
      break;
  }
  return 0x7F;
}

// A number laid out in data bytes: the first `length` of `bytes`.
struct EncodedNumber {
  std::array<std::uint8_t, 4> bytes{};
  std::size_t length = 0;

  constexpr const std::uint8_t* begin() const { return bytes.data(); }
  constexpr const std::uint8_t* end() const { return bytes.data() + length; }
};

// Writers and readers of every message lay out their numbers with these two,
// so that one is the inverse of the other.
constexpr EncodedNumber EncodeNumber(NumberEncoding encoding, std::uint64_t value) {
  EncodedNumber out;
  out.length = EncodedLength(encoding);
  switch (encoding) {
    case NumberEncoding::FourNibbles:
      for (std::size_t i = 0; i < 4; ++i) {
        out.bytes[i] = static_cast<std::uint8_t>((value >> (12 - 4 * i)) & 0x0F);
      }
      break;
    case NumberEncoding::SevenBitPair:
      out.bytes[0] = static_cast<std::uint8_t>((value >> 7) & kDataMask);
      out.bytes[1] = static_cast<std::uint8_t>(value & kDataMask);
      break;
    case NumberEncoding::OneByte:
      out.bytes[0] = static_cast<std::uint8_t>(value & kDataMask);
      break;
  }
  return out;
}

// The number in the first EncodedLength(encoding) bytes at `bytes`. Nibbles
// keep their low four bits; checking the bytes' ranges is the caller's part.
constexpr unsigned DecodeNumber(NumberEncoding encoding, const std::uint8_t* bytes) {
  switch (encoding) {
    case NumberEncoding::FourNibbles: {
      unsigned value = 0;
      for (std::size_t i = 0; i < 4; ++i) value = (value << 4) | (bytes[i] & 0x0Fu);
      return value;
    }
    case NumberEncoding::SevenBitPair:
      return (unsigned{bytes[0]} << 7) | bytes[1];
    case NumberEncoding::OneByte:
      break;
  }
  return bytes[0];
}

// Control-table entries travel as four nibbles, samples as two (high first).
inline constexpr NumberEncoding kEntryEncoding = NumberEncoding::FourNibbles;
inline constexpr std::size_t kBytesPerSample = 2;

// A wave dump or a wavetable control dump: F0 maker model device command,
// the slot number, the body (samples or entries), the checksum, F7.
struct DumpLayout {
  std::uint8_t command;
  NumberEncoding number;
  std::size_t length;          // F0 to F7 inclusive
  std::size_t checksum_first;  // the sum runs from here to the byte before the checksum

  constexpr std::size_t body_offset() const { return kNumberOffset + EncodedLength(number); }
  constexpr std::size_t checksum_offset() const { return length - 2; }
};

// Slot numbers as sent. The user counts the first one as 1.
struct SlotRange {
  int first;
  int last;

  constexpr int count() const { return last - first + 1; }
  constexpr bool contains(int slot) const { return slot >= first && slot <= last; }
  constexpr int UserNumber(int slot) const { return slot - first + 1; }
};

// Selects a wavetable for one instrument of the multi mode:
// F0 maker model device command instrument fixed[0] fixed[1] table [trailer] F7.
struct TableSelectLayout {
  static constexpr std::size_t kInstrumentOffset = kNumberOffset;
  static constexpr std::size_t kFixedOffset = kInstrumentOffset + 1;
  static constexpr std::size_t kFixedBytes = 2;
  static constexpr std::size_t kTableOffset = kFixedOffset + kFixedBytes;
  static constexpr std::size_t kTrailerOffset = kTableOffset + 1;

  std::uint8_t command;
  std::array<std::uint8_t, kFixedBytes> fixed;
  std::optional<std::uint8_t> trailer;
  std::size_t length;

  constexpr std::size_t end_offset() const { return kTrailerOffset + (trailer ? 1 : 0); }
};

// Asks the instrument for the dump of one slot: F0 maker model device
// command, the slot number as the dump carries it, a checksum byte, F7. It
// answers with that dump, or with nothing: there is no handshake and no
// error reply.
struct RequestLayout {
  std::uint8_t wave_command;
  std::uint8_t table_command;
  std::uint8_t checksum;  // a value the instrument always accepts
  std::size_t length;
};

struct ModelTraits {
  Model model;
  const char* name;
  std::uint8_t model_byte;
  DumpLayout wave_dump;
  DumpLayout table_dump;
  SlotRange user_waves;
  SlotRange user_tables;               // as sent; "WaveTable" shows them one higher
  std::optional<int> first_card_wave;  // waves on a memory card start here
  TableSelectLayout table_select;
  std::optional<RequestLayout> requests;  // none where the format is not known
};

// The Microwave sums its checksum from byte 5, number included; the
// Microwave II from the first byte after its two-byte number.
inline constexpr ModelTraits kMicrowaveTraits{
    .model = Model::Microwave,
    .name = "Microwave",
    .model_byte = 0x00,
    .wave_dump = {0x44, NumberEncoding::FourNibbles, 139, kNumberOffset},
    .table_dump = {0x45, NumberEncoding::OneByte, 264, kNumberOffset},
    .user_waves = {246, 306},
    .user_tables = {32, 43},
    .first_card_wave = 307,
    .table_select = {0x60, {0x01, 0x07}, 0x7F, 11},
    .requests = std::nullopt,
};

inline constexpr ModelTraits kMicrowaveIITraits{
    .model = Model::MicrowaveII,
    .name = "Microwave II",
    .model_byte = 0x0E,
    .wave_dump = {0x12, NumberEncoding::SevenBitPair, 137, kNumberOffset + 2},
    .table_dump = {0x13, NumberEncoding::SevenBitPair, 265, kNumberOffset + 2},
    .user_waves = {1000, 1249},
    .user_tables = {96, 127},
    .first_card_wave = std::nullopt,
    .table_select = {0x20, {0x00, 0x19}, std::nullopt, 10},
    .requests = RequestLayout{0x02, 0x03, 0x7F, 9},
};

// Every length adds up from the fields its message is made of; a length that
// does not would cut or pad every message of that kind.
constexpr bool LengthsAddUp(const ModelTraits& t) {
  const bool dumps =
      t.wave_dump.length == t.wave_dump.body_offset() + kWaveSamples * kBytesPerSample + 2 &&
      t.table_dump.length ==
          t.table_dump.body_offset() + kTableEntries * EncodedLength(kEntryEncoding) + 2 &&
      t.wave_dump.checksum_first <= t.wave_dump.body_offset() &&
      t.table_dump.checksum_first <= t.table_dump.body_offset();
  const bool select = t.table_select.length == t.table_select.end_offset() + 1;
  const bool requests = !t.requests || (t.requests->length == t.wave_dump.body_offset() + 2 &&
                                        t.requests->length == t.table_dump.body_offset() + 2);
  return dumps && select && requests;
}
static_assert(LengthsAddUp(kMicrowaveTraits));
static_assert(LengthsAddUp(kMicrowaveIITraits));

constexpr const ModelTraits& TraitsOf(Model model) {
  return model == Model::Microwave ? kMicrowaveTraits : kMicrowaveIITraits;
}

// The model whose model byte is `model_byte`; nullopt for any other byte.
std::optional<Model> ModelWithByte(int model_byte);

// The words before the user's number of a slot: "User Wave 1", "User Table 1".
inline constexpr char kUserWaveLabel[] = "User Wave";
inline constexpr char kUserTableLabel[] = "User Table";

// The name an upload reads `file` by: its ASCII letters in lower case.
std::string UploadName(std::string_view file);

}  // namespace mw
