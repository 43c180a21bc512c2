// What a window program remembers between runs, through QSettings: the MIDI
// port by name, the model, the device, the SysEx pause, whether uploads
// back up first, the zoom chosen and the window's place, and, where the
// program asks for it, the numbers of the shared controls. Values that do
// not fit (a changed file by hand, another model) are passed over one by one
// and the default stays.
#pragma once

#include <QSettings>
#include <QWidget>

#include "window_parts.h"

namespace winparts {

struct RememberedParts {
  bool numbers = false;  // start/end wave, wavetable, instrument, channel, note
};

// Puts the remembered values into the session and the parts and reopens the
// remembered port when it is listed (a port that is gone leaves "MidiOut").
// Call once the window is built, before it is shown.
void RestoreParts(QSettings& settings, SharedWindowParts& parts, QWidget& window,
                  RememberedParts what);

// Writes the values as they are now.
void RememberParts(QSettings& settings, SharedWindowParts& parts, const QWidget& window,
                   RememberedParts what);

}  // namespace winparts
