// `mwsyx receive` and the checks of `mwsyx backup` against a private JACK
// server (dummy driver), fed by a client that sends raw packets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "../tavrine/process.h"
#include "fixtures.h"
#include "jack_sender.h"
#include "jack_server.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using mwsyxtest::Bytes;
using ::testing::HasSubstr;

// Runs the mwsyx program as a child process and judges it by its exit status, its output text and
// the files it leaves in a temporary folder. The fixture gives each test its own server and
// folder, and passes the server's name to the child through the environment. Tests that feed data
// start the child, wait until it is connected, send packets and then collect its result; the
// others run it in one call. Status 1 stands for a run that failed or met damage, 2 for arguments
// refused.
constexpr auto kArrival = std::chrono::seconds(30);  // a generous limit, not a timing claim

class MwsyxReceive : public ::testing::Test {
 protected:
  void SetUp() override {
    MWT_REQUIRE_JACK(server_);
    server_.UseAsDefault();
    fs::create_directories(folder_ / "scratch");
  }

  // JACK's client library reads JACK_DEFAULT_SERVER, so the child joins this test's server and not
  // one the user may have running.
  std::vector<std::string> Env() const {
    return {"MIDIOUT_API=jack", "JACK_DEFAULT_SERVER=" + server_.Name()};
  }
  process::Result Run(const std::vector<std::string>& args) {
    return process::Run(MWSYX_PATH, args, folder_.path(), folder_ / "scratch", Env());
  }
  // For a child that must run while the test sends. The pid goes to process::Finish together with
  // the same scratch folder.
  pid_t Start(const std::vector<std::string>& args) {
    return process::Start(MWSYX_PATH, args, folder_.path(), folder_ / "scratch", Env());
  }

  // Members are destroyed in reverse order, so the server outlives the folder. Senders are locals
  // of the test bodies and are gone before either.
  testjack::JackServer server_;
  testsupport::TempFolder folder_;
};

TEST_F(MwsyxReceive, KeepsWholeMessagesAndPutsADamagedOneApartNamingIt) {
  testjack::JackSender sender(server_.Name(), "mwt-synth-out");
  ASSERT_TRUE(sender.Ok()) << sender.Error();
  const Bytes first = mw::BuildWaveDump(mw::Model::MicrowaveII, 0, 1003, mwsyxtest::SineWave(2));
  Bytes damaged = mw::BuildWaveDump(mw::Model::MicrowaveII, 0, 1004, mwsyxtest::SineWave(3));
  // The byte before the closing one is the checksum: index 135 of 137. Flipping its lowest bit
  // leaves the framing and the length intact, so only the checksum can give the damage away.
  damaged[damaged.size() - 2] ^= 0x01;
  const Bytes table =
      mw::BuildWavetableDump(mw::Model::MicrowaveII, 0, 97, mw::ConsecutiveWavesTable(1000));

  const pid_t pid =
      Start({"receive", "--port", sender.PortName(), "--count", "3", "-o", "got.syx"});
  ASSERT_GT(pid, 0);
  // JACK does not hold events for a port that connects later, so anything sent before this point
  // would be lost.
  ASSERT_TRUE(sender.WaitForConnection(kArrival)) << "mwsyx did not connect";
  std::vector<testjack::Packet> packets = testjack::SplitIntoPackets(first, 50);
  // A note-on between the SysEx messages. It must not use up the count of 3: if it did, receiving
  // would stop after the damaged dump and the table would be missing from got.syx.
  packets.push_back({0x90, 60, 100});
  packets.push_back(damaged);
  for (const auto& p : testjack::SplitIntoPackets(table, 64)) packets.push_back(p);
  sender.Send(packets);
  const process::Result r = process::Finish(pid, folder_ / "scratch");

  EXPECT_EQ(r.status, 1) << r.err;
  // Kept messages stand in order of arrival, byte for byte, with no gap or marker where the
  // damaged one was.
  Bytes expected = first;
  mwsyxtest::Append(expected, table);
  EXPECT_EQ(folder_.Read("got.syx"), expected);
  EXPECT_EQ(folder_.Read("got.rejected.syx"), damaged);
  EXPECT_THAT(r.err, HasSubstr("message 1: wave dump 1003 (User Wave 4) of the Microwave II"));
  EXPECT_THAT(r.err, HasSubstr("message 2 (wave dump 1004 (User Wave 5) of the Microwave II, "
                               "137 bytes) is damaged: byte 135: checksum"));
  EXPECT_THAT(r.err, HasSubstr("kept apart in got.rejected.syx"));
  EXPECT_THAT(r.err, HasSubstr("1 channel message not kept"));
}

TEST_F(MwsyxReceive, AllWholeIsSuccessAndNoRejectedFileIsWritten) {
  testjack::JackSender sender(server_.Name(), "mwt-synth-out");
  ASSERT_TRUE(sender.Ok()) << sender.Error();
  const Bytes stream = mwsyxtest::WholeTable(mw::Model::MicrowaveII);
  // The count is 62: one control dump and the 61 waves it names.
  const pid_t pid =
      Start({"receive", "--port", sender.PortName(), "--count", "62", "-o", "all.syx"});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(sender.WaitForConnection(kArrival));
  // The stream is cut as one buffer, without regard to where its messages begin, so the receiver
  // has to find the boundaries itself.
  sender.Send(testjack::SplitIntoPackets(stream, 100));
  const process::Result r = process::Finish(pid, folder_ / "scratch");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(folder_.Read("all.syx"), stream);
  EXPECT_FALSE(fs::exists(folder_ / "all.rejected.syx"));
}

TEST_F(MwsyxReceive, NothingArrivingWithinTheTimeoutWritesNothing) {
  // Without --port the program listens on a port of its own. No sender exists here, so the timeout
  // is what ends the run.
  const process::Result r = Run({"receive", "--timeout", "0.3", "-o", "none.syx"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_THAT(r.err, HasSubstr("listening on 'mwsyx-in (own virtual port)'"));
  EXPECT_THAT(r.err, HasSubstr("nothing more arrived within 0.3 s"));
  EXPECT_THAT(r.err, HasSubstr("no SysEx message arrived; none.syx not written"));
  EXPECT_FALSE(fs::exists(folder_ / "none.syx"));
}

TEST_F(MwsyxReceive, AnUnknownInputPortIsNamed) {
  const process::Result r = Run({"receive", "--port", "no such synth", "-o", "x.syx"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("no MIDI input port is named 'no such synth'"));
}

struct BadBackup {
  std::vector<std::string> args;
  const char* says;
};

TEST_F(MwsyxReceive, BackupRefusesWhatItCannotDoNamingTheValue) {
  // In the second case the message must name 1300, the end that is out of range, and not 1000. In
  // the last one both numbers are acceptable and only their order is wrong.
  const std::vector<BadBackup> cases = {
      {{"--model", "mw"}, "the Microwave takes no dump requests"},
      {{"--model", "mw2", "--waves", "1000-1300"}, "--waves 1300"},
      {{"--model", "mw2", "--tables", "95"}, "--tables 95"},
      {{"--model", "mw2", "--waves", "1010-1000"}, "runs backwards"},
  };
  for (const BadBackup& c : cases) {
    // Ports a and b do not exist on this server, yet the complaint must be about the value, with
    // status 2.
    std::vector<std::string> args = {"backup", "--port", "a", "--in", "b", "-o", "b.syx"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const process::Result r = Run(args);
    EXPECT_EQ(r.status, 2) << c.says << "\n" << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.says));
  }
  EXPECT_FALSE(fs::exists(folder_ / "b.syx"));
}

TEST_F(MwsyxReceive, PortsListsTheInputsWithIn) {
  // The sender has to stay alive during the run, since its port is listed only while its client
  // exists. What it sends from is an input to mwsyx.
  testjack::JackSender sender(server_.Name(), "mwt-synth-out");
  ASSERT_TRUE(sender.Ok()) << sender.Error();
  const process::Result r = Run({"ports", "--in"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr(sender.PortName()));
  EXPECT_THAT(r.out, HasSubstr("-1\tmwsyx-in (own virtual port)"));
}

}  // namespace
