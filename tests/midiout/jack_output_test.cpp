// The output against a real JACK server (dummy driver, private name) and a
// real receiving client.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "jack_receiver.h"
#include "jack_server.h"
#include "midiout/create_output.h"
#include "output_helpers.h"

namespace {

using namespace std::chrono_literals;
using midiout::Output;

// Bounds each wait for data to arrive. Sending returns before the receiver has seen the bytes, so
// the tests wait up to this limit and then compare; a passing run goes on as soon as the bytes are
// there.
constexpr auto kArrival = 30s;  // a generous limit, not a timing claim
const std::string kProgram = testjack::UniqueClientName("mwt-sender");
// JACK writes a full port name as client:port. The output uses the program's name for both halves,
// so the tests can find its port from the JACK side without asking the output.
const std::string kOwnPort = kProgram + ":" + kProgram;

// The member order is part of the fixture: members are destroyed in reverse, so the output goes
// first, while the log, the receiver and the server it may still use exist. Tests that kill or
// pause the server rely on having one of their own.
class JackOutputTest : public testing::Test {
 protected:
  // The server becomes the default before CreateOutput runs, because the output is given no server
  // name, while the receiver is told its server directly. The log is attached before any port is
  // opened, so reports from opening are caught too.
  void SetUp() override {
    MWT_REQUIRE_JACK(server);
    server.UseAsDefault();
    receiver = std::make_unique<testjack::JackReceiver>(server.Name());
    ASSERT_TRUE(receiver->Ok()) << receiver->Error();
    out = midiout::CreateOutput(kProgram);
    log.Attach(*out);
  }

  // Looks the receiver up by name, since its index depends on what else is listed. A failed ASSERT
  // here leaves only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the
  // test as well.
  void OpenReceiver() {
    const auto index = outtest::IndexOf(*out, receiver->PortName());
    ASSERT_TRUE(index.has_value()) << receiver->PortName() << " is not listed";
    ASSERT_TRUE(out->Open(*index)) << log.Text();
  }

  // Declared first, so the variable is set before the other members are built and put back only
  // after they are gone.
  outtest::ScopedEnv api{"MIDIOUT_API", "jack"};
  testjack::JackServer server;
  std::unique_ptr<testjack::JackReceiver> receiver;
  outtest::ReportLog log;
  // Declared last, so it is destroyed first; what its destructor sends or reports still finds the
  // server and the log alive.
  std::unique_ptr<Output> out;
};

TEST_F(JackOutputTest, ListsTheReceiverAfterTheOwnPort) {
  EXPECT_EQ(out->PortName(-1), kProgram + " (own virtual port)");
  // Index -1 stands for the output's own virtual port. It has to exist before the listing is read,
  // or the check that it is left out would prove nothing.
  ASSERT_TRUE(out->Open(-1)) << log.Text();
  const int count = out->PortCount();
  bool receiver_listed = false;
  for (int i = 0; i < count; ++i) {
    const std::string name = out->PortName(i);
    receiver_listed |= name == receiver->PortName();
    EXPECT_NE(name, kOwnPort) << "the program's own port is listed as a destination";
  }
  EXPECT_TRUE(receiver_listed);
  EXPECT_TRUE(log.reports.empty()) << log.Text();
}

class JackUpload : public JackOutputTest, public testing::WithParamInterface<mw::Model> {};

// Checks the same data twice: the joined bytes show loss and wrong order, and the event list shows
// splitting. A message cut into two events would still give the right joined bytes.
TEST_P(JackUpload, ArrivesWholeAndInOrderWithNoPause) {
  ASSERT_NO_FATAL_FAILURE(OpenReceiver());
  const std::vector<mw::Message> upload = outtest::DesignerUpload(GetParam());
  for (const mw::Message& m : upload) ASSERT_TRUE(out->SendSysex(m)) << log.Text();

  const std::vector<std::uint8_t> expected = outtest::Joined(upload);
  ASSERT_TRUE(receiver->WaitForBytes(expected.size(), kArrival))
      << receiver->Bytes().size() << " of " << expected.size() << " bytes arrived";
  EXPECT_EQ(receiver->Bytes(), expected);
  const auto events = receiver->Events();
  // An ASSERT, because the loop below indexes events by the upload's size and would read past the
  // end if fewer had arrived.
  ASSERT_EQ(events.size(), upload.size());
  for (std::size_t i = 0; i < upload.size(); ++i) {
    EXPECT_EQ(events[i].bytes, upload[i]) << "message " << i << " was split or changed";
  }
  EXPECT_TRUE(log.reports.empty()) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Models, JackUpload,
                         testing::Values(mw::Model::Microwave, mw::Model::MicrowaveII),
                         [](const testing::TestParamInfo<mw::Model>& param_info) {
                           // GoogleTest needs a unique name for each value. Any model other than
                           // Microwave gets the second name, so a third model in the list needs
                           // its own branch here.
                           return param_info.param == mw::Model::Microwave ? "Microwave"
                                                                           : "MicrowaveII";
                         });

TEST_F(JackOutputTest, ChannelMessagesArriveInOrder) {
  ASSERT_NO_FATAL_FAILURE(OpenReceiver());
  std::vector<mw::ChannelMessage> sent;
  for (int note = 0; note <= mw::kHighestNote; ++note) {
    // The first argument cycles through 0 to 15, so note 17 is sent with 1. Neighbouring notes
    // differ in their status byte, and a mixed-up order shows in the comparison.
    sent.push_back(mw::NoteOn(note % 16, note, 127));
    sent.push_back(mw::NoteOff(note % 16, note, 127));
  }
  for (const auto& m : mw::AllNotesOffEveryChannel()) sent.push_back(m);
  for (const auto& m : sent) ASSERT_TRUE(out->SendShort(m[0], m[1], m[2])) << log.Text();

  // Counts three bytes for each message. If repeated status bytes were left out on the way, fewer
  // bytes would arrive and this wait would run out.
  ASSERT_TRUE(receiver->WaitForBytes(sent.size() * 3, kArrival));
  const auto events = receiver->Events();
  ASSERT_EQ(events.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(events[i].bytes, std::vector<std::uint8_t>(sent[i].begin(), sent[i].end()))
        << "message " << i;
  }
  EXPECT_TRUE(log.reports.empty()) << log.Text();
}

TEST_F(JackOutputTest, StreamLargerThanTheQueueArrivesComplete) {
  ASSERT_NO_FATAL_FAILURE(OpenReceiver());
  std::vector<mw::Message> stream;
  for (int round = 0; round < 10; ++round) {
    for (mw::Message& m : outtest::DesignerUpload(mw::Model::Microwave)) stream.push_back(m);
  }
  for (const mw::Message& m : stream) ASSERT_TRUE(out->SendSysex(m)) << log.Text();
  const std::vector<std::uint8_t> expected = outtest::Joined(stream);
  // Guards the test itself: if the upload shrank so that ten rounds no longer passed 65536 bytes,
  // the test would fail here instead of passing without filling anything.
  ASSERT_GT(expected.size(), std::size_t{1} << 16);
  ASSERT_TRUE(receiver->WaitForBytes(expected.size(), kArrival))
      << receiver->Bytes().size() << " of " << expected.size() << " bytes arrived";
  EXPECT_EQ(receiver->Bytes(), expected);
}

TEST_F(JackOutputTest, ConsecutiveSysexArriveAtLeastThePauseApart) {
  constexpr auto kPause = 100ms;
  // Set before the port is opened, so it already holds for the first pair of messages.
  out->SetSysexPause(kPause);
  ASSERT_NO_FATAL_FAILURE(OpenReceiver());
  const std::vector<mw::Message> upload = outtest::DesignerUpload(mw::Model::Microwave);
  // Four messages give three gaps to measure, which keeps the test short. The upload must hold at
  // least four messages for this range to be valid.
  const std::vector<mw::Message> first_four(upload.begin(), upload.begin() + 4);
  for (const mw::Message& m : first_four) ASSERT_TRUE(out->SendSysex(m)) << log.Text();

  ASSERT_TRUE(receiver->WaitForBytes(outtest::Joined(first_four).size(), kArrival));
  const auto events = receiver->Events();
  ASSERT_EQ(events.size(), first_four.size());
  for (std::size_t i = 1; i < events.size(); ++i) {
    EXPECT_EQ(events[i].bytes, first_four[i]);
    // Only a lower bound is checked, since a busy machine may stretch a gap beyond 100 ms.
    EXPECT_GE(events[i].arrival - events[i - 1].arrival, kPause)
        << "between messages " << i - 1 << " and " << i;
  }
}

TEST_F(JackOutputTest, OwnPortCanBeConnectedByAPatchbay) {
  ASSERT_TRUE(out->Open(-1)) << log.Text();
  // The connection is made from outside the output, by port name, as a patchbay would do it. The
  // output itself only offers the port.
  ASSERT_TRUE(receiver->ConnectFrom(kOwnPort));
  const mw::Message select = mw::BuildTableSelect(mw::Model::Microwave, 3, 7, 43);
  ASSERT_TRUE(out->SendSysex(select));
  ASSERT_TRUE(receiver->WaitForBytes(select.size(), kArrival));
  EXPECT_EQ(receiver->Bytes(), select);
}

TEST_F(JackOutputTest, OpeningAnotherPortLeavesTheFirst) {
  testjack::JackReceiver second(server.Name(), "mwt-second");
  ASSERT_TRUE(second.Ok()) << second.Error();
  ASSERT_NO_FATAL_FAILURE(OpenReceiver());
  const std::vector<std::uint8_t> to_first = {0x90, 60, 127};
  ASSERT_TRUE(out->SendShort(0x90, 60, 127));

  const auto index = outtest::IndexOf(*out, second.PortName());
  ASSERT_TRUE(index.has_value());
  // Opens the second port without calling Close first, so this one call has to let go of the first
  // port too.
  ASSERT_TRUE(out->Open(*index)) << log.Text();
  ASSERT_TRUE(out->SendShort(0x80, 60, 127));
  ASSERT_TRUE(second.WaitForBytes(3, kArrival));
  EXPECT_EQ(second.Bytes(), (std::vector<std::uint8_t>{0x80, 60, 127}));
  // Exact equality covers both directions: the note-on sent just before the switch was not lost,
  // and the note-off sent after it did not reach the first receiver.
  EXPECT_EQ(receiver->Bytes(), to_first);
}

TEST_F(JackOutputTest, DestructionSendsWhatWasTakenThenRemovesThePort) {
  ASSERT_NO_FATAL_FAILURE(OpenReceiver());
  // Shows that the port is visible under this name at first, so that its absence after the reset
  // means something.
  ASSERT_TRUE(receiver->PortExists(kOwnPort));
  const std::vector<mw::Message> upload = outtest::DesignerUpload(mw::Model::MicrowaveII);
  for (const mw::Message& m : upload) ASSERT_TRUE(out->SendSysex(m));
  // Destroyed straight after the last send, with no wait. The destructor has to send the accepted
  // messages first and remove the port before it returns, as the next line looks for the port at
  // once.
  out.reset();
  EXPECT_FALSE(receiver->PortExists(kOwnPort));
  const std::vector<std::uint8_t> expected = outtest::Joined(upload);
  ASSERT_TRUE(receiver->WaitForBytes(expected.size(), kArrival));
  EXPECT_EQ(receiver->Bytes(), expected);
  EXPECT_TRUE(log.reports.empty()) << log.Text();
}

TEST_F(JackOutputTest, DisconnectionByAPatchbayIsReported) {
  ASSERT_NO_FATAL_FAILURE(OpenReceiver());
  ASSERT_TRUE(out->SendShort(0x90, 60, 127));
  // Proves that the connection worked before it is cut, so the later report cannot come from a
  // port that never carried data.
  ASSERT_TRUE(receiver->WaitForBytes(3, kArrival));
  ASSERT_TRUE(receiver->DisconnectFrom(kOwnPort));
  // The loss is reported during a call on the output, so the loop keeps calling. It gives up after
  // 1000 rounds of 10 ms, about ten seconds, and ignores the send results because sends before the
  // loss is noticed may succeed.
  for (int i = 0; i < 1000 && log.reports.empty(); ++i) {
    out->SendShort(0x80, 60, 127);
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_FALSE(log.reports.empty());
  EXPECT_EQ(log.reports[0].code, midiout::kPortLost);
  EXPECT_EQ(log.reports[0].text,
            "MIDI port \"" + receiver->PortName() + "\": it was disconnected; the port is closed");
  EXPECT_FALSE(out->IsOpen());
}

TEST_F(JackOutputTest, SendingWithNoPortOpenDropsWithCode8) {
  const mw::Message select = mw::BuildTableSelect(mw::Model::Microwave, 0, 0, 32);
  EXPECT_FALSE(out->SendSysex(select));
  EXPECT_FALSE(out->SendShort(0x90, 60, 127));
  ASSERT_NO_FATAL_FAILURE(OpenReceiver());
  out->Close();
  EXPECT_FALSE(out->SendSysex(select));
  // Two sends before any port was opened and one after Close make three reports; opening and
  // closing add none.
  ASSERT_EQ(log.reports.size(), 3u) << log.Text();
  for (const auto& r : log.reports) EXPECT_EQ(r.code, midiout::kDroppedNoPort) << r.text;

  // Only what is sent while a port is open arrives.
  ASSERT_NO_FATAL_FAILURE(OpenReceiver());
  ASSERT_TRUE(out->SendShort(0xB0, 123, 0));
  ASSERT_TRUE(receiver->WaitForBytes(3, kArrival));
  // Equality, not a search: if one of the dropped messages had been kept for the next open port,
  // its bytes would show up here.
  EXPECT_EQ(receiver->Bytes(), (std::vector<std::uint8_t>{0xB0, 123, 0}));
}

// Sends uploads back to back until a send fails; false if none failed.
bool SendUntilAFailure(Output& out, int max_rounds) {
  const std::vector<mw::Message> upload = outtest::DesignerUpload(mw::Model::Microwave);
  for (int round = 0; round < max_rounds; ++round) {
    for (const mw::Message& m : upload) {
      // Stops at the first failure, so the caller finds the log as that failing send left it.
      if (!out.SendSysex(m)) return true;
    }
  }
  return false;
}

TEST_F(JackOutputTest, ServerKilledDuringAnUploadIsReportedOnTheCallersThread) {
  ASSERT_NO_FATAL_FAILURE(OpenReceiver());
  // The kill comes from a second thread because this one is busy sending. Waiting for 20000 bytes
  // first puts it in the middle of the stream; should they not arrive in time, the server is
  // killed anyway.
  std::thread killer([&] {
    receiver->WaitForBytes(20000, kArrival);
    server.Kill();
  });
  const bool failed = SendUntilAFailure(*out, 5000);
  // Joined before any ASSERT can leave the test, since destroying a thread that is still joinable
  // ends the process.
  killer.join();
  EXPECT_TRUE(failed) << "every send claimed success after the server died";

  const auto shown = log.Shown();
  ASSERT_FALSE(shown.empty()) << log.Text();
  EXPECT_EQ(shown[0].code, midiout::kPortLost) << shown[0].text;
  EXPECT_NE(shown[0].text.find("MIDI port \"" + receiver->PortName() + "\""), std::string::npos)
      << shown[0].text;
  EXPECT_NE(shown[0].text.find("JACK server"), std::string::npos) << shown[0].text;
  // The log notes the thread of each report. The loss happens outside the caller's thread, but the
  // handler may run only inside a call made by the caller, so handlers need no locking.
  for (std::thread::id id : log.threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_FALSE(out->IsOpen());

  // Without a server: no ports, and opening says why. The receiver leaves
  // first, before the output tries to reach the dead server.
  receiver->Leave();
  // Cleared so that the count below covers just the next two calls: PortCount stays silent and
  // Open makes the single report.
  log.reports.clear();
  EXPECT_EQ(out->PortCount(), 0);
  EXPECT_FALSE(out->Open(-1));
  ASSERT_EQ(log.reports.size(), 1u) << log.Text();
  EXPECT_EQ(log.reports[0].code, midiout::kNoMidiSystem);
}

TEST_F(JackOutputTest, PortVanishingDuringAnUploadIsReported) {
  ASSERT_NO_FATAL_FAILURE(OpenReceiver());
  // Taken before the thread starts, as the receiver leaves the server while this name is still
  // needed for the expected text.
  const std::string port = receiver->PortName();
  std::thread leaver([&] {
    receiver->WaitForBytes(2000, kArrival);
    receiver->Leave();
  });
  // The result is ignored on purpose: the loss may be noticed within these 20 rounds or only in
  // the polling loop that follows.
  SendUntilAFailure(*out, 20);
  leaver.join();
  // The loss is noticed in the background and reported at a later call.
  for (int i = 0; i < 1000 && log.Shown().empty(); ++i) {
    out->SendShort(0xB0, 123, 0);
    std::this_thread::sleep_for(10ms);
  }
  const auto shown = log.Shown();
  ASSERT_FALSE(shown.empty()) << log.Text();
  EXPECT_EQ(shown[0].code, midiout::kPortLost);
  // JACK removes a leaving port's connections before the port itself, so
  // the loss may be seen either way.
  EXPECT_THAT(shown[0].text,
              testing::MatchesRegex("MIDI port \"" + port +
                                    "\": (the port vanished|it was disconnected); the port is "
                                    "closed"));
  EXPECT_FALSE(out->IsOpen());
  EXPECT_FALSE(out->SendShort(0xB0, 123, 0));
  // Looks at the last report, because sends in the loops above may have added drop reports of
  // their own after the loss.
  EXPECT_EQ(log.reports.back().code, midiout::kDroppedNoPort);
  for (std::thread::id id : log.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(JackOutputTest, AWholeUploadSucceedsOnlyOnceItHasLeft) {
  ASSERT_NO_FATAL_FAILURE(OpenReceiver());
  const std::vector<mw::Message> upload = outtest::DesignerUpload(mw::Model::Microwave);
  // SendSysexAll returns true only when the whole list has left the program, so closing right
  // after it must not cost any bytes.
  ASSERT_TRUE(out->SendSysexAll(upload)) << log.Text();
  // Left the program: the receiver needs no more cycles from us to get it.
  out->Close();
  const std::vector<std::uint8_t> expected = outtest::Joined(upload);
  ASSERT_TRUE(receiver->WaitForBytes(expected.size(), kArrival));
  EXPECT_EQ(receiver->Bytes(), expected);
  EXPECT_TRUE(log.reports.empty()) << log.Text();
}

TEST_F(JackOutputTest, AFrozenServerFailsTheUploadWithTheCountNotSentAndSendsNoneOfItLater) {
  ASSERT_NO_FATAL_FAILURE(OpenReceiver());
  const std::vector<mw::Message> upload = outtest::DesignerUpload(mw::Model::Microwave);
  server.Pause();
  // Frozen for certain before the upload starts: no cycle may take any of it.
  ASSERT_TRUE(receiver->WaitUntilCyclesStop(kArrival)) << "the server still runs its cycles";
  EXPECT_FALSE(out->SendSysexAll(upload));
  ASSERT_EQ(log.reports.size(), 1u) << log.Text();
  EXPECT_EQ(log.reports[0].code, midiout::kPortLost);
  // No cycle ran during the call, so the count not sent equals the whole upload: with 10 messages
  // the text would say 10 of 10.
  EXPECT_EQ(log.reports[0].text,
            "MIDI port \"" + receiver->PortName() + "\": " + std::to_string(upload.size()) +
                " of " + std::to_string(upload.size()) +
                " SysEx messages not sent: the JACK server \"" + server.Name() +
                "\" has stopped running its cycles; the port is closed");
  EXPECT_FALSE(out->IsOpen());
  // While it stays frozen nothing new can be opened, and asking does not hang.
  log.reports.clear();
  EXPECT_FALSE(out->Open(-1));
  ASSERT_EQ(log.reports.size(), 1u) << log.Text();
  EXPECT_NE(log.reports[0].text.find("still not running its cycles"), std::string::npos)
      << log.reports[0].text;

  // Running again: what was given up on never arrives; a new port works.
  server.Resume();
  log.reports.clear();
  ASSERT_NO_FATAL_FAILURE(OpenReceiver());
  ASSERT_TRUE(out->SendShort(0xB0, 123, 0));
  ASSERT_TRUE(receiver->WaitForBytes(3, kArrival));
  // Leftovers of the abandoned upload would come before these three bytes, so equality shows that
  // they were discarded and not merely delayed.
  EXPECT_EQ(receiver->Bytes(), (std::vector<std::uint8_t>{0xB0, 123, 0}));
  EXPECT_TRUE(log.reports.empty()) << log.Text();
}

TEST_F(JackOutputTest, AServerThatDiesWhileIdleIsReportedWhenAsked) {
  ASSERT_NO_FATAL_FAILURE(OpenReceiver());
  server.Kill();
  receiver->Leave();
  for (int i = 0; i < 1000 && log.reports.empty(); ++i) {
    // Nothing is sent here. The loss is noticed in the background and held until this call hands
    // it to the handler on the calling thread.
    out->ReportNoticed();
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_EQ(log.reports.size(), 1u) << log.Text();
  EXPECT_EQ(log.reports[0].code, midiout::kPortLost);
  EXPECT_NE(log.reports[0].text.find("JACK server \"" + server.Name() + "\" stopped"),
            std::string::npos)
      << log.reports[0].text;
  EXPECT_FALSE(out->IsOpen());
  // A second call must stay silent, because the first one already handed over the loss.
  out->ReportNoticed();
  EXPECT_EQ(log.reports.size(), 1u) << "reported once";
  for (std::thread::id id : log.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace
