/*
 * Checks the texts that labels build from raw control values. Plain captions are compared through
 * one table of functions. The user wave and user table captions also depend on the model, which
 * decides the number that counts as the first user slot. Their numbers follow the signed form
 * tested last, which explains the double space before a positive number.
 */
#include "winparts/core/captions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace winparts {
namespace {

struct CaptionCase {
  const char* what;
  std::function<std::string(int)> caption;
  int value;
  const char* expected;
};

class ValueCaptions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(ValueCaptions, WriteTheNumberWithoutLeadingZeros) {
  EXPECT_EQ(GetParam().caption(GetParam().value), GetParam().expected);
}

// Wave numbers are shown as they are, while wave table, instrument, channel and note count from 0
// inside and from 1 on screen: 32 reads WaveTable 33.
INSTANTIATE_TEST_SUITE_P(
    Labels, ValueCaptions,
    ::testing::Values(CaptionCase{"start", StartWaveCaption, 246, "StartWave 246"},
                      CaptionCase{"end", EndWaveCaption, 1001, "EndWave 1001"},
                      CaptionCase{"table", WaveTableCaption, 32, "WaveTable 33"},
                      CaptionCase{"table2", WaveTableCaption, 127, "WaveTable 128"},
                      CaptionCase{"instrument", InstrumentCaption, 7, "Instrument: 8"},
                      CaptionCase{"channel", ChannelCaption, 15, "Ch: 16"},
                      CaptionCase{"note", NoteCaption, 0, "Note: 1"},
                      CaptionCase{"note2", NoteCaption, 127, "Note: 128"}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

// A null wave or table skips that check, so a row can test one caption alone.
struct UserCase {
  mw::Model model;
  int number;
  const char* wave;
  const char* table;
};

class UserCaptions : public ::testing::TestWithParam<UserCase> {};

TEST_P(UserCaptions, NumberKeepsASignPlace) {
  const UserCase& c = GetParam();
  if (c.wave) {
    EXPECT_EQ(UserWaveCaption(c.model, c.number), c.wave);
  }
  if (c.table) {
    EXPECT_EQ(UserTableCaption(c.model, c.number), c.table);
  }
}

// The first user wave is 246 on the Microwave and 1000 on the Microwave II, the first user table
// 32 and 96. So 306 gives 306 - 245 = 61 on one model and 306 - 999 = -693 on the other, where the
// minus takes the place of the second space.
INSTANTIATE_TEST_SUITE_P(
    Models, UserCaptions,
    ::testing::Values(UserCase{mw::Model::Microwave, 246, "User Wave  1", nullptr},
                      UserCase{mw::Model::Microwave, 306, "User Wave  61", nullptr},
                      UserCase{mw::Model::MicrowaveII, 1000, "User Wave  1", nullptr},
                      UserCase{mw::Model::MicrowaveII, 1249, "User Wave  250", nullptr},
                      // A value passed through while a range changes.
                      UserCase{mw::Model::MicrowaveII, 306, "User Wave -693", nullptr},
                      UserCase{mw::Model::Microwave, 32, nullptr, "User Table  1"},
                      UserCase{mw::Model::Microwave, 43, nullptr, "User Table  12"},
                      UserCase{mw::Model::MicrowaveII, 96, nullptr, "User Table  1"},
                      UserCase{mw::Model::MicrowaveII, 127, nullptr, "User Table  32"},
                      UserCase{mw::Model::Microwave, 100, nullptr, "User Table  69"}));

TEST(SignedNumberText, SpaceForPositiveAndZeroMinusForNegative) {
  EXPECT_EQ(SignedNumberText(0), " 0");
  EXPECT_EQ(SignedNumberText(61), " 61");
  EXPECT_EQ(SignedNumberText(-5), "-5");
}

}  // namespace
}  // namespace winparts
