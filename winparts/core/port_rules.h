// The MIDI port as the window programs keep it: the caption of the "MidiOut"
// menu title, the port items under "Off", and which output errors are shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "midiout/output.h"

namespace winparts {

inline constexpr const char* kMidiOutTitle = "MidiOut";  // nothing chosen since start-up
inline constexpr const char* kMidiOffTitle = "MidiOff";  // switched off
inline constexpr const char* kMidiOffItem = "Off";

inline constexpr const char* kPortWarningTitle = "<< Midi Warning >>";
inline constexpr const char* kPortWarningText = " Please select MidiOut port.";

// Whether the menu title names a port. Compared exactly: a port whose name
// is "MidiOut" or "MidiOff" counts as none.
bool PortChosen(std::string_view menuTitle);

// Port item k (k = 0 .. PortCount) stands for port index k - 1; item 0 is
// port -1, the program's own port.
constexpr int PortIndexOfItem(int item) {
  return item - 1;
}

// Names of ports -1 .. PortCount() - 1, i.e. the captions of items 0 .. n.
std::vector<std::string> PortItemCaptions(midiout::Output& output);

// Reports with codes 0 and 8 are information and dropped-while-closed.
bool ShouldShowOutputError(const midiout::OutputError& error);

}  // namespace winparts
