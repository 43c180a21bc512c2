// The "Equipment" and "Device" menus. Equipment items rename the menu title,
// store the model, then move the number bars (ranges and values); "Wave
// (tbd)" only renames the title. Device items rename the title ("00".."03")
// and set deviceNumber.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QObject>

#include "number_controls.h"
#include "winparts/core/equipment.h"

namespace winparts {

class EquipmentMenus : public QObject {
  Q_OBJECT

 public:
  // Adds mnuEquipment (mnuEquipMW, mnuEquipMWII, mnuEquipWave) and
  // mnuDeviceNumber (mnuDevice00..mnuDevice03) to `menuBar`.
  EquipmentMenus(QMenuBar* menuBar, ProgramState& state, NumberControls& numbers);

  QMenu* equipment() const { return equipment_; }
  QMenu* device() const { return device_; }

  void ChooseEquipment(EquipmentItem item);
  void ChooseDevice(int device);

 private:
  ProgramState& state_;
  NumberControls& numbers_;
  QMenu* equipment_;
  QMenu* device_;
};

}  // namespace winparts
