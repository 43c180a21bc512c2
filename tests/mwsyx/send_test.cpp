// `mwsyx send` and `mwsyx ports` against a real JACK client on a private
// JACK server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "../tavrine/process.h"
#include "fixtures.h"
#include "jack_receiver.h"
#include "jack_server.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using mwsyxtest::Bytes;
using ::testing::HasSubstr;

class MwsyxSend : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Running()) << server_.Error();
    server_.UseAsDefault();
    fs::create_directories(folder_ / "scratch");
  }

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
  ASSERT_TRUE(receiver.WaitForBytes(stream.size(), std::chrono::seconds(30)));
  EXPECT_EQ(receiver.Bytes(), stream);
  EXPECT_THAT(r.err,
              HasSubstr("sending 62 messages (" + std::to_string(stream.size()) + " bytes)"));
  EXPECT_THAT(r.err, HasSubstr("sent 62 of 62"));
  EXPECT_EQ(receiver.Events().size(), 62u);
}

TEST_F(MwsyxSend, SendsNothingWhenOneMessageIsBad) {
  testjack::JackReceiver receiver(server_.Name());
  ASSERT_TRUE(receiver.Ok()) << receiver.Error();
  Bytes stream = mwsyxtest::WholeTable(mw::Model::MicrowaveII, 0);
  stream[stream.size() - 2] ^= 0x01;  // the last wave's checksum
  folder_.Write("waves.syx", stream);

  process::Result r = Run({"send", "waves.syx", "--port", receiver.PortName()});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err,
              HasSubstr("waves.syx: byte " + std::to_string(stream.size() - 2) + ": checksum"));
  EXPECT_THAT(r.err, HasSubstr("nothing sent"));
  EXPECT_FALSE(receiver.WaitForBytes(1, std::chrono::milliseconds(300)));
}

TEST_F(MwsyxSend, AnUnknownPortIsNamed) {
  folder_.Write("w.syx", mwsyxtest::WholeTable(mw::Model::Microwave, 0));
  process::Result r = Run({"send", "w.syx", "--port", "no such synth"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("no MIDI output port is named 'no such synth'"));
}

}  // namespace
