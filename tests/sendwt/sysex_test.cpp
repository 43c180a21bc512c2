/*
 * Checks the message builders against bytes written out by hand, so an error shared by builder and
 * reader cannot hide. The golden table pairs a builder call with its expected bytes, put together
 * by the helpers in bytes.h. The remaining tests take one rule at a time: how numbers and samples
 * are split, what the checksum covers, and how values too large for their field are cut down. The
 * two models differ in header length, number format and checksum range, so most rules are tried on
 * both.
 */
#include "sendwt/sysex.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "../support/bytes.h"

namespace mw {
namespace {

using testbytes::Bytes;
using testbytes::Hex;
using testbytes::RunEntries;

Wave Filled(std::uint8_t v) {
  Wave w;
  w.fill(v);
  return w;
}

ControlTable StartEndTable(std::uint16_t start, std::uint16_t end) {
  ControlTable t;
  t.fill(kEmptyEntry);
  t[0] = start;
  t[60] = end;
  return t;
}

// Fills entries 0 to 60 and leaves the last three empty, the same shape RunEntries writes out as
// nibbles. RunTable(246) holds 246 to 306.
ControlTable RunTable(int first) {
  ControlTable t;
  t.fill(kEmptyEntry);
  for (int e = 0; e <= 60; ++e) t[e] = static_cast<std::uint16_t>(first + e);
  return t;
}

struct GoldenCase {
  const char* name;
  std::function<Message()> build;
  std::function<Message()> expected;
};

class GoldenMessages : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenMessages, MatchesByteForByte) {
  const Message got = GetParam().build();
  const Message want = GetParam().expected();
  // Sizes are compared separately and without stopping, so a failure reports both the length and
  // the full hex of the two messages.
  EXPECT_EQ(got.size(), want.size());
  EXPECT_EQ(got, want) << "got:  " << Hex(got) << "\nwant: " << Hex(want);
}

const GoldenCase kGolden[] = {
    {"MicrowaveWave246Dev7F",
     [] { return BuildWaveDump(Model::Microwave, 0x7F, 246, Filled(127)); },
     [] {
       // The number 246 is 0x00F6, sent as 00 00 0F 06. The sum is 0F + 06 + 64 * (07 + 0F) =
       // 1429, and its low seven bits are 0x15. The next case has another device and the same sum,
       // as the device byte is not counted.
       return Bytes()
           .Add({0xF0, 0x3E, 0x00, 0x7F, 0x44, 0x00, 0x00, 0x0F, 0x06})
           .Repeat({0x07, 0x0F}, 64)
           .Add({0x15, 0xF7})
           .Get();
     }},
    {"MicrowaveWave246Dev0Centre",
     [] { return BuildWaveDump(Model::Microwave, 0, 246, Filled(128)); },
     [] {
       return Bytes()
           .Add({0xF0, 0x3E, 0x00, 0x00, 0x44, 0x00, 0x00, 0x0F, 0x06})
           .Repeat({0x08, 0x00}, 64)
           .Add({0x15, 0xF7})
           .Get();
     }},
    {"MicrowaveWave306Centre", [] { return BuildWaveDump(Model::Microwave, 0, 306, Filled(128)); },
     [] {
       // 306 is 0x0132, so the number adds 0 + 1 + 3 + 2 = 6. The samples add 512, a multiple of
       // 128, which leaves 0x06.
       return Bytes()
           .Add({0xF0, 0x3E, 0x00, 0x00, 0x44, 0x00, 0x01, 0x03, 0x02})
           .Repeat({0x08, 0x00}, 64)
           .Add({0x06, 0xF7})
           .Get();
     }},
    {"MicrowaveTableStartEnd",
     [] { return BuildWavetableDump(Model::Microwave, 0, 32, StartEndTable(246, 247)); },
     [] {
       // Entry 0, 59 empty ones, entry 60 and three more empty ones make 64. The checksum includes
       // the table number: 0x20 + 21 + 22 + 62 * 60 = 3795, which leaves 0x53.
       return Bytes()
           .Add({0xF0, 0x3E, 0x00, 0x00, 0x45, 0x20, 0x00, 0x00, 0x0F, 0x06})
           .Repeat({0x0F, 0x0F, 0x0F, 0x0F}, 59)
           .Add({0x00, 0x00, 0x0F, 0x07})
           .Repeat({0x0F, 0x0F, 0x0F, 0x0F}, 3)
           .Add({0x53, 0xF7})
           .Get();
     }},
    {"MicrowaveTableRunDev7F",
     [] { return BuildWavetableDump(Model::Microwave, 0x7F, 32, RunTable(246)); },
     [] {
       Bytes b;
       b.Add({0xF0, 0x3E, 0x00, 0x7F, 0x45, 0x20});
       return RunEntries(b, 246).Add({0x2A, 0xF7}).Get();
     }},
    {"MicrowaveTableRunDev0",
     [] { return BuildWavetableDump(Model::Microwave, 0, 32, RunTable(246)); },
     [] {
       Bytes b;
       b.Add({0xF0, 0x3E, 0x00, 0x00, 0x45, 0x20});
       return RunEntries(b, 246).Add({0x2A, 0xF7}).Get();
     }},
    {"MicrowaveIIWave1000", [] { return BuildWaveDump(Model::MicrowaveII, 0, 1000, Filled(127)); },
     [] {
       // 1000 is 7 * 128 + 104, sent as 07 68. The samples add 1408, which is 11 * 128, so the
       // checksum is 0.
       return Bytes()
           .Add({0xF0, 0x3E, 0x0E, 0x00, 0x12, 0x07, 0x68})
           .Repeat({0x07, 0x0F}, 64)
           .Add({0x00, 0xF7})
           .Get();
     }},
    // The file "wavd1.syx" of an untouched design for the Microwave II: the
    // checksum sums the samples only, as the instrument's own dumps do.
    {"MicrowaveIIWave1000Dev0Centre",
     [] { return BuildWaveDump(Model::MicrowaveII, 0, 1000, Filled(128)); },
     [] {
       // The samples alone add 512 and give 0. Counting the number bytes as well would give 07 +
       // 68 = 0x6F.
       return Bytes()
           .Add({0xF0, 0x3E, 0x0E, 0x00, 0x12, 0x07, 0x68})
           .Repeat({0x08, 0x00}, 64)
           .Add({0x00, 0xF7})
           .Get();
     }},
    {"MicrowaveIIWave1000Dev1Centre",
     [] { return BuildWaveDump(Model::MicrowaveII, 1, 1000, Filled(128)); },
     [] {
       return Bytes()
           .Add({0xF0, 0x3E, 0x0E, 0x01, 0x12, 0x07, 0x68})
           .Repeat({0x08, 0x00}, 64)
           .Add({0x00, 0xF7})
           .Get();
     }},
    {"MicrowaveIITableStartEnd",
     [] { return BuildWavetableDump(Model::MicrowaveII, 1, 96, StartEndTable(1000, 1001)); },
     [] {
       // Here the table number 00 60 stays out of the sum, unlike on the Microwave: 25 + 26 + 62 *
       // 60 = 3771 leaves 0x3B.
       return Bytes()
           .Add({0xF0, 0x3E, 0x0E, 0x01, 0x13, 0x00, 0x60, 0x00, 0x03, 0x0E, 0x08})
           .Repeat({0x0F, 0x0F, 0x0F, 0x0F}, 59)
           .Add({0x00, 0x03, 0x0E, 0x09})
           .Repeat({0x0F, 0x0F, 0x0F, 0x0F}, 3)
           .Add({0x3B, 0xF7})
           .Get();
     }},
    {"MicrowaveIITableRun",
     [] { return BuildWavetableDump(Model::MicrowaveII, 0, 96, RunTable(1000)); },
     [] {
       Bytes b;
       b.Add({0xF0, 0x3E, 0x0E, 0x00, 0x13, 0x00, 0x60});
       return RunEntries(b, 1000).Add({0x58, 0xF7}).Get();
     }},
};

INSTANTIATE_TEST_SUITE_P(Examples, GoldenMessages, ::testing::ValuesIn(kGolden),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The Microwave II carries its wave number as two 7-bit location bytes.
struct LocationCase {
  int wave;
  std::uint8_t high, low;
};

class MicrowaveIILocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(MicrowaveIILocation, SplitsIntoSevenBitBytes) {
  const auto [wave, high, low] = GetParam();
  const Message m = BuildWaveDump(Model::MicrowaveII, 0, wave, Filled(0));
  // Seven header bytes, 128 nibbles, the checksum and F7.
  ASSERT_EQ(m.size(), 137u);
  EXPECT_EQ(m[5], high);
  EXPECT_EQ(m[6], low);
  for (std::size_t i = 1; i + 1 < m.size(); ++i) EXPECT_LT(m[i], 0x80) << "byte " << i;
}

// The pairs 1023 and 1024, 1151 and 1152 lie on either side of a carry from the low byte into the
// high one. 1249 is 9 * 128 + 97, so 09 61.
INSTANTIATE_TEST_SUITE_P(
    Numbers, MicrowaveIILocation,
    ::testing::Values(LocationCase{1000, 0x07, 0x68}, LocationCase{1023, 0x07, 0x7F},
                      LocationCase{1024, 0x08, 0x00}, LocationCase{1151, 0x08, 0x7F},
                      LocationCase{1152, 0x09, 0x00}, LocationCase{1249, 0x09, 0x61}),
    [](const auto& param_info) { return "Wave" + std::to_string(param_info.param.wave); });

TEST(WaveDump, SamplesTravelAsHighThenLowNibble) {
  Wave w = Filled(0);
  w[0] = 0xA5;
  w[63] = 0x3C;
  for (Model model : {Model::Microwave, Model::MicrowaveII}) {
    const Message m = BuildWaveDump(model, 0, 246, w);
    // Samples start after the number, which takes four nibbles on the Microwave and two 7-bit
    // bytes on the Microwave II. Sample 63 is then at first + 126.
    const std::size_t first = model == Model::Microwave ? 9 : 7;
    EXPECT_EQ(m[first], 0x0A);
    EXPECT_EQ(m[first + 1], 0x05);
    EXPECT_EQ(m[first + 2], 0x00);
    EXPECT_EQ(m[first + 3], 0x00);
    EXPECT_EQ(m[first + 126], 0x03);
    EXPECT_EQ(m[first + 127], 0x0C);
  }
}

TEST(WaveDump, ChecksumRangeDependsOnModel) {
  // Samples chosen so that the number bytes change the checksum.
  Wave w = Filled(0);
  w[10] = 0x21;
  const Message mw1 = BuildWaveDump(Model::Microwave, 0, 0x0123, w);
  // The number 0x0123 adds 0 + 1 + 2 + 3 and the sample 0x21 adds 2 + 1, together 9.
  EXPECT_EQ(mw1[137], (0 + 1 + 2 + 3 + 2 + 1) & 0x7F);
  // The Microwave II sums the samples only, whatever the number.
  for (int wave : {1000, 1151, 1249}) {
    EXPECT_EQ(BuildWaveDump(Model::MicrowaveII, 0, wave, w)[135], 2 + 1) << wave;
  }
}

TEST(WaveDump, OutOfRangeNumbersKeepTheirLowBits) {
  const Wave w = Filled(127);
  // The Microwave's number field holds 16 bits, so adding 0x10000 changes nothing. The device
  // keeps 7 bits, and the Microwave II's number 14, hence 16384 below.
  EXPECT_EQ(BuildWaveDump(Model::Microwave, 0x7F, 0x10000 + 246, w),
            BuildWaveDump(Model::Microwave, 0x7F, 246, w));
  EXPECT_EQ(BuildWaveDump(Model::Microwave, 0x80 + 5, 246, w),
            BuildWaveDump(Model::Microwave, 5, 246, w));
  EXPECT_EQ(BuildWaveDump(Model::MicrowaveII, 0, 16384 + 1000, w),
            BuildWaveDump(Model::MicrowaveII, 0, 1000, w));
  const Message negative = BuildWaveDump(Model::Microwave, 0, -1, w);
  // Bytes 5 and 8 are the first and last nibble of the number; -1 has all bits set, so both are
  // 0F.
  EXPECT_EQ(negative[5], 0x0F);
  EXPECT_EQ(negative[8], 0x0F);
}

TEST(WavetableDump, OutOfRangeNumbersKeepTheirLowBits) {
  const ControlTable t = StartEndTable(246, 247);
  EXPECT_EQ(BuildWavetableDump(Model::Microwave, 0, 128 + 32, t),
            BuildWavetableDump(Model::Microwave, 0, 32, t));
  ControlTable wide = t;
  // The mask leaves 0xF0F6 before the builder sees it. Entry 1 follows the 6 header bytes and the
  // 4 nibbles of entry 0, so it begins at byte 10.
  wide[1] = static_cast<std::uint16_t>(0x1F0F6 & 0xFFFF);
  const Message m = BuildWavetableDump(Model::Microwave, 0, 32, wide);
  EXPECT_EQ((std::vector<std::uint8_t>{m[10], m[11], m[12], m[13]}),
            (std::vector<std::uint8_t>{0x0F, 0x00, 0x0F, 0x06}));
  const Message mw2 = BuildWavetableDump(Model::MicrowaveII, 0, 127, t);
  EXPECT_EQ(mw2[5], 0x00);
  EXPECT_EQ(mw2[6], 0x7F);
}

TEST(WavetableDump, EveryDataByteIsBelow0x80) {
  ControlTable t;
  // Empty entries, device 0x7F and table 127 fill their fields with the highest values, the
  // likeliest to reach 0x80. The loop leaves out F0 and F7, which are above it.
  t.fill(kEmptyEntry);
  for (Model model : {Model::Microwave, Model::MicrowaveII}) {
    const Message m = BuildWavetableDump(model, 0x7F, 127, t);
    EXPECT_EQ(m.front(), 0xF0);
    EXPECT_EQ(m.back(), 0xF7);
    for (std::size_t i = 1; i + 1 < m.size(); ++i) EXPECT_LT(m[i], 0x80) << "byte " << i;
  }
}

TEST(SysexChecksum, SumsTheInclusiveRangeAndKeepsSevenBits) {
  const std::vector<std::uint8_t> m{0xF0, 0x7F, 0x7F, 0x03, 0x01, 0xF7};
  EXPECT_EQ(SysexChecksum(m, 1, 1), 0x7F);
  EXPECT_EQ(SysexChecksum(m, 1, 2), (0x7F + 0x7F) & 0x7F);
  EXPECT_EQ(SysexChecksum(m, 1, 4), (0x7F + 0x7F + 3 + 1) & 0x7F);
  EXPECT_EQ(SysexChecksum(m, 3, 3), 0x03);
  // Sixty-four twos add up to 128, which wraps to 0 in seven bits. The last index is size() - 1
  // because the range includes its end.
  std::vector<std::uint8_t> sixty_four_sevens(64 * 2, 0);
  for (std::size_t i = 0; i < sixty_four_sevens.size(); i += 2) sixty_four_sevens[i] = 0x02;
  EXPECT_EQ(SysexChecksum(sixty_four_sevens, 0, sixty_four_sevens.size() - 1), 0x00);
}

TEST(ModelWithByte, KnowsTheTwoModelBytes) {
  EXPECT_EQ(ModelWithByte(0x00), Model::Microwave);
  EXPECT_EQ(ModelWithByte(0x0E), Model::MicrowaveII);
  // 256 would become 0x00 if cut to a byte and pass for the Microwave, so the whole int has to be
  // compared.
  for (int other : {0x01, 0x0D, 0x0F, 0x7F, -1, 256}) {
    EXPECT_FALSE(ModelWithByte(other).has_value()) << other;
  }
}

}  // namespace
}  // namespace mw
