// `mwsyx backup` against a Microwave II in software (test_instrument.h) on a
// private JACK server: what it answers, what it does not, and a round trip
// of an upload.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../tavrine/process.h"
#include "fixtures.h"
#include "jack_server.h"
#include "temp_folder.h"
#include "test_instrument.h"

namespace {

namespace fs = std::filesystem;
using mwsyxtest::Bytes;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr mw::Model kMw2 = mw::Model::MicrowaveII;

// Each test gets its own JACK server, folder and software instrument. A test puts waves or tables
// into the instrument with Store or a real `mwsyx send`, runs the program as a child process
// through BackUp, and compares the file it wrote with bytes built here. The instrument's request
// log shows how often a slot was asked for.
class MwsyxBackup : public ::testing::Test {
 protected:
  // The order matters: the instrument is opened on server_ by name, so the server has to be up
  // first. The scratch folder must exist before the first Run, which hands it to process::Run.
  void SetUp() override {
    MWT_REQUIRE_JACK(server_);
    server_.UseAsDefault();
    fs::create_directories(folder_ / "scratch");
    synth_ = std::make_unique<testjack::TestInstrument>(server_.Name());
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use synth_
    // without a check of their own.
    ASSERT_TRUE(synth_->Ok()) << synth_->Error();
  }

  // The child finds the private server through JACK_DEFAULT_SERVER, which libjack reads when a
  // client names no server.
  process::Result Run(const std::vector<std::string>& args) {
    return process::Run(MWSYX_PATH, args, folder_.path(), folder_ / "scratch",
                        {"MIDIOUT_API=jack", "JACK_DEFAULT_SERVER=" + server_.Name()});
  }
  // The ports are crossed: what the program sends goes to the instrument's input, and what it
  // listens to is the instrument's output. The slots come last, as complete options such as
  // "--waves", "1000-1002".
  process::Result BackUp(const std::vector<std::string>& slots, const std::string& out) {
    std::vector<std::string> args = {
        "backup", "--port", synth_->InPort(), "--in", synth_->OutPort(), "--model", "mw2",
        "-o",     out};
    args.insert(args.end(), slots.begin(), slots.end());
    return Run(args);
  }

  testjack::JackServer server_;
  testsupport::TempFolder folder_;
  // Declared last and so destroyed first, while the server it is connected to still exists.
  std::unique_ptr<testjack::TestInstrument> synth_;
};

// The samples depend on the number alone, so a test can build the same dump again as its expected
// answer. Wave 1002 gets 3 cycles and 88.0, its neighbour 1003 gets 4 cycles and 87.0, so a mix-up
// of neighbours shows in the samples too.
Bytes Wave(int number) {
  return mw::BuildWaveDump(kMw2, 0, number,
                           mwsyxtest::SineWave(1 + number % 4, 90.0 - number % 50));
}

TEST_F(MwsyxBackup, AnUploadComesBackByteForByte) {
  // What Ostrane uploads: a control dump naming 61 user waves, and the waves.
  const Bytes upload = mwsyxtest::WholeTable(kMw2);
  folder_.Write("upload.syx", upload);
  const process::Result sent = Run({"send", "upload.syx", "--port", synth_->InPort()});
  ASSERT_EQ(sent.status, 0) << sent.err;
  ASSERT_TRUE(synth_->WaitForArrivals(62, std::chrono::seconds(30)));

  const process::Result r = BackUp({"--tables", "96", "--waves", "1000-1060"}, "backup.syx");
  EXPECT_EQ(r.status, 0) << r.err;
  // The backup asks for the waves first, then the table; the upload sent the
  // table first.
  const Bytes table(upload.begin(), upload.begin() + 265);
  // The control dump takes the first 265 bytes of the upload; the 61 wave dumps of 137 bytes each
  // follow it.
  Bytes expected(upload.begin() + 265, upload.end());
  mwsyxtest::Append(expected, table);
  EXPECT_EQ(folder_.Read("backup.syx"), expected);
  EXPECT_THAT(r.err, HasSubstr("62 of 62 slots answered"));
  EXPECT_FALSE(fs::exists(folder_ / "backup.rejected.syx"));

  // And mwsyx send restores it: what arrives is the backup, message for message.
  const std::size_t before = synth_->Arrived().size();
  const process::Result restored = Run({"send", "backup.syx", "--port", synth_->InPort()});
  EXPECT_EQ(restored.status, 0) << restored.err;
  // Counting goes on from `before`, so what the instrument had received up to then is not taken
  // for part of the restore.
  ASSERT_TRUE(synth_->WaitForArrivals(before + 62, std::chrono::seconds(30)));
  const std::vector<mw::Message> arrived = synth_->Arrived();
  Bytes again;
  for (std::size_t i = before; i < arrived.size(); ++i) mwsyxtest::Append(again, arrived[i]);
  EXPECT_EQ(again, expected);
}

// Wave 1001 is never stored. The two answers are still written, but one open slot is enough for
// exit status 1.
TEST_F(MwsyxBackup, ASlotThatNeverAnswersIsAskedTwiceAndListed) {
  ASSERT_TRUE(synth_->Store(Wave(1000)));
  ASSERT_TRUE(synth_->Store(Wave(1002)));
  const process::Result r = BackUp({"--waves", "1000-1002"}, "b.syx");
  EXPECT_EQ(r.status, 1) << r.err;
  Bytes expected = Wave(1000);
  mwsyxtest::Append(expected, Wave(1002));
  EXPECT_EQ(folder_.Read("b.syx"), expected);
  EXPECT_THAT(r.err, HasSubstr("2 of 3 slots answered"));
  EXPECT_THAT(r.err, HasSubstr("did not answer: wave 1001 (User Wave 2)"));
  // Each request is a pair: true for a wave or false for a wavetable, then the slot number.
  const auto requests = synth_->Requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), std::pair{true, 1001}), 2);
  EXPECT_EQ(std::count(requests.begin(), requests.end(), std::pair{true, 1000}), 1);
}

TEST_F(MwsyxBackup, ABadChecksumAnswerIsKeptApartAndTheRetryAnswersWhole) {
  ASSERT_TRUE(synth_->Store(Wave(1010)));
  ASSERT_TRUE(synth_->Store(mw::BuildWavetableDump(kMw2, 0, 127, mw::ConsecutiveWavesTable(1010))));
  // The wave's first answer is damaged and its second is whole; the table's answers are damaged
  // both times it is asked for. So u11 (1000 + 10) reaches the backup and u32 (96 + 31 = 127) does
  // not.
  synth_->DamageAnswers(true, 1010, 1);
  synth_->DamageAnswers(false, 127, 2);
  const process::Result r = BackUp({"--waves", "u11", "--tables", "u32"}, "c.syx");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(folder_.Read("c.syx"), Wave(1010));
  const Bytes rejected = folder_.Read("c.rejected.syx");
  // One damaged wave dump and two damaged control dumps: 137 + 530 = 667 bytes.
  EXPECT_EQ(rejected.size(), 137u + 2 * 265u);
  EXPECT_THAT(r.err, HasSubstr("checksum"));
  EXPECT_THAT(r.err, HasSubstr("did not answer: wavetable 127 (User Table 32) (damaged answer)"));
  EXPECT_THAT(r.err, Not(HasSubstr("did not answer: wave 1010")));
}

TEST_F(MwsyxBackup, AnswersSplitIntoSmallPacketsArriveWhole) {
  for (int n = 1000; n < 1004; ++n) ASSERT_TRUE(synth_->Store(Wave(n)));
  synth_->SplitAnswers(9);
  const process::Result r = BackUp({"--waves", "1000-1003"}, "d.syx");
  EXPECT_EQ(r.status, 0) << r.err;
  Bytes expected;
  for (int n = 1000; n < 1004; ++n) mwsyxtest::Append(expected, Wave(n));
  EXPECT_EQ(folder_.Read("d.syx"), expected);
}

// The expected bytes are gathered in rising slot order, so a lost, doubled or swapped dump
// anywhere in the 27400 bytes fails the comparison.
TEST_F(MwsyxBackup, TwoHundredDumpsInARow) {
  Bytes expected;
  for (int n = 1000; n < 1200; ++n) {
    ASSERT_TRUE(synth_->Store(Wave(n)));
    mwsyxtest::Append(expected, Wave(n));
  }
  const process::Result r = BackUp({"--waves", "1000-1199"}, "e.syx");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(folder_.Read("e.syx"), expected);
  EXPECT_THAT(r.err, HasSubstr("200 of 200 slots answered"));
}

TEST_F(MwsyxBackup, NothingAnsweringWritesNoBackup) {
  const process::Result r = BackUp({"--tables", "96"}, "f.syx");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_THAT(r.err, HasSubstr("nothing answered; f.syx not written"));
  EXPECT_FALSE(fs::exists(folder_ / "f.syx"));
}

}  // namespace
