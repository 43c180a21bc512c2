#include "winparts/core/equipment.h"

#include <gtest/gtest.h>

namespace winparts {
namespace {

struct EquipmentCase {
  EquipmentItem item;
  const char* caption;
  EquipmentSettings settings;
};

class EquipmentTable : public ::testing::TestWithParam<EquipmentCase> {};

TEST_P(EquipmentTable, ItemSetsModelCommandBytesAndRanges) {
  const EquipmentCase& c = GetParam();
  EXPECT_STREQ(EquipmentCaption(c.item), c.caption);
  const auto settings = EquipmentSettingsFor(c.item);
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(settings->modelCode, c.settings.modelCode);
  EXPECT_EQ(settings->waveDumpType, c.settings.waveDumpType);
  EXPECT_EQ(settings->tableDumpType, c.settings.tableDumpType);
  for (auto [got, want] : {std::pair{settings->waveTable, c.settings.waveTable},
                           std::pair{settings->startWave, c.settings.startWave},
                           std::pair{settings->endWave, c.settings.endWave}}) {
    EXPECT_EQ(got.minimum, want.minimum);
    EXPECT_EQ(got.maximum, want.maximum);
    EXPECT_EQ(got.value, want.value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Models, EquipmentTable,
    ::testing::Values(EquipmentCase{EquipmentItem::Microwave,
                                    "Microwave",
                                    {0, 68, 69, {32, 43, 32}, {246, 306, 246}, {246, 306, 247}}},
                      // The instrument's own user wave numbers, not 1896..2401.
                      EquipmentCase{
                          EquipmentItem::MicrowaveII,
                          "Microwave II",
                          {14, 18, 19, {96, 127, 96}, {1000, 1249, 1000}, {1000, 1249, 1001}}}));

TEST(Equipment, WaveTbdOnlyNamesTheMenuTitle) {
  EXPECT_STREQ(EquipmentCaption(EquipmentItem::WaveTbd), "Wave (tbd)");
  EXPECT_FALSE(EquipmentSettingsFor(EquipmentItem::WaveTbd).has_value());
}

TEST(Equipment, StartUpStateIsTheMicrowaveWithDeviceZero) {
  const ProgramState state;
  EXPECT_EQ(state.modelCode, 0);
  EXPECT_EQ(state.deviceNumber, 0);
  EXPECT_EQ(state.waveDumpType, 68);
  EXPECT_EQ(state.tableDumpType, 69);
  EXPECT_EQ(state.creditsStep, 0);
  EXPECT_EQ(ModelOf(state), mw::Model::Microwave);
}

TEST(Equipment, ApplyModelSetsCodeAndCommandBytesOnly) {
  ProgramState state;
  state.deviceNumber = 3;
  state.creditsStep = 2;
  ApplyModel(state, *EquipmentSettingsFor(EquipmentItem::MicrowaveII));
  EXPECT_EQ(state.modelCode, 14);
  EXPECT_EQ(state.waveDumpType, 18);
  EXPECT_EQ(state.tableDumpType, 19);
  EXPECT_EQ(state.deviceNumber, 3);
  EXPECT_EQ(state.creditsStep, 2);
  EXPECT_EQ(ModelOf(state), mw::Model::MicrowaveII);
}

TEST(Equipment, UserNumbersCountFromOneOnBothModels) {
  struct Case {
    int model, wave, userWave, table, userTable;
  };
  for (const Case& c : {Case{0, 246, 1, 32, 1}, Case{0, 306, 61, 43, 12}, Case{14, 1000, 1, 96, 1},
                        Case{14, 1249, 250, 127, 32}}) {
    EXPECT_EQ(UserWaveNumber(c.model, c.wave), c.userWave) << c.model << " " << c.wave;
    EXPECT_EQ(UserTableNumber(c.model, c.table), c.userTable) << c.model << " " << c.table;
  }
}

TEST(Equipment, DeviceCaptionsHaveTwoDigits) {
  EXPECT_EQ(DeviceCaption(0), "00");
  EXPECT_EQ(DeviceCaption(3), "03");
}

}  // namespace
}  // namespace winparts
