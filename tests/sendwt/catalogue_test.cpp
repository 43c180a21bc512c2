/*
 * Checks the per-model tables of message facts and the small functions that go with them. The
 * first two tests hold each model's byte values and lengths against the rules of the message
 * format, so a wrong entry shows here before it spoils a built message. The others run numbers
 * through encoding and decoding, through user numbering and through file naming, with results
 * written out by hand.
 */
#include "instrument/catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace mw {
namespace {

// Inside a system exclusive message a byte of 0x80 or more is a status byte and would end it
// early. A select without a trailer counts as 0 and passes.
TEST(Catalogue, EveryFixedByteIsADataByte) {
  for (Model model : kModels) {
    const ModelTraits& t = TraitsOf(model);
    EXPECT_LT(t.model_byte, 0x80) << t.name;
    EXPECT_LT(t.wave_dump.command, 0x80) << t.name;
    EXPECT_LT(t.table_dump.command, 0x80) << t.name;
    EXPECT_LT(t.table_select.command, 0x80) << t.name;
    for (std::uint8_t b : t.table_select.fixed) EXPECT_LT(b, 0x80) << t.name;
    EXPECT_LT(t.table_select.trailer.value_or(0), 0x80) << t.name;
  }
}

// Each dump is header, number, body, checksum and F7; a length that does not
// add up would cut or pad every message of that kind.
TEST(Catalogue, DumpLengthsAddUpFromTheirFields) {
  for (Model model : kModels) {
    const ModelTraits& t = TraitsOf(model);
    // For the Microwave's wave dump this is 9 bytes up to the body, 64 samples of two bytes, then
    // checksum and F7: 9 + 128 + 2 = 139.
    EXPECT_EQ(t.wave_dump.length, t.wave_dump.body_offset() + kWaveSamples * kBytesPerSample + 2)
        << t.name;
    EXPECT_EQ(t.table_dump.length,
              t.table_dump.body_offset() + kTableEntries * EncodedLength(kEntryEncoding) + 2)
        << t.name;
    // The checksum may start before the body but not inside it, or leading data would go
    // unprotected.
    EXPECT_LE(t.wave_dump.checksum_first, t.wave_dump.body_offset()) << t.name;
    EXPECT_LE(t.table_dump.checksum_first, t.table_dump.body_offset()) << t.name;
  }
}

// Writers and readers share these two: a number read back is the number
// written, kept to the bits its field carries.
TEST(Catalogue, NumbersReadBackAsWrittenWithinTheirField) {
  struct Case {
    NumberEncoding encoding;
    std::uint64_t value;
    std::vector<std::uint8_t> bytes;
    unsigned read_back;
  };
  // 1000 is 7 * 128 + 104, hence 07 68. The oversized values lose their high bits: 0x1F00F keeps
  // 16, 0x4001 keeps 14 and 0x85 keeps 7.
  const Case cases[] = {
      {NumberEncoding::FourNibbles, 0xABCD, {0x0A, 0x0B, 0x0C, 0x0D}, 0xABCD},
      {NumberEncoding::FourNibbles, 0x1F00F, {0x0F, 0x00, 0x00, 0x0F}, 0xF00F},
      {NumberEncoding::SevenBitPair, 1000, {0x07, 0x68}, 1000},
      {NumberEncoding::SevenBitPair, 0x4001, {0x00, 0x01}, 1},
      {NumberEncoding::OneByte, 0x2A, {0x2A}, 0x2A},
      {NumberEncoding::OneByte, 0x85, {0x05}, 0x05},
  };
  for (const Case& c : cases) {
    const EncodedNumber encoded = EncodeNumber(c.encoding, c.value);
    EXPECT_EQ(std::vector<std::uint8_t>(encoded.begin(), encoded.end()), c.bytes) << c.value;
    // The decoder gets a bare pointer and no length, so the caller must supply as many bytes as
    // the encoding has.
    EXPECT_EQ(DecodeNumber(c.encoding, c.bytes.data()), c.read_back) << c.value;
    EXPECT_LE(c.read_back, LargestNumber(c.encoding)) << c.value;
  }
}

TEST(Catalogue, UserNumbersCountFromOne) {
  struct Case {
    Model model;
    int wave, user_wave, table, user_table;
  };
  // The first and last user slot of each model: 1249 - 1000 + 1 = 250.
  for (const Case& c :
       {Case{Model::Microwave, 246, 1, 32, 1}, Case{Model::Microwave, 306, 61, 43, 12},
        Case{Model::MicrowaveII, 1000, 1, 96, 1}, Case{Model::MicrowaveII, 1249, 250, 127, 32}}) {
    const ModelTraits& t = TraitsOf(c.model);
    EXPECT_EQ(t.user_waves.UserNumber(c.wave), c.user_wave) << t.name << " " << c.wave;
    EXPECT_EQ(t.user_tables.UserNumber(c.table), c.user_table) << t.name << " " << c.table;
    EXPECT_TRUE(t.user_waves.contains(c.wave));
    EXPECT_TRUE(t.user_tables.contains(c.table));
  }
  EXPECT_EQ(kMicrowaveTraits.user_waves.count(), 61);
  EXPECT_FALSE(kMicrowaveTraits.user_waves.contains(307));
  EXPECT_EQ(kMicrowaveTraits.first_card_wave, 307);
}

TEST(Catalogue, TheNamesUploadsReadFilesBy) {
  EXPECT_EQ(UploadName("WAVD1.syx"), "wavd1.syx");
  EXPECT_EQ(UploadName("WCOD.syx"), "wcod.syx");
  // Only ASCII letters change; other bytes, UTF-8 included, stay.
  EXPECT_EQ(UploadName("AZaz09-_.\xC3\x84"), "azaz09-_.\xC3\x84");
}

}  // namespace
}  // namespace mw
