/*
 * Checks that generating the sysex files and planning their upload agree on which files a given
 * pair of sides produces. One suite feeds inputs to GenerateFiles and reads each result back as a
 * wave dump or a control dump, in order. The other gives the same input to PlanUpload and
 * GenerateFiles and compares the two lists entry by entry, so a change to names, order or lengths
 * on one side alone fails here.
 */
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

// The input braces hold the model, device and table number, then for the start and the end side
// whether it is present, its wave number and its samples.
struct GenerateCase {
  const char* name;
  GenerateInput input;
  std::vector<FileFacts> files;
};

class Generate : public ::testing::TestWithParam<GenerateCase> {};

TEST_P(Generate, WritesThePresentSidesThenTheTable) {
  const GenerateInput& in = GetParam().input;
  const auto files = GenerateFiles(in);
  // The sizes must match before the loop, which indexes both lists with the same i.
  ASSERT_EQ(files.size(), GetParam().files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const FileFacts& want = GetParam().files[i];
    EXPECT_EQ(files[i].name, want.name);
    if (want.wave != 0) {
      EXPECT_TRUE(
          IsWaveDump(files[i].bytes, {in.model, in.device, want.wave, FilledWave(want.sample)}))
          << want.name;
    } else {
      // The table names both wave numbers even when a side is absent: in MicrowaveStartOnly it
      // still refers to wave 247, though no WAVD2.syx is written.
      EXPECT_TRUE(IsControlDump(files[i].bytes, {in.model, in.device, in.tableNumber,
                                                 in.start.waveNumber, in.end.waveNumber}))
          << want.name;
    }
  }
}

// Absent sides get samples of their own, such as Flat(9), so that only the present side's value
// can satisfy the check. SameWaveOnBothSides uses number 250 twice with samples 0 and 255: the two
// dumps are neither merged nor dropped, and the start side stays first.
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

struct PlanCase {
  const char* name;
  mw::Model model;
  bool start, end;
  std::vector<std::string> files;
  const char* leftOut;
};

class Plan : public ::testing::TestWithParam<PlanCase> {};

// The upload reads back what a generation of the same sides writes, and
// names each slot it leaves alone.
TEST_P(Plan, ReadsWhatGenerationWritesAndNamesTheSlotsLeftOut) {
  const PlanCase& c = GetParam();
  // Wave numbers 250 and 251 are fixed here because the expected leftOut texts quote them.
  const GenerateInput input{c.model, 0, 40, {c.start, 250, Flat(1)}, {c.end, 251, Flat(2)}};
  const UploadPlan plan = PlanUpload(input);
  const auto written = GenerateFiles(input);
  std::vector<std::string> names;
  ASSERT_EQ(plan.files.size(), written.size());
  for (std::size_t i = 0; i < plan.files.size(); ++i) {
    const winparts::UploadFile& f = plan.files[i];
    names.push_back(f.name);
    // The plan spells names in lower case and generation in upper case, so "wavd1.syx" has to
    // match "WAVD1.syx" without regard to case.
    EXPECT_TRUE(winparts::SameNameIgnoringCase(f.name, written[i].name)) << f.name;
    // The planned length is the full message size; it differs between the models, so the cases
    // cover both.
    EXPECT_EQ(f.length, written[i].bytes.size()) << f.name;
    EXPECT_EQ(f.model, c.model);
  }
  EXPECT_EQ(names, c.files);
  EXPECT_EQ(plan.leftOut, c.leftOut);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, Plan,
    ::testing::Values(
        PlanCase{
            "Both", mw::Model::Microwave, true, true, {"wavd1.syx", "wavd2.syx", "wcod.syx"}, ""},
        PlanCase{"StartOnly",
                 mw::Model::Microwave,
                 true,
                 false,
                 {"wavd1.syx", "wcod.syx"},
                 "No end wave to send: wave 251 keeps what the instrument holds."},
        PlanCase{"EndOnly",
                 mw::Model::MicrowaveII,
                 false,
                 true,
                 {"wavd2.syx", "wcod.syx"},
                 "No start wave to send: wave 250 keeps what the instrument holds."},
        PlanCase{"Neither",
                 mw::Model::MicrowaveII,
                 false,
                 false,
                 {"wcod.syx"},
                 "No start or end wave to send: waves 250 and 251 keep what the instrument "
                 "holds."}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace wavloader
