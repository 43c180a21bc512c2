/*
 * Checks what a choice of instrument changes: the menu caption, the model, and the ranges and
 * start values of the three wave controls. An item that is no instrument has a caption but no
 * settings, so callers have to test the optional before use.
 */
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

TEST_P(EquipmentTable, ItemSetsModelAndRanges) {
  const EquipmentCase& c = GetParam();
  EXPECT_STREQ(EquipmentCaption(c.item), c.caption);
  const auto settings = EquipmentSettingsFor(c.item);
  // Asserted, since the lines below dereference the optional.
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(settings->model, c.settings.model);
  for (auto [got, want] : {std::pair{settings->waveTable, c.settings.waveTable},
                           std::pair{settings->startWave, c.settings.startWave},
                           std::pair{settings->endWave, c.settings.endWave}}) {
    EXPECT_EQ(got.minimum, want.minimum);
    EXPECT_EQ(got.maximum, want.maximum);
    EXPECT_EQ(got.value, want.value);
  }
}

// Each triple is minimum, maximum and value, for wave table, start wave and end wave in that
// order. The end wave starts one above the start wave: 247 against 246, and 1001 against 1000.
INSTANTIATE_TEST_SUITE_P(
    Models, EquipmentTable,
    ::testing::Values(
        EquipmentCase{EquipmentItem::Microwave,
                      "Microwave",
                      {mw::Model::Microwave, {32, 43, 32}, {246, 306, 246}, {246, 306, 247}}},
        // The instrument's own user wave numbers, not 1896..2401.
        EquipmentCase{
            EquipmentItem::MicrowaveII,
            "Microwave II",
            {mw::Model::MicrowaveII, {96, 127, 96}, {1000, 1249, 1000}, {1000, 1249, 1001}}}));

TEST(Equipment, WaveTbdOnlyNamesTheMenuTitle) {
  EXPECT_STREQ(EquipmentCaption(EquipmentItem::WaveTbd), "Wave (tbd)");
  EXPECT_FALSE(EquipmentSettingsFor(EquipmentItem::WaveTbd).has_value());
}

TEST(Equipment, DeviceCaptionsHaveTwoDigits) {
  EXPECT_EQ(DeviceCaption(0), "00");
  EXPECT_EQ(DeviceCaption(3), "03");
}

}  // namespace
}  // namespace winparts
