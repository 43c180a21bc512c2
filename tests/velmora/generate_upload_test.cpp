// "Generate Sysex" and "Upload Sysex" in the real window: files on disk,
// messages through the recording output, and the boxes shown.
#include <gtest/gtest.h>

#include "support/bytes.h"
#include "support/read_back.h"
#include "support/stored_dumps.h"
#include "velmora_fixture.h"

namespace velmora_test {
namespace {

namespace fs = std::filesystem;
using testbytes::Hex;
using testsupport::FilledWave;
using testsupport::IsControlDump;
using testsupport::IsWaveDump;
using testsupport::TableFacts;
using winparts::EquipmentItem;

// The table every Microwave generation at start-up writes: table 32 naming
// waves 246 and 247.
const TableFacts kMicrowaveTable32{mw::Model::Microwave, 0, 32, 246, 247};

// Only the start side is given a wave, yet the table still names wave 247 for the end side.
TEST(Generate, MicrowaveFilesFromALoadedStartWave) {
  Velmora v;
  v.AddFile("centre.wav", WavOfSamples(Flat(128)));
  v.ClickFile(Side::Start, "centre.wav");
  v.Click(v.w().generateButton());
  EXPECT_TRUE(
      IsWaveDump(v.folder.Read("WAVD1.syx"), {mw::Model::Microwave, 0, 246, FilledWave(128)}));
  EXPECT_TRUE(IsControlDump(v.folder.Read("WCOD.syx"), kMicrowaveTable32));
  EXPECT_FALSE(fs::exists(v.folder / "WAVD2.syx")) << "the end side is not present";
  EXPECT_TRUE(v.dialogs.shown.empty());
  EXPECT_TRUE(v.output.handed.empty()) << "generating sends nothing";
}

TEST(Generate, MicrowaveIIFilesWithDeviceOne) {
  Velmora v;
  // The model choice also brings its own default numbers: waves 1000 and 1001 and table 96, in
  // place of 246, 247 and 32. The test sets none of them itself.
  v.parts().menus().ChooseEquipment(EquipmentItem::MicrowaveII);
  v.parts().menus().ChooseDevice(1);
  v.AddFile("centre.wav", WavOfSamples(Flat(128)));
  v.ClickFile(Side::Start, "centre.wav");
  v.ClickFile(Side::End, "centre.wav");
  v.Click(v.w().generateButton());
  const mw::Wave centre = FilledWave(128);
  EXPECT_TRUE(IsWaveDump(v.folder.Read("WAVD1.syx"), {mw::Model::MicrowaveII, 1, 1000, centre}));
  EXPECT_TRUE(IsWaveDump(v.folder.Read("WAVD2.syx"), {mw::Model::MicrowaveII, 1, 1001, centre}));
  EXPECT_TRUE(
      IsControlDump(v.folder.Read("WCOD.syx"), {mw::Model::MicrowaveII, 1, 96, 1000, 1001}));
}

// An absent side's dump is left as it is, neither rewritten nor deleted, so a file from an earlier
// generation can outlive the wave it came from.
TEST(Generate, NeitherSidePresentWritesOnlyTheTableAndKeepsOldDumps) {
  Velmora v;
  v.folder.Write("WAVD1.syx", {1, 2, 3});
  v.Click(v.w().generateButton());
  EXPECT_EQ(v.folder.Read("WAVD1.syx"), (Bytes{1, 2, 3}));
  EXPECT_FALSE(fs::exists(v.folder / "WAVD2.syx"));
  EXPECT_TRUE(IsControlDump(v.folder.Read("WCOD.syx"), kMicrowaveTable32));
}

// No file is loaded here; showing the end side's editor is enough to make that side present. Its
// untouched wave fills offsets 9 to 136 of the dump with zeros.
TEST(Generate, TickedAdditiveMakesASidePresentWithItsEditorsWave) {
  Velmora v;
  v.ShowEditor(Side::End);
  v.Click(v.w().generateButton());
  const Bytes dump = v.folder.Read("WAVD2.syx");
  ASSERT_EQ(dump.size(), 139u);
  EXPECT_EQ(dump[8], 0x07) << "end wave 247";
  EXPECT_TRUE(std::all_of(dump.begin() + 9, dump.begin() + 137, [](auto b) { return b == 0; }));
  EXPECT_FALSE(fs::exists(v.folder / "WAVD1.syx"));
}

// Choosing WaveTbd changes neither the dump format nor the default numbers: the table is still a
// Microwave one, number 32, naming waves 246 and 247.
TEST(Generate, WaveTbdKeepsThePreviousModel) {
  Velmora v;
  v.parts().menus().ChooseEquipment(EquipmentItem::WaveTbd);
  v.Click(v.w().generateButton());
  EXPECT_TRUE(IsControlDump(v.folder.Read("WCOD.syx"), kMicrowaveTable32));
}

TEST(Generate, ReplacesFilesWhoseNamesDifferOnlyInCase) {
  Velmora v;
  // On a case-sensitive file system these are two separate files, and both must give way to the
  // single "WCOD.syx".
  v.folder.Write("wcod.syx", {9});
  v.folder.Write("Wcod.SYX", {8});
  v.Click(v.w().generateButton());
  EXPECT_EQ(v.folder.Names(), std::vector<std::string>{"WCOD.syx"});
}

TEST(Generate, FailuresAreReportedTogetherAfterTheOtherFilesAreWritten) {
  Velmora v;
  v.AddFile("centre.wav", WavOfSamples(Flat(128)));
  v.ClickFile(Side::Start, "centre.wav");
  v.ClickFile(Side::End, "centre.wav");
  // A directory with the target's name makes the write fail. The lower-case "wcod.syx" blocks
  // "WCOD.syx" as well, since names are matched without regard to case.
  fs::create_directory(v.folder / "WAVD1.syx");
  fs::create_directory(v.folder / "wcod.syx");
  v.Click(v.w().generateButton());
  // WAVD2.syx comes between the two failing files in writing order, so its presence shows that the
  // first failure did not end the run.
  EXPECT_EQ(v.folder.Read("WAVD2.syx").size(), 139u);
  ASSERT_EQ(v.dialogs.shown.size(), 1u);
  const QString text = v.dialogs.shown[0].text;
  const QString details = v.dialogs.shown[0].details;
  EXPECT_TRUE(text.contains("2 files")) << text.toStdString();
  // The main text gives the count and the first failing path, while the details list both paths.
  EXPECT_TRUE(text.contains(QString::fromStdString((v.folder / "WAVD1.syx").string())));
  EXPECT_TRUE(details.contains(QString::fromStdString((v.folder / "WAVD1.syx").string())));
  EXPECT_TRUE(details.contains(QString::fromStdString((v.folder / "WCOD.syx").string())));
  EXPECT_FALSE(details.contains("WAVD2"));
  EXPECT_EQ(v.dialogs.shown[0].title, "Velmora");
  // The directories are still in place, so this second run fails in the same way and returns
  // false.
  EXPECT_FALSE(v.w().Generate()) << "the action reports the failure to its caller";
}

// The sizes follow the sending order: start wave, end wave, table, then the table select message.
struct UploadCase {
  const char* name;
  EquipmentItem model;
  std::vector<std::size_t> sizes;
  Bytes tableSelect;
};

class Upload : public ::testing::TestWithParam<UploadCase> {};

// Generates first, because the upload sends what is on disk: the first three messages must equal
// the files byte for byte. The fourth has no file and is built during the upload.
TEST_P(Upload, SendsTheThreeFilesThenTheTableSelect) {
  Velmora v;
  v.parts().menus().ChooseEquipment(GetParam().model);
  v.ChoosePort();
  v.AddFile("w.wav", WavOfSamples(Ramp(0, 3)));
  v.ClickFile(Side::Start, "w.wav");
  v.ClickFile(Side::End, "w.wav");
  v.Click(v.w().generateButton());
  v.Click(v.w().uploadButton());
  const auto sent = v.output.HandedBytes();
  ASSERT_EQ(sent.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(sent[i].size(), GetParam().sizes[i]) << i;
  EXPECT_EQ(sent[0], v.folder.Read("WAVD1.syx"));
  EXPECT_EQ(sent[1], v.folder.Read("WAVD2.syx"));
  EXPECT_EQ(sent[2], v.folder.Read("WCOD.syx"));
  EXPECT_EQ(Hex(sent[3]), Hex(GetParam().tableSelect));
  for (const auto& h : v.output.handed) {
    EXPECT_EQ(h.kind, testsupport::Handed::Kind::Sysex);
    EXPECT_TRUE(h.delivered);
  }
  EXPECT_TRUE(v.dialogs.shown.empty());
}

// Offset 8 of each select message carries the table number: 0x20 is 32 for the Microwave and 0x60
// is 96 for the Microwave II.
INSTANTIATE_TEST_SUITE_P(Models, Upload,
                         ::testing::Values(UploadCase{"Microwave",
                                                      EquipmentItem::Microwave,
                                                      {139, 139, 264, 11},
                                                      {0xF0, 0x3E, 0x00, 0x00, 0x60, 0x00, 0x01,
                                                       0x07, 0x20, 0x7F, 0xF7}},
                                           UploadCase{"MicrowaveII",
                                                      EquipmentItem::MicrowaveII,
                                                      {137, 137, 265, 10},
                                                      {0xF0, 0x3E, 0x0E, 0x00, 0x20, 0x00, 0x00,
                                                       0x19, 0x60, 0xF7}}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Upload, TableSelectUsesTheCurrentNumbers) {
  Velmora v;
  v.ChoosePort();
  v.AddFile("w.wav", WavOfSamples(Ramp(0, 3)));
  v.ClickFile(Side::Start, "w.wav");
  v.ClickFile(Side::End, "w.wav");
  v.Click(v.w().generateButton());
  v.folder.Write("WAVD1.syx", testsupport::StoredWaveDump(mw::Model::Microwave, 1));
  v.folder.Write("WAVD2.syx", testsupport::StoredWaveDump(mw::Model::Microwave, 2));
  // These changes come after the generation, so they can reach only the select message, which is
  // built at upload time: device 3 at offset 3, instrument 7 at offset 5 and table 43 (0x2B) at
  // offset 8. The files go out unchanged, and the differing device and table numbers do not stop
  // the upload.
  v.parts().numbers().waveTable()->SetValue(43);
  v.parts().numbers().instrument()->SetValue(7);
  v.parts().menus().ChooseDevice(3);
  v.Click(v.w().uploadButton());
  ASSERT_EQ(v.output.handed.size(), 4u);
  EXPECT_EQ(Hex(v.output.handed[3].bytes),
            Hex({0xF0, 0x3E, 0x00, 0x03, 0x60, 0x07, 0x01, 0x07, 0x2B, 0x7F, 0xF7}));
  EXPECT_EQ(v.output.handed[2].bytes[5], 0x20) << "the table dump keeps its generated number";
}

TEST(Upload, WithoutAPortWarnsThenStillHandsTheMessagesOver) {
  Velmora v;
  v.AddFile("w.wav", WavOfSamples(Ramp(0, 3)));
  v.ClickFile(Side::Start, "w.wav");
  v.ClickFile(Side::End, "w.wav");
  // The stored files use three different spellings, and the upload has to find each of them
  // without regard to case.
  v.folder.Write("WAVD1.syx", testsupport::StoredWaveDump(mw::Model::Microwave, 1));
  v.folder.Write("wavd2.syx", testsupport::StoredWaveDump(mw::Model::Microwave, 2));
  v.folder.Write("Wcod.syx", testsupport::StoredTableDump(mw::Model::Microwave, 3));
  // Starts at a value the check below cannot accept, so the test also fails if the box never opens
  // and the callback never runs.
  std::size_t handedWhileWarning = 99;
  // Runs while the warning is open; the zero it records shows that nothing is handed over until
  // the user has closed the box.
  v.dialogs.whileOpen = [&](const winparts::BoxMessage&) {
    handedWhileWarning = v.output.handed.size();
  };
  v.Click(v.w().uploadButton());
  ASSERT_EQ(v.dialogs.shown.size(), 1u);
  EXPECT_EQ(v.dialogs.shown[0].title, "<< Midi Warning >>");
  EXPECT_EQ(v.dialogs.shown[0].text, " Please select MidiOut port.");
  EXPECT_EQ(handedWhileWarning, 0u);
  ASSERT_EQ(v.output.handed.size(), 4u);
  EXPECT_EQ(v.output.handed[1].bytes, testsupport::StoredWaveDump(mw::Model::Microwave, 2));
  // The message reached the output object but no port, hence handed over yet not delivered.
  EXPECT_FALSE(v.output.handed[0].delivered);
}

// Goes through three uploads in one window: one with the table file missing, one with files of the
// wrong model, and one that succeeds. The earlier failures must leave no state behind that blocks
// the last.
TEST(Upload, MissingOrShortFileStopsItWithItsNameAndTheProgramGoesOn) {
  Velmora v;
  v.ChoosePort();
  v.AddFile("w.wav", WavOfSamples(Ramp(0, 2)));
  v.ClickFile(Side::Start, "w.wav");
  v.ClickFile(Side::End, "w.wav");
  v.folder.Write("WAVD1.syx", testsupport::StoredWaveDump(mw::Model::Microwave, 1));
  v.folder.Write("WAVD2.syx", testsupport::StoredWaveDump(mw::Model::Microwave, 2));
  v.Click(v.w().uploadButton());
  ASSERT_EQ(v.dialogs.shown.size(), 1u);
  EXPECT_TRUE(
      v.dialogs.shown[0].text.contains(QString::fromStdString((v.folder / "wcod.syx").string())));
  // Both wave files are present and come before the table, yet nothing was sent. All files are
  // therefore read and checked before the first message goes out.
  EXPECT_TRUE(v.output.handed.empty());

  // After a model switch the Microwave files do not go out cut to the new
  // model's length.
  v.Click(v.w().generateButton());
  v.parts().menus().ChooseEquipment(EquipmentItem::MicrowaveII);
  v.Click(v.w().uploadButton());
  ASSERT_EQ(v.dialogs.shown.size(), 2u);
  // A file that exists is reported with its spelling on disk, "WAVD1.syx", while a missing one is
  // reported with the plan's lower-case name, as with "wcod.syx" above.
  EXPECT_TRUE(
      v.dialogs.shown[1].text.contains(QString::fromStdString((v.folder / "WAVD1.syx").string())))
      << v.dialogs.shown[1].text.toStdString();
  EXPECT_TRUE(v.dialogs.shown[1].text.contains("holds a Microwave message, not a Microwave II one"))
      << v.dialogs.shown[1].text.toStdString();
  EXPECT_TRUE(v.output.handed.empty());

  // Generating both waves again for the new model lets it through.
  v.Click(v.w().generateButton());
  v.Click(v.w().uploadButton());
  // The count covers the whole test, so exactly four messages means the two stopped uploads added
  // none.
  EXPECT_EQ(v.output.handed.size(), 4u);
  EXPECT_TRUE(v.w().isVisible());
}

// Presence is read at the upload: a side that got its wave after the last
// generation has no file yet, and the upload stops at it instead of sending
// the other side alone.
TEST(Upload, APresentSideWithoutItsFileStopsItWithTheFilesName) {
  Velmora v;
  v.ChoosePort();
  v.AddFile("w.wav", WavOfSamples(Ramp(0, 2)));
  v.ClickFile(Side::Start, "w.wav");
  v.Click(v.w().generateButton());
  // The end side gets its wave only after the generation, so it is present but has no file.
  // Loading it earlier would write WAVD2.syx and remove the case under test.
  v.ClickFile(Side::End, "w.wav");
  v.Click(v.w().uploadButton());
  ASSERT_EQ(v.dialogs.shown.size(), 1u);
  EXPECT_TRUE(
      v.dialogs.shown[0].text.contains(QString::fromStdString((v.folder / "wavd2.syx").string())))
      << v.dialogs.shown[0].text.toStdString();
  EXPECT_TRUE(v.dialogs.shown[0].text.contains("Run \"Generate Sysex\""));
  EXPECT_TRUE(v.output.handed.empty());
}

// The instrument drops a dump whose checksum does not match without a word,
// so a spoiled file must stop the upload where the user can see it.
TEST(Upload, AFileWithAWrongChecksumStopsItWithItsName) {
  Velmora v;
  v.ChoosePort();
  v.AddFile("w.wav", WavOfSamples(Ramp(0, 2)));
  v.ClickFile(Side::Start, "w.wav");
  v.ClickFile(Side::End, "w.wav");
  v.Click(v.w().generateButton());
  Bytes spoiled = v.folder.Read("WAVD2.syx");
  ASSERT_EQ(spoiled.size(), 139u);
  // Offset 137 holds the checksum, just before the closing byte. Adding one and masking always
  // changes the value, with 0x7F wrapping to 0, and keeps it a valid 7-bit data byte, so the
  // checksum is the only thing wrong.
  spoiled[137] = static_cast<std::uint8_t>((spoiled[137] + 1) & 0x7F);
  v.folder.Write("WAVD2.syx", spoiled);
  v.Click(v.w().uploadButton());
  ASSERT_EQ(v.dialogs.shown.size(), 1u);
  const std::string text = v.dialogs.shown[0].text.toStdString();
  // WAVD1.syx is intact and comes first, but it is not sent either.
  EXPECT_NE(text.find((v.folder / "WAVD2.syx").string() + ": has a wrong checksum"),
            std::string::npos)
      << text;
  EXPECT_TRUE(v.output.handed.empty());
  EXPECT_TRUE(v.w().isVisible());
}

}  // namespace
}  // namespace velmora_test
