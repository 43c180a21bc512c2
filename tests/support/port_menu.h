// Choosing a MIDI port in a window's "MidiOut" menu by the port's name, as a
// user would.
#pragma once

#include <QAction>
#include <QString>
#include <string>

#include "winparts/midi_port.h"

namespace testsupport {

// The menu item showing `portName` after the menu is filled, or nullptr.
inline QAction* PortItemNamed(winparts::MidiPort& port, const std::string& portName) {
  port.FillPorts();
  for (QAction* a : port.PortItems()) {
    if (a->text() == QString::fromStdString(portName)) return a;
  }
  return nullptr;
}

}  // namespace testsupport
