#include "designer/core/syx_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "../support/bytes.h"

namespace ostrane {
namespace {

using testbytes::Bytes;
using testbytes::Hex;
using testbytes::RunEntries;

// The design waves of an untouched design: every sample 128.
DesignedWaves Silent() {
  DesignedWaves waves;
  for (auto& w : waves) w.fill(128);
  return waves;
}

struct GoldenCase {
  const char* name;
  GenerationTarget target;
  std::size_t file;  // index into the 62 files
  const char* file_name;
  std::function<mw::Message()> expected;
};

class GoldenFiles : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenFiles, MatchByteForByte) {
  const auto& c = GetParam();
  const auto files = BuildDesignFiles(Silent(), c.target);
  ASSERT_EQ(files.size(), 62u);
  EXPECT_EQ(files[c.file].name, c.file_name);
  const mw::Message want = c.expected();
  EXPECT_EQ(files[c.file].bytes, want)
      << "got:  " << Hex(files[c.file].bytes) << "\nwant: " << Hex(want);
}

const GoldenCase kGolden[] = {
    {"MicrowaveWave1",
     {0, 0, 246, 32},
     0,
     "wavd1.syx",
     [] {
       return Bytes()
           .Add({0xF0, 0x3E, 0x00, 0x00, 0x44, 0x00, 0x00, 0x0F, 0x06})
           .Repeat({0x08, 0x00}, 64)
           .Add({0x15, 0xF7})
           .Get();
     }},
    {"MicrowaveWave61",
     {0, 0, 246, 32},
     60,
     "wavd61.syx",
     [] {
       return Bytes()
           .Add({0xF0, 0x3E, 0x00, 0x00, 0x44, 0x00, 0x01, 0x03, 0x02})
           .Repeat({0x08, 0x00}, 64)
           .Add({0x06, 0xF7})
           .Get();
     }},
    {"MicrowaveTable",
     {0, 0, 246, 32},
     61,
     "WCOD.syx",
     [] {
       Bytes b;
       b.Add({0xF0, 0x3E, 0x00, 0x00, 0x45, 0x20});
       RunEntries(b, 246).Add({0x2A, 0xF7});
       return b.Get();
     }},
    {"MicrowaveIIWave1000",
     {14, 0, 1000, 96},
     0,
     "wavd1.syx",
     [] {
       return Bytes()
           .Add({0xF0, 0x3E, 0x0E, 0x00, 0x12, 0x07, 0x68})
           .Repeat({0x08, 0x00}, 64)
           .Add({0x6F, 0xF7})
           .Get();
     }},
    {"MicrowaveIITable",
     {14, 0, 1000, 96},
     61,
     "WCOD.syx",
     [] {
       Bytes b;
       b.Add({0xF0, 0x3E, 0x0E, 0x00, 0x13, 0x00, 0x60});
       RunEntries(b, 1000).Add({0x58, 0xF7});
       return b.Get();
     }},
};

INSTANTIATE_TEST_SUITE_P(Examples, GoldenFiles, ::testing::ValuesIn(kGolden),
                         [](const auto& info) { return std::string(info.param.name); });

struct LayoutCase {
  const char* name;
  int model_code;
  int start_wave;
  std::size_t wave_length;
  std::size_t table_length;
  std::uint8_t model_byte;
};

class DesignFileLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DesignFileLayout, SixtyOneWaveDumpsThenTheTable) {
  const auto& c = GetParam();
  const auto files = BuildDesignFiles(Silent(), {c.model_code, 2, c.start_wave, 40});
  ASSERT_EQ(files.size(), 62u);
  for (int w = 1; w <= 61; ++w) {
    const auto& f = files[w - 1];
    EXPECT_EQ(f.name, "wavd" + std::to_string(w) + ".syx");
    ASSERT_EQ(f.bytes.size(), c.wave_length) << f.name;
    EXPECT_EQ(f.bytes.front(), 0xF0);
    EXPECT_EQ(f.bytes.back(), 0xF7);
    EXPECT_EQ(f.bytes[2], c.model_byte);
    EXPECT_EQ(f.bytes[3], 2) << "device";
  }
  EXPECT_EQ(files[61].name, "WCOD.syx");
  EXPECT_EQ(files[61].bytes.size(), c.table_length);
}

INSTANTIATE_TEST_SUITE_P(Models, DesignFileLayout,
                         ::testing::Values(LayoutCase{"Microwave", 0, 246, 139, 264, 0x00},
                                           LayoutCase{"MicrowaveII", 14, 1000, 137, 265, 0x0E}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesignFiles, EachWaveDumpCarriesItsOwnWave) {
  DesignedWaves waves = Silent();
  waves[0][0] = 0xA5;
  waves[60][63] = 0x3C;
  const auto files = BuildDesignFiles(waves, {0, 0, 246, 32});
  EXPECT_EQ(files[0].bytes[9], 0x0A);
  EXPECT_EQ(files[0].bytes[10], 0x05);
  EXPECT_EQ(files[60].bytes[9 + 2 * 63], 0x03);
  EXPECT_EQ(files[60].bytes[10 + 2 * 63], 0x0C);
  EXPECT_EQ(files[1].bytes[9], 0x08);
}

TEST(DesignFiles, MicrowaveIIChecksumIncludesTheNumberBytes) {
  // 1151 is sent as 08 7F: 0x08 + 0x7F + 64 * 8 = 647, low seven bits 0x07.
  const auto files = BuildDesignFiles(Silent(), {14, 0, 1151, 96});
  EXPECT_EQ(files[0].bytes[5], 0x08);
  EXPECT_EQ(files[0].bytes[6], 0x7F);
  EXPECT_EQ(files[0].bytes[135], 0x07);
}

TEST(DesignFiles, StartWaveIsNotRangeChecked) {
  const auto files = BuildDesignFiles(Silent(), {0, 0, 306, 32});
  // Wave 61 goes to slot 366 = 0x016E, past the user waves.
  EXPECT_EQ(mw::Message(files[60].bytes.begin() + 5, files[60].bytes.begin() + 9),
            (mw::Message{0x00, 0x01, 0x06, 0x0E}));
  const mw::ControlTable table = DesignControlTable(306);
  EXPECT_EQ(table[0], 306);
  EXPECT_EQ(table[60], 366);
  EXPECT_EQ(table[61], 0xFFFF);
  EXPECT_EQ(table[63], 0xFFFF);
}

TEST(DesignFiles, ExtremeStartWavesKeepTheirLowSixteenBits) {
  const mw::ControlTable table = DesignControlTable(std::numeric_limits<int>::max());
  EXPECT_EQ(table[0], 0xFFFF);
  EXPECT_EQ(table[1], 0x0000);
  EXPECT_EQ(BuildDesignFiles(Silent(), {0, 0, std::numeric_limits<int>::max(), 32}).size(), 62u);
}

TEST(DesignFiles, UnknownModelCodeIsRejectedByName) {
  for (int code : {1, 7, 15, -1}) {
    try {
      BuildDesignFiles(Silent(), {code, 0, 246, 32});
      ADD_FAILURE() << "model code " << code << " accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("model code " + std::to_string(code)), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace ostrane
