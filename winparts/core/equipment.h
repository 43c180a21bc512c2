// The instrument models both window programs target, the program-wide state
// they share, and what the "Equipment" and "Device" menu items set.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "sendwt/sysex.h"

namespace winparts {

inline constexpr int kModelCodeMicrowave = mw::kMicrowaveLayout.model_byte;
inline constexpr int kModelCodeMicrowaveII = mw::kMicrowaveIILayout.model_byte;

// Program-wide working state of a window program. Start-up holds the
// Microwave settings, although the menu titles do not name them yet.
struct ProgramState {
  int modelCode = kModelCodeMicrowave;
  int deviceNumber = 0;
  int waveDumpType = mw::kMicrowaveLayout.wave_dump_command;
  int tableDumpType = mw::kMicrowaveLayout.table_dump_command;
  int creditsStep = 0;  // 0 none, 1 name shown, 2 origin shown
};

// The model the state names; nullopt only for a corrupt model code.
std::optional<mw::Model> ModelOf(const ProgramState& state);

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
  int modelCode;
  int waveDumpType;
  int tableDumpType;
  NumberRange waveTable;
  NumberRange startWave;
  NumberRange endWave;  // ignored by a program without an end wave
};

// Menu caption of an item: "Microwave", "Microwave II", "Wave (tbd)".
const char* EquipmentCaption(EquipmentItem item);

// What the item sets; nullopt for "Wave (tbd)", which only renames the menu
// title and leaves the model as it was.
std::optional<EquipmentSettings> EquipmentSettingsFor(EquipmentItem item);

// Stores the model part of `settings` (model code and command bytes). The
// caller moves the scroll bars afterwards, so their labels see the new model.
void ApplyModel(ProgramState& state, const EquipmentSettings& settings);

// Number shown to the user for an instrument wave or wavetable slot.
int UserWaveNumber(int modelCode, int waveNumber);
int UserTableNumber(int modelCode, int tableNumber);

inline constexpr int kDeviceCount = 4;
// "00" to "03".
std::string DeviceCaption(int device);

}  // namespace winparts
