// The "Equipment" and "Device" menus, views of the session. Equipment items
// choose the model (the session moves the numbers to its ranges); "Wave
// (tbd)" only renames the title. Device items choose the device. Each title
// names the session's choice once one was made ("00".."03" for the device).
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QObject>

#include "winparts/core/session.h"

namespace winparts {

class EquipmentMenus : public QObject {
  Q_OBJECT

 public:
  // Adds mnuEquipment (mnuEquipMW, mnuEquipMWII, mnuEquipWave) and
  // mnuDeviceNumber (mnuDevice00..mnuDevice03) to `menuBar`.
  EquipmentMenus(QMenuBar* menuBar, Session& session);

  QMenu* equipment() const { return equipment_; }
  QMenu* device() const { return device_; }

  void ChooseEquipment(EquipmentItem item);
  void ChooseDevice(int device);

  // Renames the titles the effects name after the session.
  void Show(const SessionEffects& effects);

 signals:
  void edited(const winparts::SessionEffects& effects);

 private:
  Session& session_;
  QMenu* equipment_;
  QMenu* device_;
};

}  // namespace winparts
