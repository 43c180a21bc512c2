/*
 * Decides from the menu title whether a port is chosen, lists port captions and filters output
 * reports.
 */
#include "port_rules.h"

namespace winparts {

bool PortChosen(std::string_view menuTitle) {
  return menuTitle != kMidiOutTitle && menuTitle != kMidiOffTitle;
}

std::vector<std::string> PortItemCaptions(midiout::Output& output) {
  std::vector<std::string> captions;
  const int count = output.PortCount();
  // The bound is inclusive because item 0 is port -1: two ports give three captions.
  for (int item = 0; item <= count; ++item) {
    captions.push_back(output.PortName(PortIndexOfItem(item)));
  }
  return captions;
}

bool ShouldShowOutputError(const midiout::OutputError& error) {
  return error.code != midiout::kInformation && error.code != midiout::kDroppedNoPort;
}

}  // namespace winparts
