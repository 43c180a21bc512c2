/*
 * Checks the rules a message must meet before it is sent, for SysEx and for three-byte channel
 * messages. Each half is a table of cases run through one test body, which calls the check and
 * looks at the result it returns. A case without a problem text must be accepted; otherwise the
 * result must carry the bad-input code and an error text that contains the case's fragment. The
 * cases share no state, so they can be added or reordered freely.
 */
#include "midiout/message_check.h"

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

namespace midiout {
namespace {

struct SysexCase {
  const char* label;
  std::vector<std::uint8_t> bytes;
  const char* problem;  // nullptr: accepted; else a part of the complaint
  friend void PrintTo(const SysexCase& c, std::ostream* os) { *os << c.label; }
};

// Each label also becomes part of the test name, so it has to be unique within its table and use
// only letters, digits and underscores.
class SysexCheck : public testing::TestWithParam<SysexCase> {};

TEST_P(SysexCheck, AcceptsWholeMessagesAndSaysWhatIsWrongOtherwise) {
  const SysexCase& c = GetParam();
  const auto problem = CheckSysex(c.bytes);
  if (!c.problem) {
    EXPECT_TRUE(problem.ok()) << problem.error().text;
  } else {
    ASSERT_FALSE(problem.ok());
    EXPECT_EQ(problem.error().code, base::Code::kBadInput);
    // A search for a part of the text, so the rest of the wording can change without touching the
    // table.
    EXPECT_NE(problem.error().text.find(c.problem), std::string::npos) << problem.error().text;
  }
}

// Positions in the complaint count from 0: in F0 3E 90 01 F7 the status byte 0x90 is byte 2. F0 F7
// with nothing between is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, SysexCheck,
    testing::Values(SysexCase{"table_select",
                              {0xF0, 0x3E, 0x00, 0x03, 0x60, 0x07, 0x01, 0x07, 0x2B, 0x7F, 0xF7},
                              nullptr},
                    SysexCase{"shortest", {0xF0, 0xF7}, nullptr},
                    SysexCase{"empty", {}, "0 byte(s)"},
                    SysexCase{"lone_start", {0xF0}, "1 byte(s)"},
                    SysexCase{"no_start", {0x3E, 0x00, 0xF7}, "not 0x3E"},
                    SysexCase{"no_end", {0xF0, 0x3E, 0x00}, "not 0x00"},
                    SysexCase{"status_inside", {0xF0, 0x3E, 0x90, 0x01, 0xF7}, "byte 2"},
                    SysexCase{"second_start_inside", {0xF0, 0x01, 0xF0, 0xF7}, "byte 2"}),
    [](const testing::TestParamInfo<SysexCase>& param_info) {
      return std::string(param_info.param.label);
    });

struct ShortCase {
  const char* label;
  std::uint8_t status, data1, data2;
  // As in SysexCase, nullptr means accepted.
  const char* problem;
  friend void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.label; }
};

class ChannelCheck : public testing::TestWithParam<ShortCase> {};

TEST_P(ChannelCheck, AcceptsThreeByteChannelMessagesOnly) {
  const ShortCase& c = GetParam();
  const auto problem = CheckChannelMessage(c.status, c.data1, c.data2);
  if (!c.problem) {
    EXPECT_TRUE(problem.ok()) << problem.error().text;
  } else {
    ASSERT_FALSE(problem.ok());
    EXPECT_EQ(problem.error().code, base::Code::kBadInput);
    EXPECT_NE(problem.error().text.find(c.problem), std::string::npos) << problem.error().text;
  }
}

// The low half of the status is the channel, so 0x8F is a note-off on channel 16. 0xC2 and 0xD0
// are valid MIDI but take one data byte, so they are refused here even with 0 as the second. 0x80
// is the first value too high for data.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelCheck,
    testing::Values(ShortCase{"note_on", 0x90, 67, 127, nullptr},
                    ShortCase{"note_off_ch16", 0x8F, 0, 127, nullptr},
                    ShortCase{"all_notes_off", 0xB0, 123, 0, nullptr},
                    ShortCase{"pitch_bend", 0xE3, 0x00, 0x40, nullptr},
                    ShortCase{"data_as_status", 0x40, 1, 2, "0x40 is not a channel"},
                    ShortCase{"system_status", 0xF0, 1, 2, "0xF0 is not a channel"},
                    ShortCase{"program_change", 0xC2, 5, 0, "one data byte"},
                    ShortCase{"channel_pressure", 0xD0, 5, 0, "one data byte"},
                    ShortCase{"data1_high", 0x90, 0x80, 1, "below 0x80"},
                    ShortCase{"data2_high", 0x90, 1, 0xFF, "below 0x80"}),
    [](const testing::TestParamInfo<ShortCase>& param_info) {
      return std::string(param_info.param.label);
    });

}  // namespace
}  // namespace midiout
