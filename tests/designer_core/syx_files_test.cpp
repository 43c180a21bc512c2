/*
 * Builds the set of dump files for a wavetable design and checks them byte by byte. A mostly
 * silent set of 61 waves goes into BuildDesignFiles together with a target, and out come 62 files:
 * one wave dump per wave in order, then the table dump that refers to them. The parameterised
 * suites check whole messages and their framing for both models, while the single tests go after
 * sample nibbles, checksums and slot numbers at odd start values. The last two tests check the
 * file names alone and the upload list, which gives names and lengths.
 */
#include "designer/core/syx_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "support/read_back.h"

namespace ostrane {
namespace {

using testsupport::FilledWave;
using testsupport::IsControlDump;
using testsupport::IsWaveDump;

// The design waves of an untouched design: every sample 128.
DesignedWaves Silent() {
  DesignedWaves waves;
  for (auto& w : waves) w.fill(128);
  return waves;
}

struct FilesCase {
  const char* name;
  GenerationTarget target;
};

class DesignFiles : public ::testing::TestWithParam<FilesCase> {};

TEST_P(DesignFiles, SixtyOneWaveDumpsThenTheTableNamingThem) {
  const GenerationTarget& t = GetParam().target;
  const auto files = BuildDesignFiles(Silent(), t);
  ASSERT_EQ(files.size(), 62u);
  for (int w = 1; w <= 61; ++w) {
    // File w has to address slot startWave + w - 1, so with start 246 the last wave lands in 306.
    // The table in files[61] is checked against the same start wave, since it finds the waves by
    // slot number alone.
    EXPECT_TRUE(
        IsWaveDump(files[w - 1].bytes, {t.model, t.device, t.startWave + w - 1, FilledWave(128)}))
        << files[w - 1].name;
  }
  EXPECT_TRUE(
      IsControlDump(files[61].bytes, {t.model, t.device, t.waveTable, t.startWave, 0, true}));
}

// The start of 1100 makes the run cross 1152 = 9 * 128: wave 53 goes to 1152, where the low seven
// bits of the number fall back from 127 to 0. GoogleTest accepts only letters, digits and
// underscores in the generated names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(
    Models, DesignFiles,
    ::testing::Values(
        FilesCase{"Microwave",
                  {.model = mw::Model::Microwave, .device = 0, .startWave = 246, .waveTable = 32}},
        FilesCase{"MicrowaveDevice3Table43",
                  {.model = mw::Model::Microwave, .device = 3, .startWave = 250, .waveTable = 43}},
        FilesCase{
            "MicrowaveII",
            {.model = mw::Model::MicrowaveII, .device = 0, .startWave = 1000, .waveTable = 96}},
        FilesCase{
            "MicrowaveIIPastTheSevenBitEdge",
            {.model = mw::Model::MicrowaveII, .device = 1, .startWave = 1100, .waveTable = 127}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The lengths follow from the nibble format: a Microwave wave dump is 9 header bytes, 64 samples
// of two bytes, checksum and 0xF7, which makes 139. Its table is 6 + 64 * 4 + 2 = 264 bytes.
struct LayoutCase {
  const char* name;
  mw::Model model;
  int start_wave;
  std::size_t wave_length;
  std::size_t table_length;
  std::uint8_t model_byte;
};

class DesignFileLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DesignFileLayout, SixtyOneWaveDumpsThenTheTable) {
  const auto& c = GetParam();
  const auto files = BuildDesignFiles(
      Silent(), {.model = c.model, .device = 2, .startWave = c.start_wave, .waveTable = 40});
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

INSTANTIATE_TEST_SUITE_P(
    Models, DesignFileLayout,
    ::testing::Values(LayoutCase{"Microwave", mw::Model::Microwave, 246, 139, 264, 0x00},
                      LayoutCase{"MicrowaveII", mw::Model::MicrowaveII, 1000, 137, 265, 0x0E}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Marks the first sample of the first wave and the last sample of the last one, so a shifted wave
// or sample index shows at either end. Samples go out high nibble first: 0xA5 becomes 0x0A, 0x05.
TEST(DesignFiles, EachWaveDumpCarriesItsOwnWave) {
  DesignedWaves waves = Silent();
  waves[0][0] = 0xA5;
  waves[60][63] = 0x3C;
  const auto files = BuildDesignFiles(
      waves, {.model = mw::Model::Microwave, .device = 0, .startWave = 246, .waveTable = 32});
  EXPECT_EQ(files[0].bytes[9], 0x0A);
  EXPECT_EQ(files[0].bytes[10], 0x05);
  EXPECT_EQ(files[60].bytes[9 + 2 * 63], 0x03);
  EXPECT_EQ(files[60].bytes[10 + 2 * 63], 0x0C);
  EXPECT_EQ(files[1].bytes[9], 0x08);
}

// The instrument ignores a wave dump whose checksum is not the sum of its
// samples, so the number bytes must stay out of it whatever they are.
TEST(DesignFiles, MicrowaveIIChecksumSumsTheSamplesOnly) {
  DesignedWaves waves = Silent();
  waves[0][0] = 0x93;  // 0x09 + 0x03 instead of 0x08 + 0x00: four more
  // A silent wave sums to 64 * 8 = 512, whose low seven bits are 0, and the changed sample makes
  // it 516, which leaves 4. Starts 1023 and 1151 put the second file at 1024 and 1152, where the
  // low seven bits of the number wrap, and the checksum must not follow.
  for (int start : {1000, 1023, 1151, 1249}) {
    const auto files = BuildDesignFiles(
        waves, {.model = mw::Model::MicrowaveII, .device = 0, .startWave = start, .waveTable = 96});
    EXPECT_EQ(files[0].bytes[135], 0x04) << start;
    EXPECT_EQ(files[1].bytes[135], 0x00) << start;
  }
}

TEST(DesignFiles, StartWaveIsNotRangeChecked) {
  const auto files = BuildDesignFiles(
      Silent(), {.model = mw::Model::Microwave, .device = 0, .startWave = 306, .waveTable = 32});
  // Wave 61 goes to slot 366 = 0x016E, past the user waves.
  EXPECT_EQ(mw::Message(files[60].bytes.begin() + 5, files[60].bytes.begin() + 9),
            (mw::Message{0x00, 0x01, 0x06, 0x0E}));
  // Table entries are four nibbles each from byte 6 on, so position 0 is at 6, position 60 at 6 +
  // 240 = 246 and the unused position 61 at 250, marked FFFF.
  const mw::Message& table = files[61].bytes;
  EXPECT_EQ(mw::Message(table.begin() + 6, table.begin() + 10),
            (mw::Message{0x00, 0x01, 0x03, 0x02}));
  EXPECT_EQ(mw::Message(table.begin() + 246, table.begin() + 250),
            (mw::Message{0x00, 0x01, 0x06, 0x0E}));
  EXPECT_EQ(mw::Message(table.begin() + 250, table.begin() + 254),
            (mw::Message{0x0F, 0x0F, 0x0F, 0x0F}));
}

TEST(DesignFiles, ExtremeStartWavesKeepTheirLowSixteenBits) {
  const auto files = BuildDesignFiles(Silent(), {.model = mw::Model::Microwave,
                                                 .device = 0,
                                                 .startWave = std::numeric_limits<int>::max(),
                                                 .waveTable = 32});
  ASSERT_EQ(files.size(), 62u);
  // INT_MAX is 0x7FFFFFFF: wave 1 goes to FFFF, wave 2 to 0000.
  EXPECT_EQ(mw::Message(files[0].bytes.begin() + 5, files[0].bytes.begin() + 9),
            (mw::Message{0x0F, 0x0F, 0x0F, 0x0F}));
  EXPECT_EQ(mw::Message(files[1].bytes.begin() + 5, files[1].bytes.begin() + 9),
            (mw::Message{0x00, 0x00, 0x00, 0x00}));
}

TEST(WaveFileName, SpelledAsWritten) {
  EXPECT_EQ(WaveFileName(1), "wavd1.syx");
  EXPECT_EQ(WaveFileName(61), "wavd61.syx");
}

// The list must agree with what BuildDesignFiles makes for this model: 137 and 265 bytes as in the
// layout cases. Only the table's name differs, here in lower case.
TEST(DesignUploadFiles, EveryWaveThenTheTableByLowerCaseName) {
  const auto files = DesignUploadFiles(mw::Model::MicrowaveII);
  ASSERT_EQ(files.size(), 62u);
  EXPECT_EQ(files[0].name, "wavd1.syx");
  EXPECT_EQ(files[60].name, "wavd61.syx");
  EXPECT_EQ(files[60].length, 137u);
  EXPECT_EQ(files[61].name, "wcod.syx");
  EXPECT_EQ(files[61].length, 265u);
}

}  // namespace
}  // namespace ostrane
