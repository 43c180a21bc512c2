/*
 * Maps each equipment menu item to its caption and to the scroll bar ranges of its model, which
 * come from that model's traits. An item without a model still has a caption but yields no
 * settings.
 */
#include "equipment.h"

#include <cstdio>

namespace winparts {
namespace {

// The bars cover the model's user slots and start at user wave 1 (the end
// wave at 2) and user table 1.
EquipmentSettings SettingsOf(mw::Model model) {
  const mw::ModelTraits& traits = mw::TraitsOf(model);
  const mw::SlotRange& waves = traits.user_waves;
  const mw::SlotRange& tables = traits.user_tables;
  // Each triple is minimum, maximum and value. The end wave starts at first + 1, which stays in
  // range only if the model has at least two user wave slots.
  return {model,
          {tables.first, tables.last, tables.first},
          {waves.first, waves.last, waves.first},
          {waves.first, waves.last, waves.first + 1}};
}

}  // namespace

const char* EquipmentCaption(EquipmentItem item) {
  switch (item) {
    case EquipmentItem::Microwave:
      return mw::kMicrowaveTraits.name;
    case EquipmentItem::MicrowaveII:
      return mw::kMicrowaveIITraits.name;
    case EquipmentItem::WaveTbd:
      break;
  }
  return "Wave (tbd)";
}

std::optional<EquipmentSettings> EquipmentSettingsFor(EquipmentItem item) {
  switch (item) {
    case EquipmentItem::Microwave:
      return SettingsOf(mw::Model::Microwave);
    case EquipmentItem::MicrowaveII:
      return SettingsOf(mw::Model::MicrowaveII);
    case EquipmentItem::WaveTbd:
      break;
  }
  return std::nullopt;
}

std::string DeviceCaption(int device) {
  char text[16];
  // Pads to two digits, so 3 gives "03"; the size limit keeps the write inside the buffer.
  std::snprintf(text, sizeof text, "%02d", device);
  return text;
}

}  // namespace winparts
