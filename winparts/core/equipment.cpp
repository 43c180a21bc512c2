#include "equipment.h"

#include <cstdio>

namespace winparts {
namespace {

// User wave 1 of each model. The Microwave II numbers are the instrument's
// own (1000..1249); user tables start at 32 and 96 as sent.
constexpr int kFirstUserWaveMicrowave = 246;
constexpr int kFirstUserWaveMicrowaveII = 1000;
constexpr int kFirstUserTableMicrowave = 32;
constexpr int kFirstUserTableMicrowaveII = 96;

constexpr EquipmentSettings kMicrowaveSettings{
    kModelCodeMicrowave,
    mw::kMicrowaveLayout.wave_dump_command,
    mw::kMicrowaveLayout.table_dump_command,
    {kFirstUserTableMicrowave, 43, kFirstUserTableMicrowave},
    {kFirstUserWaveMicrowave, 306, kFirstUserWaveMicrowave},
    {kFirstUserWaveMicrowave, 306, kFirstUserWaveMicrowave + 1},
};

constexpr EquipmentSettings kMicrowaveIISettings{
    kModelCodeMicrowaveII,
    mw::kMicrowaveIILayout.wave_dump_command,
    mw::kMicrowaveIILayout.table_dump_command,
    {kFirstUserTableMicrowaveII, 127, kFirstUserTableMicrowaveII},
    {kFirstUserWaveMicrowaveII, 1249, kFirstUserWaveMicrowaveII},
    {kFirstUserWaveMicrowaveII, 1249, kFirstUserWaveMicrowaveII + 1},
};

}  // namespace

std::optional<mw::Model> ModelOf(const ProgramState& state) {
  return mw::ModelFromCode(state.modelCode);
}

const char* EquipmentCaption(EquipmentItem item) {
  switch (item) {
    case EquipmentItem::Microwave:
      return "Microwave";
    case EquipmentItem::MicrowaveII:
      return "Microwave II";
    case EquipmentItem::WaveTbd:
      break;
  }
  return "Wave (tbd)";
}

std::optional<EquipmentSettings> EquipmentSettingsFor(EquipmentItem item) {
  switch (item) {
    case EquipmentItem::Microwave:
      return kMicrowaveSettings;
    case EquipmentItem::MicrowaveII:
      return kMicrowaveIISettings;
    case EquipmentItem::WaveTbd:
      break;
  }
  return std::nullopt;
}

void ApplyModel(ProgramState& state, const EquipmentSettings& settings) {
  state.modelCode = settings.modelCode;
  state.waveDumpType = settings.waveDumpType;
  state.tableDumpType = settings.tableDumpType;
}

int UserWaveNumber(int modelCode, int waveNumber) {
  const int first =
      modelCode == kModelCodeMicrowaveII ? kFirstUserWaveMicrowaveII : kFirstUserWaveMicrowave;
  return waveNumber - first + 1;
}

int UserTableNumber(int modelCode, int tableNumber) {
  const int first =
      modelCode == kModelCodeMicrowaveII ? kFirstUserTableMicrowaveII : kFirstUserTableMicrowave;
  return tableNumber - first + 1;
}

std::string DeviceCaption(int device) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", device);
  return text;
}

}  // namespace winparts
