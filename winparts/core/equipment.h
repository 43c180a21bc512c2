// The instrument models both window programs target and what the
// "Equipment" and "Device" menu items set (the session holds it).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "instrument/catalogue.h"

namespace winparts {

// Minimum, maximum and value of a number scroll bar, in the order a model
// change sets them.
struct NumberRange {
  int minimum;
  int maximum;
  int value;
};

enum class EquipmentItem { Microwave, MicrowaveII, WaveTbd };
inline constexpr std::array<EquipmentItem, 3> kEquipmentItems{
    EquipmentItem::Microwave, EquipmentItem::MicrowaveII, EquipmentItem::WaveTbd};

struct EquipmentSettings {
  mw::Model model;
  NumberRange waveTable;
  NumberRange startWave;
  NumberRange endWave;  // ignored by a program without an end wave
};

// Menu caption of an item: "Microwave", "Microwave II", "Wave (tbd)".
const char* EquipmentCaption(EquipmentItem item);

// What the item sets; nullopt for "Wave (tbd)", which only renames the menu
// title and leaves the model as it was.
std::optional<EquipmentSettings> EquipmentSettingsFor(EquipmentItem item);

inline constexpr int kDeviceCount = 4;
// "00" to "03".
std::string DeviceCaption(int device);

}  // namespace winparts
