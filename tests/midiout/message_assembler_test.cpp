// Joining received packets into messages.
#include "midiout/message_assembler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

namespace {

using midiout::MessageAssembler;
using Bytes = std::vector<std::uint8_t>;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Feed appends to both lists and does not clear them, so one Fed can gather the results of several
// calls.
struct Fed {
  std::vector<Bytes> messages;
  std::vector<std::string> dropped;
};

// The assembler is passed by reference and keeps its state between packets and after the return,
// so a test can stop in the middle of a message and go on feeding it.
Fed FeedAll(MessageAssembler& a, const std::vector<Bytes>& packets) {
  Fed fed;
  for (const Bytes& p : packets) a.Feed(p, fed.messages, fed.dropped);
  return fed;
}

// PrintTo makes a failing case show its label instead of a dump of nested byte lists.
struct JoinCase {
  const char* label;
  std::vector<Bytes> packets;
  std::vector<Bytes> expected;
  friend void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.label; }
};

class Joining : public testing::TestWithParam<JoinCase> {};

TEST_P(Joining, GivesTheWholeMessages) {
  MessageAssembler a;
  const Fed fed = FeedAll(a, GetParam().packets);
  EXPECT_EQ(fed.messages, GetParam().expected);
  EXPECT_THAT(fed.dropped, IsEmpty());
}

// Packet borders carry no meaning here. In running_status, 62 0 reuses the status 0x90, and so
// does 64 1 in the next packet. In the last case the SysEx cancels that status, so 61 2 belongs to
// nothing and is ignored without a drop report.
INSTANTIATE_TEST_SUITE_P(
    Packets, Joining,
    testing::Values(
        JoinCase{"one_packet", {{0xF0, 0x3E, 0x0E, 0x00, 0xF7}}, {{0xF0, 0x3E, 0x0E, 0x00, 0xF7}}},
        JoinCase{"split_in_three",
                 {{0xF0, 0x3E}, {0x0E, 0x00}, {0x12, 0xF7}},
                 {{0xF0, 0x3E, 0x0E, 0x00, 0x12, 0xF7}}},
        JoinCase{"end_alone", {{0xF0, 0x01, 0x02}, {0xF7}}, {{0xF0, 0x01, 0x02, 0xF7}}},
        JoinCase{"two_in_one_packet",
                 {{0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7}},
                 {{0xF0, 0x01, 0xF7}, {0xF0, 0x02, 0xF7}}},
        JoinCase{"real_time_inside_sysex_left_out",
                 {{0xF0, 0x01, 0xF8}, {0xFE, 0x02, 0xF7}},
                 {{0xF0, 0x01, 0x02, 0xF7}}},
        JoinCase{"channel_messages", {{0x90, 60, 100}, {0xC3, 5}}, {{0x90, 60, 100}, {0xC3, 5}}},
        JoinCase{"running_status",
                 {{0x90, 60, 100, 62, 0}, {64, 1}},
                 {{0x90, 60, 100}, {0x90, 62, 0}, {0x90, 64, 1}}},
        JoinCase{"channel_message_between_dumps",
                 {{0xF0, 0x01, 0xF7}, {0xB0, 123, 0}, {0xF0, 0x02, 0xF7}},
                 {{0xF0, 0x01, 0xF7}, {0xB0, 123, 0}, {0xF0, 0x02, 0xF7}}},
        JoinCase{"stray_data_and_end_ignored", {{0x01, 0x02, 0xF7}, {0xF0, 0xF7}}, {{0xF0, 0xF7}}},
        JoinCase{"sysex_ends_running_status",
                 {{0x90, 60, 1, 0xF0, 0xF7, 61, 2}},
                 {{0x90, 60, 1}, {0xF0, 0xF7}}}));

TEST(MessageAssembler, ASysexAtTheBoundPassesAndOneByteMoreIsDroppedNamingItsSize) {
  // The bound counts the whole message, with its F0 and F7, so 14 data bytes fit.
  MessageAssembler a(16);
  Bytes at_bound(16, 0x11);
  at_bound.front() = 0xF0;
  at_bound.back() = 0xF7;
  Bytes over(17, 0x22);
  over.front() = 0xF0;
  over.back() = 0xF7;
  // The messages are split 5 + 11 and 9 + 8, so the bound has to hold across packets. The long one
  // is counted on to its F7, which is how the report can name 17 bytes, and the short one after it
  // must pass.
  const Fed fed = FeedAll(a, {{at_bound.begin(), at_bound.begin() + 5},
                              {at_bound.begin() + 5, at_bound.end()},
                              {over.begin(), over.begin() + 9},
                              {over.begin() + 9, over.end()},
                              {0xF0, 0x33, 0xF7}});
  EXPECT_THAT(fed.messages, ElementsAre(at_bound, Bytes{0xF0, 0x33, 0xF7}));
  ASSERT_EQ(fed.dropped.size(), 1u);
  EXPECT_EQ(fed.dropped[0],
            "SysEx message of 17 bytes dropped: a message may have at most 16 bytes");
}

TEST(MessageAssembler, TheDefaultBoundIs64KiB) {
  MessageAssembler a;
  Bytes big(64 * 1024 + 1, 0x05);
  big.front() = 0xF0;
  big.back() = 0xF7;
  Fed fed = FeedAll(a, {big});
  EXPECT_THAT(fed.messages, IsEmpty());
  ASSERT_EQ(fed.dropped.size(), 1u);
  EXPECT_THAT(fed.dropped[0], HasSubstr("of 65537 bytes"));
  // Removing the F7 and turning the last data byte into a new one gives exactly 65536 bytes, the
  // largest size accepted. The same assembler is used, so this also shows that it recovers from a
  // drop.
  big.pop_back();
  big.back() = 0xF7;
  fed = FeedAll(a, {big});
  EXPECT_EQ(fed.messages.size(), 1u);
}

// The cutting byte plays two parts: it ends the old message and starts the new one. 0x90 cuts
// after F0 01 02, three bytes; the second F0 cuts after F0 05, two bytes, and opens the message
// that is kept.
TEST(MessageAssembler, AStatusByteCutsTheSysexWhichIsDroppedAndTheNewMessageKept) {
  MessageAssembler a;
  const Fed fed =
      FeedAll(a, {{0xF0, 0x01, 0x02}, {0x90, 60, 100}, {0xF0, 0x05}, {0xF0, 0x06, 0xF7}});
  EXPECT_THAT(fed.messages, ElementsAre(Bytes{0x90, 60, 100}, Bytes{0xF0, 0x06, 0xF7}));
  EXPECT_THAT(
      fed.dropped,
      ElementsAre("SysEx message dropped after 3 bytes: status byte 0x90 came before its F7",
                  "SysEx message dropped after 2 bytes: status byte 0xF0 came before its F7"));
}

TEST(MessageAssembler, BytesLostOnTheWayDropTheSysexTheyCameIn) {
  MessageAssembler a;
  Fed fed = FeedAll(a, {{0xF0, 0x01, 0x02}});
  // Two reports come from this one call: first the 300 lost bytes, then the SysEx that was open,
  // with the three bytes it had.
  a.Lost(300, 4096, fed.dropped);
  // The tail of the broken message. With its start already dropped, it counts as stray data and
  // must add neither a message nor another report.
  a.Feed(Bytes{0x03, 0xF7}, fed.messages, fed.dropped);
  a.Feed(Bytes{0xF0, 0x04, 0xF7}, fed.messages, fed.dropped);
  EXPECT_THAT(fed.messages, ElementsAre(Bytes{0xF0, 0x04, 0xF7}));
  EXPECT_THAT(fed.dropped,
              ElementsAre("300 bytes received were dropped: they came while the 4096 bytes of the "
                          "input queue were full",
                          "SysEx message dropped after 3 bytes: bytes of it were among those "
                          "dropped"));
}

TEST(MessageAssembler, ResetForgetsTheMessageBeingJoined) {
  MessageAssembler a;
  Fed fed = FeedAll(a, {{0xF0, 0x01}});
  a.Reset();
  // After the reset, 02 F7 has no start and is ignored; joined to the old F0 01 it would have made
  // a message. Unlike a loss, a reset is not reported.
  a.Feed(Bytes{0x02, 0xF7, 0xF0, 0x03, 0xF7}, fed.messages, fed.dropped);
  EXPECT_THAT(fed.messages, ElementsAre(Bytes{0xF0, 0x03, 0xF7}));
  EXPECT_THAT(fed.dropped, IsEmpty());
}

}  // namespace
