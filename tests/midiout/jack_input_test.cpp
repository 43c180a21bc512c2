// The input against a real JACK server (dummy driver, private name): fed by
// the library's own output, and by a client that sends raw packets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "jack_sender.h"
#include "jack_server.h"
#include "midiout/create_input.h"
#include "midiout/create_output.h"
#include "output_helpers.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr auto kArrival = 30s;  // a generous limit, not a timing claim
// Used as client name and as port name alike, so the full port name is the same text twice with a
// colon between, as OpenLoop builds it.
const std::string kSender = testjack::UniqueClientName("mwt-in-sender");
const std::string kListener = testjack::UniqueClientName("mwt-listener");

// Each test gets its own server, input and logs. The output is made only by OpenLoop, so out is
// null in tests that use a raw sender.
class JackInputTest : public testing::Test {
 protected:
  void SetUp() override {
    // Comes first because the input is created against this server, which is made the default
    // before CreateInput runs.
    MWT_REQUIRE_JACK(server);
    server.UseAsDefault();
    in = midiout::CreateInput(kListener);
    // Every report is kept with the thread the handler ran on, entry for entry, so a test can
    // check that reports come on the caller's own thread.
    in->SetErrorHandler([this](const midiout::MidiReport& r) {
      reports.push_back(r);
      threads.push_back(std::this_thread::get_id());
    });
  }

  // Looks for the exact full name, unlike a search for a part of it. A failed ASSERT leaves only
  // this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
  void OpenSource(const std::string& port) {
    std::optional<int> index;
    const int count = in->PortCount();
    for (int i = 0; i < count && !index; ++i) {
      if (in->PortName(i) == port) index = i;
    }
    ASSERT_TRUE(index.has_value()) << port << " is not listed";
    ASSERT_TRUE(in->Open(*index)) << Text();
  }

  // A test sender's port, once the server's graph has the connection: a
  // packet sent in the cycle before would go nowhere.
  void OpenSource(const testjack::JackSender& sender) {
    ASSERT_NO_FATAL_FAILURE(OpenSource(sender.PortName()));
    ASSERT_TRUE(sender.WaitForConnection(kArrival)) << sender.PortName() << " is not connected";
  }

  // Our own output on its virtual port, connected to the input.
  void OpenLoop() {
    // The order matters: the output's virtual port must be open before the input can list it, and
    // the connection must stand before a test sends anything.
    out = midiout::CreateOutput(kSender);
    out_log.Attach(*out);
    ASSERT_TRUE(out->Open(-1)) << out_log.Text();
    ASSERT_NO_FATAL_FAILURE(OpenSource(kSender + ":" + kSender));
    ASSERT_TRUE(out->WaitForConnection(kArrival)) << out_log.Text();
  }

  // Returns what came in time, which may be fewer than count, so callers check the size. It stops
  // at count and does not notice further messages.
  std::vector<Bytes> ReceiveCount(std::size_t count) {
    std::vector<Bytes> got;
    const auto deadline = std::chrono::steady_clock::now() + kArrival;
    // One deadline for all messages together, not one for each. The short waits inside let it be
    // checked while nothing arrives.
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
      if (auto m = in->Receive(100ms)) got.push_back(std::move(*m));
    }
    return got;
  }

  std::string Text() const {
    std::string all;
    for (const auto& r : reports) all += "[" + std::to_string(r.code) + "] " + r.text + "\n";
    return all;
  }

  outtest::ScopedEnv api{"MIDIOUT_API", "jack"};
  // Members are destroyed in reverse order, so the output and the input are gone before the server
  // they talk to, and the environment setting outlives all three.
  testjack::JackServer server;
  std::unique_ptr<midiout::Input> in;
  std::vector<midiout::MidiReport> reports;
  std::vector<std::thread::id> threads;
  std::unique_ptr<midiout::Output> out;
  outtest::ReportLog out_log;
};

TEST_F(JackInputTest, ListsTheSendingPortsAndNotItsOwn) {
  testjack::JackSender sender(server.Name());
  ASSERT_TRUE(sender.Ok()) << sender.Error();
  EXPECT_EQ(in->PortName(-1), kListener + " (own virtual port)");
  // The own port is opened before the list is read; otherwise its absence from the list would
  // prove nothing.
  ASSERT_TRUE(in->Open(-1)) << Text();
  std::vector<std::string> names;
  const int count = in->PortCount();
  for (int i = 0; i < count; ++i) names.push_back(in->PortName(i));
  EXPECT_THAT(names, testing::Contains(sender.PortName()));
  EXPECT_THAT(names, testing::Not(testing::Contains(kListener + ":" + kListener)));
  EXPECT_TRUE(reports.empty()) << Text();
}

TEST_F(JackInputTest, TwoHundredDumpsFromOurOwnOutputArriveWholeAndInOrder) {
  ASSERT_NO_FATAL_FAILURE(OpenLoop());
  std::vector<mw::Message> stream;
  // The upload is repeated until there are 200 messages, and the inner check cuts the last round
  // short. An empty upload would make this loop endless.
  while (stream.size() < 200) {
    for (mw::Message& m : outtest::DesignerUpload(mw::Model::MicrowaveII)) {
      if (stream.size() < 200) stream.push_back(m);
    }
  }
  ASSERT_TRUE(out->SendSysexAll(stream)) << out_log.Text();
  const std::vector<Bytes> got = ReceiveCount(stream.size());
  ASSERT_EQ(got.size(), stream.size()) << Text();
  for (std::size_t i = 0; i < stream.size(); ++i) EXPECT_EQ(got[i], stream[i]) << "message " << i;
  // With no waiting time this takes only what has already arrived, and so catches a duplicate that
  // ReceiveCount would leave behind.
  EXPECT_FALSE(in->Receive(0ms).has_value()) << "more messages than were sent";
  EXPECT_TRUE(reports.empty()) << Text();
}

TEST_F(JackInputTest, ChannelMessagesPassThroughBetweenDumps) {
  ASSERT_NO_FATAL_FAILURE(OpenLoop());
  const mw::Message dump = outtest::DesignerUpload(mw::Model::Microwave).front();
  // The two short messages differ in status and channel: a note on the first channel before the
  // dump, controller 123 on the second after it. A swap or a mix-up between them would show.
  ASSERT_TRUE(out->SendShort(0x90, 60, 100));
  ASSERT_TRUE(out->SendSysex(dump));
  ASSERT_TRUE(out->SendShort(0xB1, 123, 0));
  const std::vector<Bytes> got = ReceiveCount(3);
  EXPECT_THAT(got, testing::ElementsAre(Bytes{0x90, 60, 100}, dump, Bytes{0xB1, 123, 0})) << Text();
}

TEST_F(JackInputTest, AMessageSplitOverManyPacketsArrivesWhole) {
  testjack::JackSender sender(server.Name(), "mwt-raw", /*one_per_cycle=*/true);
  ASSERT_TRUE(sender.Ok()) << sender.Error();
  ASSERT_NO_FATAL_FAILURE(OpenSource(sender));
  // The sixth message of the upload, so the upload must have at least six.
  const mw::Message dump = outtest::DesignerUpload(mw::Model::MicrowaveII)[5];
  std::vector<testjack::Packet> packets = testjack::SplitIntoPackets(dump, 10);
  // Clock ticks inside the message, as a MIDI interface passes them on.
  packets.insert(packets.begin() + 3, testjack::Packet{0xF8});
  sender.Send(packets);
  const std::vector<Bytes> got = ReceiveCount(1);
  ASSERT_EQ(got.size(), 1u) << Text();
  EXPECT_EQ(got[0], dump);
  EXPECT_TRUE(reports.empty()) << Text();
}

TEST_F(JackInputTest, AnOversizeMessageIsDroppedAndReportedWithItsSizeAndTheNextArrives) {
  testjack::JackSender sender(server.Name(), "mwt-raw");
  ASSERT_TRUE(sender.Ok()) << sender.Error();
  ASSERT_NO_FATAL_FAILURE(OpenSource(sender));
  // 70000 counts the F0 and F7 at the ends, which is 4464 bytes over the limit of 65536. The
  // filler 0x15 is below 0x80, so it is plain data and cannot end the message early.
  Bytes huge(70000, 0x15);
  huge.front() = 0xF0;
  huge.back() = 0xF7;
  const mw::Message after = mw::BuildTableSelect(mw::Model::MicrowaveII, 0, 0, 96);
  sender.Send(testjack::SplitIntoPackets(huge, 200));
  // Shows that receiving recovers after the drop. As this must be the first message delivered, no
  // piece of the huge one may have come through before it.
  sender.Send({after});
  const std::vector<Bytes> got = ReceiveCount(1);
  ASSERT_EQ(got.size(), 1u) << Text();
  EXPECT_EQ(got[0], after);
  // Exactly one report for the whole message, although it came in many packets.
  ASSERT_EQ(reports.size(), 1u) << Text();
  EXPECT_EQ(reports[0].code, midiout::kReceiveDropped);
  EXPECT_EQ(reports[0].text, "MIDI port \"" + sender.PortName() +
                                 "\": SysEx message of 70000 bytes dropped: a message may have at "
                                 "most 65536 bytes");
  for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(JackInputTest, TheOwnPortReceivesOnceAPatchbayConnectsIt) {
  testjack::JackSender sender(server.Name(), "mwt-raw");
  ASSERT_TRUE(sender.Ok()) << sender.Error();
  // Opening -1 connects to no source; the connection is made from the sender's side in the next
  // step, as a patchbay would do it.
  ASSERT_TRUE(in->Open(-1)) << Text();
  ASSERT_TRUE(sender.ConnectTo(kListener + ":" + kListener));
  ASSERT_TRUE(sender.WaitForConnection(kArrival));
  const mw::Message select = mw::BuildTableSelect(mw::Model::Microwave, 0, 0, 33);
  sender.Send({select});
  const std::vector<Bytes> got = ReceiveCount(1);
  EXPECT_THAT(got, testing::ElementsAre(select)) << Text();
}

TEST_F(JackInputTest, ASourceThatLeavesIsReportedOnceOnTheCallersThread) {
  // Held by pointer so that the sender can be destroyed in the middle of the test. Its port name
  // is copied first, because the expected message needs it afterwards.
  auto sender = std::make_unique<testjack::JackSender>(server.Name(), "mwt-raw");
  ASSERT_TRUE(sender->Ok()) << sender->Error();
  const std::string port = sender->PortName();
  ASSERT_NO_FATAL_FAILURE(OpenSource(*sender));
  const mw::Message select = mw::BuildTableSelect(mw::Model::Microwave, 0, 0, 33);
  sender->Send({select});
  ASSERT_TRUE(sender->WaitUntilSent(kArrival));
  // Let the message be delivered before the sender goes; it stays takeable.
  ASSERT_EQ(ReceiveCount(1).size(), 1u) << Text();
  sender.reset();
  // The loss is handed over during calls on the input, so the test keeps calling Receive, for up
  // to 1000 times 10 ms, until a report shows up.
  for (int i = 0; i < 1000 && reports.empty(); ++i) in->Receive(10ms);
  ASSERT_EQ(reports.size(), 1u) << Text();
  EXPECT_EQ(reports[0].code, midiout::kPortLost);
  // The port going and its connection going are two signs of the same event, so either wording is
  // accepted.
  EXPECT_THAT(reports[0].text,
              testing::MatchesRegex("MIDI port \"" + port +
                                    "\": (the port vanished|it was disconnected); the port is "
                                    "closed"));
  EXPECT_FALSE(in->IsOpen());
  // Receiving on the closed port gives nothing and adds a second report, which is why the count of
  // one is checked before this call.
  EXPECT_FALSE(in->Receive(0ms).has_value());
  EXPECT_EQ(reports.back().code, midiout::kDroppedNoPort);
  for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(JackInputTest, AFrozenServerLetsThePortCloseAndANewPortReceivesOnceItRuns) {
  testjack::JackSender sender(server.Name(), testjack::UniqueClientName("mwt-frozen-sender"));
  ASSERT_TRUE(sender.Ok()) << sender.Error();
  ASSERT_NO_FATAL_FAILURE(OpenSource(sender));
  server.Pause();
  // A frozen server answers nothing, so closing must not ask it.
  in->Close();
  EXPECT_FALSE(in->IsOpen());

  // The server must run again before OpenSource, which lists the ports and waits for the
  // connection. The same input object is reopened, so closing it under a frozen server must leave
  // it usable.
  server.Resume();
  ASSERT_NO_FATAL_FAILURE(OpenSource(sender));
  sender.Send({{0xB0, 123, 0}});
  const std::optional<Bytes> got = in->Receive(kArrival);
  ASSERT_TRUE(got.has_value()) << Text();
  EXPECT_EQ(*got, (Bytes{0xB0, 123, 0}));
  // Neither the pause nor the close that was asked for may count as a lost port.
  EXPECT_TRUE(reports.empty()) << Text();
}

TEST_F(JackInputTest, AServerThatStopsIsReported) {
  ASSERT_TRUE(in->Open(-1)) << Text();
  server.Kill();
  for (int i = 0; i < 1000 && reports.empty(); ++i) {
    // No Receive is called here: ReportNoticed alone must pass the loss on. It is given no waiting
    // time, so the sleep paces the loop, about 10 seconds in all.
    in->ReportNoticed();
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_FALSE(reports.empty());
  // Only the first report is fixed; others may follow it.
  EXPECT_EQ(reports[0].code, midiout::kPortLost);
  EXPECT_THAT(reports[0].text, testing::HasSubstr("JACK server \"" + server.Name() + "\" stopped"));
  EXPECT_FALSE(in->IsOpen());
}

}  // namespace
