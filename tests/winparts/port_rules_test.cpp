/*
 * Checks the rules that link the MIDI port menu to the output: which captions mean that no port is
 * chosen, which port a menu item stands for, and which error reports reach the user.
 */
#include "winparts/core/port_rules.h"

#include <gtest/gtest.h>

#include "support/recording_output.h"

namespace winparts {
namespace {

TEST(PortRules, OnlyTheTwoNoPortCaptionsCountAsNoPort) {
  EXPECT_FALSE(PortChosen("MidiOut"));
  EXPECT_FALSE(PortChosen("MidiOff"));
  EXPECT_TRUE(PortChosen("midiout"));  // compared exactly, case included
  EXPECT_TRUE(PortChosen("Synth A"));
  EXPECT_TRUE(PortChosen(""));
}

TEST(PortRules, ItemKIsPortKMinusOne) {
  testsupport::RecordingOutput output({"Own", "A", "B"});
  EXPECT_EQ(PortItemCaptions(output), (std::vector<std::string>{"Own", "A", "B"}));
  // Item 0 is the program's own port and gives -1, so the listed ports count from 0: item 2, "B",
  // is port 1.
  EXPECT_EQ(PortIndexOfItem(0), -1);
  EXPECT_EQ(PortIndexOfItem(2), 1);
  EXPECT_TRUE(output.events.empty()) << "listing opens nothing";
}

TEST(PortRules, NoPortsStillListsTheOwnPort) {
  testsupport::RecordingOutput output({"Own"});
  EXPECT_EQ(PortItemCaptions(output), std::vector<std::string>{"Own"});
}

TEST(PortRules, ErrorsShownUnlessCodeZeroOrEight) {
  const auto report = [](std::uint16_t code) {
    return midiout::OutputError{static_cast<midiout::ReportCode>(code), "x"};
  };
  for (std::uint16_t code : {0, 8}) EXPECT_FALSE(ShouldShowOutputError(report(code))) << code;
  // Neighbours of both silent codes and the largest 16-bit value show that only exact matches are
  // hidden, not a range.
  for (std::uint16_t code : {1, 7, 9, 65535})
    EXPECT_TRUE(ShouldShowOutputError(report(code))) << code;
}

}  // namespace
}  // namespace winparts
