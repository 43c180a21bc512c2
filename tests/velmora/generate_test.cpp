#include "wavloader/core/generate.h"

#include <gtest/gtest.h>

#include "support/read_back.h"

namespace wavloader {
namespace {

using testsupport::FilledWave;
using testsupport::IsControlDump;
using testsupport::IsWaveDump;

WaveArray Flat(int v) {
  WaveArray w{};
  w.fill(static_cast<std::int16_t>(v));
  return w;
}

// What one generated file must carry: a wave dump of `wave` filled with
// `sample`, or (wave 0) the control dump naming both sides.
struct FileFacts {
  const char* name;
  int wave;
  std::uint8_t sample;
};

struct GenerateCase {
  const char* name;
  GenerateInput input;
  std::vector<FileFacts> files;
};

class Generate : public ::testing::TestWithParam<GenerateCase> {};

TEST_P(Generate, WritesThePresentSidesThenTheTable) {
  const GenerateInput& in = GetParam().input;
  const auto files = GenerateFiles(in);
  ASSERT_EQ(files.size(), GetParam().files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const FileFacts& want = GetParam().files[i];
    EXPECT_EQ(files[i].name, want.name);
    if (want.wave != 0) {
      EXPECT_TRUE(
          IsWaveDump(files[i].bytes, {in.model, in.device, want.wave, FilledWave(want.sample)}))
          << want.name;
    } else {
      EXPECT_TRUE(IsControlDump(files[i].bytes, {in.model, in.device, in.tableNumber,
                                                 in.start.waveNumber, in.end.waveNumber}))
          << want.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sides, Generate,
    ::testing::Values(
        GenerateCase{"MicrowaveStartOnly",
                     {mw::Model::Microwave, 0, 32, {true, 246, Flat(128)}, {false, 247, Flat(9)}},
                     {{"WAVD1.syx", 246, 128}, {"WCOD.syx", 0, 0}}},
        GenerateCase{"NeitherSideOnlyTheTable",
                     {mw::Model::Microwave, 0, 32, {false, 246, Flat(1)}, {false, 247, Flat(2)}},
                     {{"WCOD.syx", 0, 0}}},
        GenerateCase{
            "MicrowaveIIBothSides",
            {mw::Model::MicrowaveII, 1, 96, {true, 1000, Flat(128)}, {true, 1001, Flat(127)}},
            {{"WAVD1.syx", 1000, 128}, {"WAVD2.syx", 1001, 127}, {"WCOD.syx", 0, 0}}},
        GenerateCase{
            "MicrowaveIIEndOnly",
            {mw::Model::MicrowaveII, 1, 96, {false, 1000, Flat(3)}, {true, 1001, Flat(127)}},
            {{"WAVD2.syx", 1001, 127}, {"WCOD.syx", 0, 0}}},
        GenerateCase{"SameWaveOnBothSides",
                     {mw::Model::Microwave, 3, 43, {true, 250, Flat(0)}, {true, 250, Flat(255)}},
                     {{"WAVD1.syx", 250, 0}, {"WAVD2.syx", 250, 255}, {"WCOD.syx", 0, 0}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace wavloader
