/*
 * Compares table selects and channel messages with bytes written out by hand, including channel,
 * note and velocity values that exceed their fields.
 */
#include "sendwt/midi_messages.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

// Device 3 is the fourth byte, and table 43 is 0x2B near the end.
TEST(TableSelect, MicrowaveExample) {
  EXPECT_EQ(BuildTableSelect(Model::Microwave, 3, 7, 43),
            (Message{0xF0, 0x3E, 0x00, 0x03, 0x60, 0x07, 0x01, 0x07, 0x2B, 0x7F, 0xF7}));
}

TEST(TableSelect, MicrowaveIIExample) {
  EXPECT_EQ(BuildTableSelect(Model::MicrowaveII, 1, 2, 96),
            (Message{0xF0, 0x3E, 0x0E, 0x01, 0x20, 0x02, 0x00, 0x19, 0x60, 0xF7}));
}

TEST(ChannelMessages, NoteOnOffAndAllNotesOff) {
  // Channels count from 0 and fill the low four bits of the status byte, so channel 15 gives 0x9F.
  EXPECT_EQ(NoteOn(0, 67, 127), (ChannelMessage{0x90, 67, 127}));
  EXPECT_EQ(NoteOff(0, 67, 127), (ChannelMessage{0x80, 67, 127}));
  EXPECT_EQ(NoteOn(15, 0, 127), (ChannelMessage{0x9F, 0, 127}));
  EXPECT_EQ(AllNotesOff(9), (ChannelMessage{0xB9, 123, 0}));
}

TEST(ChannelMessages, AllNotesOffCoversSixteenChannelsInOrder) {
  const auto all = AllNotesOffEveryChannel();
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(all[c], (ChannelMessage{static_cast<std::uint8_t>(0xB0 + c), 123, 0}));
  }
}

TEST(ChannelMessages, DataBytesNeverLookLikeStatusBytes) {
  // Each value is cut to its field: channel 18 to 2, note 131 to 3 and velocity 255 to 127.
  const ChannelMessage m = NoteOn(16 + 2, 128 + 3, 255);
  EXPECT_EQ(m, (ChannelMessage{0x92, 3, 0x7F}));
}

}  // namespace
}  // namespace mw
