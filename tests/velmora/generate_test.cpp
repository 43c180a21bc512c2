#include "wavloader/core/generate.h"

#include <gtest/gtest.h>

#include "support/bytes.h"

namespace wavloader {
namespace {

using testbytes::Bytes;
using testbytes::Hex;

WaveArray Flat(int v) {
  WaveArray w{};
  w.fill(static_cast<std::int16_t>(v));
  return w;
}

struct GoldenCase {
  const char* name;
  GenerateInput input;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
};

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, FilesMatchByteForByte) {
  const auto files = GenerateFiles(GetParam().input);
  ASSERT_EQ(files.size(), GetParam().files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(files[i].name, GetParam().files[i].first);
    EXPECT_EQ(Hex(files[i].bytes), Hex(GetParam().files[i].second)) << files[i].name;
  }
}

const std::vector<std::uint8_t> kMicrowaveWave246 =
    Bytes()
        .Add({0xF0, 0x3E, 0x00, 0x00, 0x44, 0x00, 0x00, 0x0F, 0x06})
        .Repeat({0x08, 0x00}, 64)
        .Add({0x15, 0xF7})
        .Get();
const std::vector<std::uint8_t> kMicrowaveTable =
    Bytes()
        .Add({0xF0, 0x3E, 0x00, 0x00, 0x45, 0x20, 0x00, 0x00, 0x0F, 0x06})
        .Repeat({0x0F, 0x0F, 0x0F, 0x0F}, 59)
        .Add({0x00, 0x00, 0x0F, 0x07})
        .Repeat({0x0F, 0x0F, 0x0F, 0x0F}, 3)
        .Add({0x53, 0xF7})
        .Get();
const std::vector<std::uint8_t> kMicrowaveIIWave1000 =
    Bytes()
        .Add({0xF0, 0x3E, 0x0E, 0x01, 0x12, 0x07, 0x68})
        .Repeat({0x08, 0x00}, 64)
        .Add({0x00, 0xF7})
        .Get();
const std::vector<std::uint8_t> kMicrowaveIIWave1001 =
    Bytes()
        .Add({0xF0, 0x3E, 0x0E, 0x01, 0x12, 0x07, 0x69})
        .Repeat({0x07, 0x0F}, 64)
        .Add({0x00, 0xF7})
        .Get();
const std::vector<std::uint8_t> kMicrowaveIITable =
    Bytes()
        .Add({0xF0, 0x3E, 0x0E, 0x01, 0x13, 0x00, 0x60, 0x00, 0x03, 0x0E, 0x08})
        .Repeat({0x0F, 0x0F, 0x0F, 0x0F}, 59)
        .Add({0x00, 0x03, 0x0E, 0x09})
        .Repeat({0x0F, 0x0F, 0x0F, 0x0F}, 3)
        .Add({0x3B, 0xF7})
        .Get();

INSTANTIATE_TEST_SUITE_P(
    Examples, Golden,
    ::testing::Values(
        GoldenCase{"MicrowaveStartOnly",
                   {mw::Model::Microwave, 0, 32, {true, 246, Flat(128)}, {false, 247, Flat(9)}},
                   {{"WAVD1.syx", kMicrowaveWave246}, {"WCOD.syx", kMicrowaveTable}}},
        GoldenCase{"NeitherSideOnlyTheTable",
                   {mw::Model::Microwave, 0, 32, {false, 246, Flat(1)}, {false, 247, Flat(2)}},
                   {{"WCOD.syx", kMicrowaveTable}}},
        GoldenCase{
            "MicrowaveIIBothSides",
            {mw::Model::MicrowaveII, 1, 96, {true, 1000, Flat(128)}, {true, 1001, Flat(127)}},
            {{"WAVD1.syx", kMicrowaveIIWave1000},
             {"WAVD2.syx", kMicrowaveIIWave1001},
             {"WCOD.syx", kMicrowaveIITable}}},
        GoldenCase{"MicrowaveIIEndOnly",
                   {mw::Model::MicrowaveII, 1, 96, {false, 1000, Flat(3)}, {true, 1001, Flat(127)}},
                   {{"WAVD2.syx", kMicrowaveIIWave1001}, {"WCOD.syx", kMicrowaveIITable}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlTable, NamesBothWavesEvenTheSame) {
  const mw::ControlTable table = LoaderControlTable(250, 250);
  EXPECT_EQ(table[0], 250);
  EXPECT_EQ(table[60], 250);
  for (int e : {1, 30, 59, 61, 63}) EXPECT_EQ(table[e], mw::kEmptyEntry) << e;
}

}  // namespace
}  // namespace wavloader
