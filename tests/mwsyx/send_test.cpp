// `mwsyx send` and `mwsyx ports` against a real JACK client on a private
// JACK server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../tavrine/process.h"
#include "fixtures.h"
#include "jack_receiver.h"
#include "jack_server.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using mwsyxtest::Bytes;
using ::testing::HasSubstr;
using ::testing::Not;

// Each test gets its own JACK server and temp folder, since gtest builds a new fixture for every
// test. A receiver is a local of the test body, so it goes before the server it is a client of.
class MwsyxSend : public ::testing::Test {
 protected:
  void SetUp() override {
    MWT_REQUIRE_JACK(server_);
    server_.UseAsDefault();
    fs::create_directories(folder_ / "scratch");
  }

  // Arguments can name files bare, as in 'send waves.syx', because the program runs in the temp
  // folder. JACK_DEFAULT_SERVER points the child at this fixture's server rather than at one the
  // machine may be running.
  process::Result Run(const std::vector<std::string>& args) {
    return process::Run(MWSYX_PATH, args, folder_.path(), folder_ / "scratch",
                        {"MIDIOUT_API=jack", "JACK_DEFAULT_SERVER=" + server_.Name()});
  }

  testjack::JackServer server_;
  testsupport::TempFolder folder_;
};

TEST_F(MwsyxSend, SendsEveryMessageInOrderToTheNamedPort) {
  testjack::JackReceiver receiver(server_.Name());
  ASSERT_TRUE(receiver.Ok()) << receiver.Error();
  const Bytes stream = mwsyxtest::WholeTable(mw::Model::Microwave, 0);
  folder_.Write("waves.syx", stream);

  process::Result ports = Run({"ports"});
  EXPECT_EQ(ports.status, 0) << ports.err;
  EXPECT_THAT(ports.out, HasSubstr(receiver.PortName()));

  process::Result r = Run({"send", "waves.syx", "--port", receiver.PortName(), "--pause", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The program's exit does not prove that the bytes have arrived, so the test waits for the full
  // length before it compares.
  ASSERT_TRUE(receiver.WaitForBytes(stream.size(), std::chrono::seconds(30)));
  EXPECT_EQ(receiver.Bytes(), stream);
  EXPECT_THAT(r.err,
              HasSubstr("sending 62 messages (" + std::to_string(stream.size()) + " bytes)"));
  EXPECT_THAT(r.err, HasSubstr("sent 62 of 62"));
  // Equal bytes alone would not show how they were cut up; 62 events mean one per message.
  EXPECT_EQ(receiver.Events().size(), 62u);
}

TEST_F(MwsyxSend, SendsNothingWhenOneMessageIsBad) {
  testjack::JackReceiver receiver(server_.Name());
  ASSERT_TRUE(receiver.Ok()) << receiver.Error();
  Bytes stream = mwsyxtest::WholeTable(mw::Model::MicrowaveII, 0);
  // Flipping the lowest bit is sure to make the checksum wrong, yet keeps the byte below 0x80, so
  // it still counts as data inside the message.
  stream[stream.size() - 2] ^= 0x01;  // the last wave's checksum
  folder_.Write("waves.syx", stream);

  process::Result r = Run({"send", "waves.syx", "--port", receiver.PortName()});
  EXPECT_EQ(r.status, 1);
  // The reported byte is counted from zero, so it equals the index changed above.
  EXPECT_THAT(r.err,
              HasSubstr("waves.syx: byte " + std::to_string(stream.size() - 2) + ": checksum"));
  EXPECT_THAT(r.err, HasSubstr("nothing sent"));
  EXPECT_FALSE(receiver.WaitForBytes(1, std::chrono::milliseconds(300)));
}

// Its own port reaches nobody until something connects to it.
TEST_F(MwsyxSend, OnItsOwnPortItWaitsForAConnectionThenSends) {
  testjack::JackReceiver receiver(server_.Name());
  ASSERT_TRUE(receiver.Ok()) << receiver.Error();
  const Bytes stream = mwsyxtest::WholeTable(mw::Model::MicrowaveII, 0);
  folder_.Write("waves.syx", stream);

  // Start, not Run: the test has to act while the program is still waiting. The environment must
  // match the one in Run, or the port would appear on another server.
  const pid_t pid = process::Start(
      MWSYX_PATH, {"send", "waves.syx", "--port", "-1", "--wait", "60"}, folder_.path(),
      folder_ / "scratch", {"MIDIOUT_API=jack", "JACK_DEFAULT_SERVER=" + server_.Name()});
  ASSERT_GT(pid, 0);
  const std::string own_port = "mwsyx:mwsyx";
  // The program waits 60 s, longer than this limit of 30 s, so it has not timed out when the loop
  // gives up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!receiver.PortExists(own_port) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Nothing may have gone out before the connection.
  EXPECT_FALSE(receiver.WaitForBytes(1, std::chrono::milliseconds(300)));
  // EXPECT, not ASSERT, so that a failed connection still reaches Finish and the child is
  // collected.
  EXPECT_TRUE(receiver.ConnectFrom(own_port)) << own_port << " did not appear";
  const process::Result r = process::Finish(pid, folder_ / "scratch");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("waiting up to 60 s for something to connect to "
                               "'mwsyx (own virtual port)'"));
  ASSERT_TRUE(receiver.WaitForBytes(stream.size(), std::chrono::seconds(30)));
  EXPECT_EQ(receiver.Bytes(), stream);
}

TEST_F(MwsyxSend, OnItsOwnPortNothingConnectedInTimeIsAFailure) {
  folder_.Write("waves.syx", mwsyxtest::WholeTable(mw::Model::MicrowaveII, 0));
  const process::Result r = Run({"send", "waves.syx", "--port", "-1", "--wait", "0.5"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_THAT(r.err, HasSubstr("waiting up to 0.5 s"));
  EXPECT_THAT(r.err, HasSubstr("nothing connected to 'mwsyx (own virtual port)' within 0.5 s; "
                               "nothing sent"));
  EXPECT_THAT(r.err, Not(HasSubstr("sent 1")));
}

TEST_F(MwsyxSend, AnUnknownPortIsNamed) {
  // The file is a good one, which leaves the port name as the only cause of failure.
  folder_.Write("w.syx", mwsyxtest::WholeTable(mw::Model::Microwave, 0));
  process::Result r = Run({"send", "w.syx", "--port", "no such synth"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("no MIDI output port is named 'no such synth'"));
}

}  // namespace
