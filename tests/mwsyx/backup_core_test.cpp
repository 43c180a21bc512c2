// Backing up slots, over a scripted link standing in for the instrument, and
// reading the slot lists of the command line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "core/backup.h"
#include "core/slot_list.h"
#include "fixtures.h"
#include "sendwt/requests.h"

namespace {

using mwsyx::Slot;
using mwsyx::SlotKind;
using mwsyxtest::Bytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Tests BackUp without an instrument, and the reading of slot lists from text. BackUp sends a
// request through the link and then receives until it has the answer or nothing more comes; the
// scripted link files replies under the exact request bytes and queues them when that request is
// sent. Each request has a list of reply batches, so the first ask and the retry can be answered
// differently. The tests compare the requests made with the answers, rejected messages and slot
// lists that BackUp returns. Slot lists are checked apart from the link, for accepted forms and
// for refused ones.
constexpr mw::Model kMw2 = mw::Model::MicrowaveII;

// Answers each request with what the script holds for it, in the order
// given; a request with nothing scripted gets no answer.
class ScriptedInstrument final : public mwsyx::RequestLink {
 public:
  bool Send(const mw::Message& request) override {
    // Noted before anything can fail, so a request that could not be sent is counted as well.
    requests.push_back(request);
    auto it = script.find(request);
    if (it != script.end() && !it->second.empty()) {
      for (const Bytes& m : it->second.front()) pending.push_back(m);
      // Each ask uses up one batch. Once they are gone, the same request meets silence.
      it->second.pop_front();
    }
    return !fail_sends;
  }
  // The timeout is ignored, so tests of silent slots take no real time.
  std::optional<std::vector<std::uint8_t>> Receive(std::chrono::milliseconds) override {
    if (pending.empty()) return std::nullopt;  // as if the wait ran out
    Bytes m = pending.front();
    pending.pop_front();
    return m;
  }

  // What the instrument sends on the n-th request for that slot.
  void OnRequest(const mw::Message& request, std::vector<Bytes> replies) {
    script[request].push_back(std::move(replies));
  }

  std::map<mw::Message, std::deque<std::vector<Bytes>>> script;
  // Outlives a single request: what BackUp leaves unread is still here at the next Receive.
  std::deque<Bytes> pending;
  std::vector<mw::Message> requests;
  bool fail_sends = false;
};

mw::Message WaveRequest(int n) {
  // The dereference relies on n being a number for which a request can be built.
  return *mw::BuildWaveRequest(kMw2, 0, n);
}
mw::Message TableRequest(int n) {
  return *mw::BuildTableRequest(kMw2, 0, n);
}
Bytes Wave(int n) {
  // Neighbouring numbers get different samples: 1000 gives SineWave(2), 1001 gives SineWave(3) and
  // 1002 gives SineWave(1).
  return mw::BuildWaveDump(kMw2, 0, n, mwsyxtest::SineWave(1 + n % 3));
}
Bytes Table(int n) {
  return mw::BuildWavetableDump(kMw2, 0, n, mw::ConsecutiveWavesTable(1000));
}
Bytes Damaged(Bytes m) {
  // Flips one bit in the byte before the closing 0xF7. The length and the frame stay intact, so
  // the message is rejected for its checksum alone.
  m[m.size() - 2] ^= 0x01;
  return m;
}

// The progress lines are dropped when no vector is passed.
mwsyx::Backup Run(ScriptedInstrument& synth, const std::vector<Slot>& slots,
                  std::vector<std::string>* lines = nullptr) {
  return mwsyx::BackUp(synth, kMw2, 0, slots, [&](const std::string& line) {
    if (lines) lines->push_back(line);
  });
}

TEST(BackUp, AsksForEachSlotInTurnAndKeepsTheAnswersInThatOrder) {
  ScriptedInstrument synth;
  synth.OnRequest(WaveRequest(1000), {Wave(1000)});
  synth.OnRequest(WaveRequest(1001), {Wave(1001)});
  synth.OnRequest(TableRequest(96), {Table(96)});
  std::vector<std::string> lines;
  const mwsyx::Backup b =
      Run(synth, {{SlotKind::Wave, 1000}, {SlotKind::Wave, 1001}, {SlotKind::Table, 96}}, &lines);
  EXPECT_THAT(b.answers, ElementsAre(Wave(1000), Wave(1001), Table(96)));
  EXPECT_THAT(synth.requests, ElementsAre(WaveRequest(1000), WaveRequest(1001), TableRequest(96)));
  EXPECT_TRUE(b.unanswered.empty());
  EXPECT_TRUE(b.rejected.empty());
  EXPECT_THAT(lines, ElementsAre("1/3 wave 1000 (User Wave 1)", "2/3 wave 1001 (User Wave 2)",
                                 "3/3 wavetable 96 (User Table 1)"));
}

TEST(BackUp, ASilentSlotIsAskedTwiceThenListedAndTheNextStillAsked) {
  ScriptedInstrument synth;
  // Nothing is scripted for 1000, so both of its requests run into silence.
  synth.OnRequest(WaveRequest(1001), {Wave(1001)});
  std::vector<std::string> lines;
  const mwsyx::Backup b = Run(synth, {{SlotKind::Wave, 1000}, {SlotKind::Wave, 1001}}, &lines);
  EXPECT_THAT(synth.requests, ElementsAre(WaveRequest(1000), WaveRequest(1000), WaveRequest(1001)));
  EXPECT_THAT(b.answers, ElementsAre(Wave(1001)));
  ASSERT_EQ(b.unanswered.size(), 1u);
  EXPECT_EQ(b.unanswered[0].number, 1000);
  EXPECT_TRUE(b.damaged.empty());
  EXPECT_EQ(lines.at(0), "1/2 wave 1000 (User Wave 1): no answer");
}

TEST(BackUp, ADamagedAnswerIsKeptApartAndTheRetryCounts) {
  ScriptedInstrument synth;
  synth.OnRequest(WaveRequest(1000), {Damaged(Wave(1000))});
  // A second batch for the same request, given out only when BackUp asks again.
  synth.OnRequest(WaveRequest(1000), {Wave(1000)});
  const mwsyx::Backup b = Run(synth, {{SlotKind::Wave, 1000}});
  EXPECT_THAT(b.answers, ElementsAre(Wave(1000)));
  ASSERT_EQ(b.rejected.size(), 1u);
  // The damaged bytes are kept as received, with the reason beside them, and the slot does not
  // count as unanswered once the retry succeeds.
  EXPECT_EQ(b.rejected[0].bytes, Damaged(Wave(1000)));
  EXPECT_THAT(b.rejected[0].why, HasSubstr("checksum"));
  EXPECT_TRUE(b.unanswered.empty());
}

TEST(BackUp, ASlotThatAnswersOnlyDamagedIsListedAsSuch) {
  ScriptedInstrument synth;
  synth.OnRequest(TableRequest(100), {Damaged(Table(100))});
  synth.OnRequest(TableRequest(100), {Damaged(Table(100))});
  const mwsyx::Backup b = Run(synth, {{SlotKind::Table, 100}});
  EXPECT_TRUE(b.answers.empty());
  EXPECT_EQ(b.rejected.size(), 2u);
  ASSERT_EQ(b.damaged.size(), 1u);
  EXPECT_EQ(b.damaged[0].number, 100);
  // Such a slot is in both lists: unanswered because no good answer came, and damaged to tell it
  // from a silent one.
  EXPECT_EQ(b.unanswered.size(), 1u);
}

TEST(BackUp, MessagesNotAskedForAreLeftOutAndTheAnswerStillFound) {
  ScriptedInstrument synth;
  // All four messages answer one request. The dumps for 1005 and 96 are intact but belong to other
  // slots, so they are passed over, not rejected, and cause no second request.
  synth.OnRequest(WaveRequest(1002), {{0x90, 60, 100}, Wave(1005), Table(96), Wave(1002)});
  const mwsyx::Backup b = Run(synth, {{SlotKind::Wave, 1002}});
  EXPECT_THAT(b.answers, ElementsAre(Wave(1002)));
  EXPECT_TRUE(b.rejected.empty());
  EXPECT_EQ(synth.requests.size(), 1u);
}

TEST(BackUp, StopsWhenARequestCannotBeSent) {
  ScriptedInstrument synth;
  synth.fail_sends = true;
  const mwsyx::Backup b = Run(synth, {{SlotKind::Wave, 1000}, {SlotKind::Wave, 1001}});
  EXPECT_TRUE(b.link_failed);
  // A failed send ends the run: there is no retry and slot 1001 is not asked for.
  EXPECT_EQ(synth.requests.size(), 1u);
}

struct ListCase {
  const char* text;
  SlotKind kind;
  std::vector<int> expected;
};

class SlotListing : public testing::TestWithParam<ListCase> {};

TEST_P(SlotListing, GivesTheSlotsAsSent) {
  const ListCase& c = GetParam();
  base::Result<std::vector<int>> got = mwsyx::ReadSlotList(c.text, "--x", c.kind, kMw2);
  ASSERT_TRUE(got) << got.error().text;
  EXPECT_EQ(*got, c.expected);
}

// User numbers count from 1, so u1 is wave 1000 and u32 is table 96 + 31 = 127. In "96,127,96-97"
// the repeated 96 is given once, at its first place, and 97 follows 127.
INSTANTIATE_TEST_SUITE_P(
    Forms, SlotListing,
    testing::Values(ListCase{"1000-1003", SlotKind::Wave, {1000, 1001, 1002, 1003}},
                    ListCase{"u1-u3", SlotKind::Wave, {1000, 1001, 1002}},
                    ListCase{"1249", SlotKind::Wave, {1249}},
                    ListCase{"96,127,96-97", SlotKind::Table, {96, 127, 97}},
                    ListCase{"u32", SlotKind::Table, {127}}));

TEST(SlotList, RefusesWhatNamesNoUserSlotNamingTheValue) {
  // 999 lies just below the first user wave, 1003-1000 runs backwards, "1,,2" has an empty entry
  // and u0 is below the first user number. One bad part refuses the whole list.
  for (const char* bad : {"999-1001", "1000-", "1003-1000", "abc", "1000--1001", "1,,2", "u0"}) {
    base::Result<std::vector<int>> got = mwsyx::ReadSlotList(bad, "--waves", SlotKind::Wave, kMw2);
    ASSERT_FALSE(got) << bad;
    EXPECT_THAT(got.error().text, HasSubstr("--waves")) << bad;
  }
}

}  // namespace
