/*
 * Turns clicks in two menus into session changes and names the menu titles after the session. A
 * click runs from the action through ChooseEquipment or ChooseDevice to the session, and the
 * effects that come back leave through edited(). Choosing does not touch the titles; Show sets
 * them from the effects it is given.
 */
#include "equipment_menus.h"

namespace winparts {
namespace {

// WaveTbd leaves the switch for the last return, so a value outside the enumerators is named
// mnuEquipWave as well.
const char* ItemName(EquipmentItem item) {
  switch (item) {
    case EquipmentItem::Microwave:
      return "mnuEquipMW";
    case EquipmentItem::MicrowaveII:
      return "mnuEquipMWII";
    case EquipmentItem::WaveTbd:
      break;
  }
  return "mnuEquipWave";
}

}  // namespace

EquipmentMenus::EquipmentMenus(QMenuBar* menuBar, Session& session)
    : QObject(menuBar),
      session_(session),
      equipment_(menuBar->addMenu(QStringLiteral("Equipment"))),
      device_(menuBar->addMenu(QStringLiteral("Device"))) {
  equipment_->setObjectName(QStringLiteral("mnuEquipment"));
  for (const EquipmentItem item : kEquipmentItems) {
    QAction* action = equipment_->addAction(QString::fromLatin1(EquipmentCaption(item)));
    action->setObjectName(QString::fromLatin1(ItemName(item)));
    // The item is captured by value, because the loop variable is gone when the action fires.
    connect(action, &QAction::triggered, this, [this, item] { ChooseEquipment(item); });
  }
  device_->setObjectName(QStringLiteral("mnuDeviceNumber"));
  for (int device = 0; device < kDeviceCount; ++device) {
    const QString caption = QString::fromStdString(DeviceCaption(device));
    QAction* action = device_->addAction(caption);
    action->setObjectName(QStringLiteral("mnuDevice") + caption);
    connect(action, &QAction::triggered, this, [this, device] { ChooseDevice(device); });
  }
}

void EquipmentMenus::ChooseEquipment(EquipmentItem item) {
  emit edited(session_.ChooseEquipment(item));
}

void EquipmentMenus::ChooseDevice(int device) {
  emit edited(session_.SetDevice(device));
}

void EquipmentMenus::Show(const SessionEffects& effects) {
  // Without its touch a title keeps its text, so each reads "Equipment" or "Device" until effects
  // name it.
  if (effects.has(SessionTouch::Equipment))
    equipment_->setTitle(QString::fromLatin1(EquipmentCaption(session_.equipment())));
  if (effects.has(SessionTouch::Device))
    device_->setTitle(QString::fromStdString(DeviceCaption(session_.device())));
}

}  // namespace winparts
