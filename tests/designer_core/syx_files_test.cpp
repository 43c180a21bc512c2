#include "designer/core/syx_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <numeric>
#include <string>

#include "../support/bytes.h"
#include "designer/core/designer.h"

namespace ostrane {
namespace {

using testbytes::Bytes;
using testbytes::Hex;

// The design waves of an untouched design: every sample 128.
DesignedWaves Silent() {
  DesignedWaves waves;
  for (auto& w : waves) w.fill(128);
  return waves;
}

// Control-table entries first..first+60 as nibbles, then three empty ones.
Bytes& RunEntries(Bytes& b, int first) {
  for (int n = first; n <= first + 60; ++n) {
    b.Add({static_cast<std::uint8_t>((n >> 12) & 15), static_cast<std::uint8_t>((n >> 8) & 15),
           static_cast<std::uint8_t>((n >> 4) & 15), static_cast<std::uint8_t>(n & 15)});
  }
  return b.Repeat({0x0F, 0x0F, 0x0F, 0x0F}, 3);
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

struct UploadCase {
  const char* name;
  int model_code;
  std::size_t wave_length;
  std::size_t table_length;
  std::size_t select_length;
  std::size_t total;
};

class UploadPlanTest : public ::testing::TestWithParam<UploadCase> {};

TEST_P(UploadPlanTest, SixtyOneWavesTheTableThenTheSelect) {
  const auto& c = GetParam();
  const UploadPlan plan = PlanUpload({c.model_code, 1, 3, 40});
  ASSERT_EQ(plan.files.size(), 62u);
  std::size_t total = plan.tableSelect.size();
  for (int w = 1; w <= 61; ++w) {
    EXPECT_EQ(plan.files[w - 1].name, "wavd" + std::to_string(w) + ".syx");
    EXPECT_EQ(plan.files[w - 1].length, c.wave_length);
    total += plan.files[w - 1].length;
  }
  EXPECT_EQ(plan.files[61].name, "wcod.syx");
  EXPECT_EQ(plan.files[61].length, c.table_length);
  total += plan.files[61].length;
  EXPECT_EQ(plan.tableSelect.size(), c.select_length);
  EXPECT_EQ(total, c.total);
}

INSTANTIATE_TEST_SUITE_P(
    Models, UploadPlanTest,
    ::testing::Values(UploadCase{"Microwave", 0, 139, 264, 11, 61 * 139 + 264 + 11},
                      UploadCase{"MicrowaveII", 14, 137, 265, 10, 61 * 137 + 265 + 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UploadPlan, TableSelectUsesTheCurrentNumbers) {
  EXPECT_EQ(PlanUpload({0, 3, 7, 43}).tableSelect,
            (mw::Message{0xF0, 0x3E, 0x00, 0x03, 0x60, 0x07, 0x01, 0x07, 0x2B, 0x7F, 0xF7}));
  EXPECT_EQ(PlanUpload({14, 1, 2, 100}).tableSelect,
            (mw::Message{0xF0, 0x3E, 0x0E, 0x01, 0x20, 0x02, 0x00, 0x19, 0x64, 0xF7}));
}

TEST(UploadPlan, UnknownModelCodeIsRejected) {
  EXPECT_THROW(PlanUpload({3, 0, 0, 32}), std::invalid_argument);
}

TEST(UploadPlan, GeneratedFilesTravelUnchanged) {
  Designer d;
  d.SelectHarmonic(2);
  d.Flat();
  const DesignGeneration g = d.Generate({0, 1, 246, 35});
  const UploadPlan plan = PlanUpload({0, 1, 0, 35});
  for (std::size_t i = 0; i < plan.files.size(); ++i) {
    const UploadMessage m = CutUploadMessage(plan.files[i], g.files[i].bytes);
    ASSERT_TRUE(m.ok()) << m.error;
    EXPECT_EQ(m.bytes, g.files[i].bytes) << plan.files[i].name;
  }
}

TEST(CutUploadMessage, MicrowaveFilesUploadedAsMicrowaveIIAreCut) {
  const auto files = BuildDesignFiles(Silent(), {0, 0, 246, 32});
  const UploadPlan plan = PlanUpload({14, 0, 0, 96});
  const UploadMessage wave = CutUploadMessage(plan.files[0], files[0].bytes);
  ASSERT_TRUE(wave.ok());
  EXPECT_EQ(wave.bytes, mw::Message(files[0].bytes.begin(), files[0].bytes.begin() + 137));
}

TEST(CutUploadMessage, ShortFileStopsWithAMessageNamingIt) {
  const UploadFile file{"wavd7.syx", 139};
  const mw::Message content(100, 0x08);
  const UploadMessage m = CutUploadMessage(file, content);
  EXPECT_FALSE(m.ok());
  EXPECT_TRUE(m.bytes.empty());
  EXPECT_NE(m.error.find("wavd7.syx"), std::string::npos) << m.error;
  EXPECT_NE(m.error.find("100"), std::string::npos) << m.error;
  EXPECT_NE(m.error.find("139"), std::string::npos) << m.error;
  EXPECT_FALSE(CutUploadMessage(file, {}).ok());
}

}  // namespace
}  // namespace ostrane
