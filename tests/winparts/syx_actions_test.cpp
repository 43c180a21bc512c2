// Writing generated files and uploading them, with the boxes they show.
#include <gtest/gtest.h>

#include "parts_fixture.h"
#include "support/stored_dumps.h"
#include "support/temp_folder.h"
#include "winparts/syx_actions.h"

namespace winparts_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testsupport::TempFolder;
using winparts::PortWarningPolicy;
using winparts::UploadOutcome;

// Gives n equal bytes, used below as file content that is too short for a dump.
Bytes Fill(std::size_t n, std::uint8_t v) {
  return Bytes(n, v);
}

// Two Microwave wave dumps and the table, as a program lists them.
std::vector<winparts::UploadFile> TwoWavesAndTable() {
  return {winparts::WaveDumpUpload("wavd1.syx", mw::Model::Microwave),
          winparts::WaveDumpUpload("wavd2.syx", mw::Model::Microwave),
          winparts::TableDumpUpload(winparts::kTableFile, mw::Model::Microwave)};
}

// One run of the upload: whether a port is chosen, what to do at the port warning, whether the
// table file exists, and what must come of it. The handed count is the number of messages given to
// the output, which can be 4 even when nothing leaves because no port is open.
struct UploadCase {
  const char* name;
  bool portChosen;
  PortWarningPolicy policy;
  bool wcodPresent;
  UploadOutcome outcome;
  std::size_t handed;
  const char* box;  // a piece of the one box shown; nullptr for none
};

class Upload : public ::testing::TestWithParam<UploadCase> {};

// Runs the whole upload against a temporary folder, a recording output and recording dialogs, then
// checks outcome, messages, boxes and the moment of the callback against the case.
TEST_P(Upload, PortCheckThenFilesThenTableSelect) {
  const UploadCase& c = GetParam();
  TempFolder tmp;
  // The files are stored in upper case while the upload list asks for wavd1.syx and wavd2.syx, so
  // each run also relies on lookup that ignores case.
  tmp.Write("WAVD1.syx", testsupport::StoredWaveDump(mw::Model::Microwave, 1));
  tmp.Write("WAVD2.syx", testsupport::StoredWaveDump(mw::Model::Microwave, 2));
  if (c.wcodPresent) tmp.Write("WCOD.syx", testsupport::StoredTableDump(mw::Model::Microwave, 3));
  PartsWindow w(LoaderLikeConfig());
  // Triggering a port item is what chooses a port. Cases that skip this line run without one and
  // reach the warning, unless a missing file stops them earlier.
  if (c.portChosen) w.parts->midi().PortItems()[1]->trigger();
  // No case hands over 99 messages, so a later reading of 0 can only have been stored by the
  // callback.
  std::size_t handedWhenGoingOn = 99;
  int goingOn = 0;
  const winparts::UploadRequest request{TwoWavesAndTable(), w.parts->TableSelect(), c.policy};
  const UploadOutcome outcome =
      winparts::RunUpload(w.parts->midi(), winparts::FolderFiles(tmp.path()), request, w.dialogs,
                          "Loader",
                          [&] {
                            // Counts the calls and notes how many messages the output holds at
                            // that moment, which shows whether the callback came before the
                            // sending.
                            ++goingOn;
                            handedWhenGoingOn = w.output.handed.size();
                          })
          .outcome;
  EXPECT_EQ(outcome, c.outcome);
  EXPECT_EQ(w.output.handed.size(), c.handed);
  if (c.box == nullptr) {
    EXPECT_TRUE(w.dialogs.shown.empty()) << w.dialogs.Texts().join("\n").toStdString();
  } else {
    // Exactly one box is allowed, so a port warning followed by a file error would fail here even
    // if the text matched.
    ASSERT_EQ(w.dialogs.shown.size(), 1u) << w.dialogs.Texts().join("\n").toStdString();
    EXPECT_TRUE(w.dialogs.shown[0].text.contains(c.box)) << w.dialogs.shown[0].text.toStdString();
  }
  // Going on after the warning, a missing file stops the upload before the
  // port check; stopping at it, the check comes first.
  const bool checked =
      outcome == UploadOutcome::Sent || outcome == UploadOutcome::NotSent ||
      (outcome == UploadOutcome::StoppedAtFile && c.policy == PortWarningPolicy::Stop);
  // The callback runs once if the upload got past the port check, otherwise not at all. A missing
  // file with GoOn is found before the check and gives 0; the same file with Stop and a chosen
  // port is found after it and gives 1.
  EXPECT_EQ(goingOn, checked ? 1 : 0);
  if (goingOn == 1) {
    EXPECT_EQ(handedWhenGoingOn, 0u) << "before anything is sent";
  }
  // Four messages are the two waves, the table dump and the table select, in that order. This also
  // holds for the run without a port, where they are handed over but not sent.
  if (c.handed == 4) {
    EXPECT_EQ(
        w.output.HandedBytes(),
        (std::vector<Bytes>{testsupport::StoredWaveDump(mw::Model::Microwave, 1),
                            testsupport::StoredWaveDump(mw::Model::Microwave, 2),
                            testsupport::StoredTableDump(mw::Model::Microwave, 3),
                            {0xF0, 0x3E, 0x00, 0x00, 0x60, 0x00, 0x01, 0x07, 0x20, 0x7F, 0xF7}}));
  }
}

// The last two cases differ only in policy, with neither port nor table file. GoOn reports the
// missing file, Stop ends at the port warning, and each shows a single box.
INSTANTIATE_TEST_SUITE_P(
    Cases, Upload,
    ::testing::Values(
        UploadCase{"PortChosen", true, PortWarningPolicy::GoOn, true, UploadOutcome::Sent, 4,
                   nullptr},
        UploadCase{"NoPortGoesOnButNothingLeaves", false, PortWarningPolicy::GoOn, true,
                   UploadOutcome::NotSent, 4, "Please select MidiOut port."},
        UploadCase{"NoPortStops", false, PortWarningPolicy::Stop, true,
                   UploadOutcome::StoppedAtPortWarning, 0, "Please select MidiOut port."},
        UploadCase{"MissingFileSendsNothing", true, PortWarningPolicy::GoOn, false,
                   UploadOutcome::StoppedAtFile, 0, "Upload stopped"},
        UploadCase{"MissingFileStopsAfterTheCheck", true, PortWarningPolicy::Stop, false,
                   UploadOutcome::StoppedAtFile, 0, "Upload stopped"},
        // Nothing would be sent, so the missing file's box is the only one.
        UploadCase{"MissingFileWithoutPortGivesOneBox", false, PortWarningPolicy::GoOn, false,
                   UploadOutcome::StoppedAtFile, 0, "Upload stopped"},
        UploadCase{"NoPortStopsBeforeTheMissingFile", false, PortWarningPolicy::Stop, false,
                   UploadOutcome::StoppedAtPortWarning, 0, "Please select MidiOut port."}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Upload, StopMessageNamesTheFile) {
  TempFolder tmp;
  // WAVD1.syx is too short, and the other two files do not exist. The box has to name this one
  // because the files are checked in list order.
  tmp.Write("WAVD1.syx", Fill(100, 1));
  PartsWindow w(LoaderLikeConfig());
  w.parts->midi().PortItems()[1]->trigger();
  const winparts::UploadRequest request{TwoWavesAndTable(), w.parts->TableSelect(),
                                        PortWarningPolicy::GoOn};
  // The callback is left out here, so RunUpload has to work without one.
  winparts::RunUpload(w.parts->midi(), winparts::FolderFiles(tmp.path()), request, w.dialogs,
                      "Loader");
  ASSERT_EQ(w.dialogs.shown.size(), 1u);
  EXPECT_EQ(w.dialogs.shown[0].title, "Loader");
  // The box gives the full path with the name as stored, WAVD1.syx, although the upload list asks
  // for wavd1.syx.
  EXPECT_TRUE(
      w.dialogs.shown[0].text.contains(QString::fromStdString((tmp / "WAVD1.syx").string())))
      << w.dialogs.shown[0].text.toStdString();
  EXPECT_TRUE(w.dialogs.shown[0].text.contains("holds 100 bytes"));
}

// The result is true only when all files could be written, and then no box interrupts the user.
TEST(WriteGeneratedFiles, AllWrittenShowsNothing) {
  TempFolder tmp;
  testsupport::RecordingDialogs dialogs;
  const std::vector<winparts::NamedFile> messages{{"WAVD1.syx", {1}}, {"WCOD.syx", {2}}};
  EXPECT_TRUE(winparts::WriteGeneratedFiles(winparts::FolderFiles(tmp.path()), messages, dialogs,
                                            "Loader"));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(tmp.Names(), (std::vector<std::string>{"WAVD1.syx", "WCOD.syx"}));
}

TEST(WriteGeneratedFiles, FailuresAreListedInOneBoxAfterTheRestIsWritten) {
  TempFolder tmp;
  // A directory that already has the file's name makes the write fail without any need for special
  // permissions.
  fs::create_directory(tmp / "WAVD1.syx");
  // This directory is in lower case and must still block WCOD.syx, so writing also has to match
  // existing names whatever their case.
  fs::create_directory(tmp / "wcod.syx");
  testsupport::RecordingDialogs dialogs;
  std::size_t writtenWhenShown = 0;
  // Runs while the box is open and looks for WAVD2.syx, the file between the two that fail. It
  // must already exist, so the box may be shown only after all writes were tried.
  dialogs.whileOpen = [&](const winparts::BoxMessage&) {
    writtenWhenShown = fs::exists(tmp / "WAVD2.syx") ? 1 : 0;
  };
  const std::vector<winparts::NamedFile> messages{
      {"WAVD1.syx", {1}}, {"WAVD2.syx", {2}}, {"WCOD.syx", {3}}};
  EXPECT_FALSE(winparts::WriteGeneratedFiles(winparts::FolderFiles(tmp.path()), messages, dialogs,
                                             "Loader"));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(writtenWhenShown, 1u);
  const winparts::BoxMessage& box = dialogs.shown[0];
  // The count covers the failures only: two of three files. The summary names the first one, while
  // the details list both and leave out the file that was written.
  EXPECT_TRUE(box.text.contains("2 files")) << box.text.toStdString();
  EXPECT_TRUE(box.text.contains("WAVD1.syx")) << "the first failure";
  EXPECT_TRUE(box.details.contains("WAVD1.syx"));
  EXPECT_TRUE(box.details.contains("WCOD.syx"));
  EXPECT_FALSE(box.details.contains("WAVD2.syx"));
  EXPECT_EQ(dialogs.shown[0].icon, winparts::BoxIcon::Critical);
}

}  // namespace
}  // namespace winparts_test
