// "Upload Sysex": the port check, the 62 files and the table select, as the
// MIDI output receives them; and the shared audition and error reports.
#include <gtest/gtest.h>

#include <filesystem>

#include "window_fixture.h"

namespace ostrane_test {
namespace {

namespace fs = std::filesystem;
using Message = std::vector<std::uint8_t>;

// What one model must send: lengths in bytes of a whole message, start and end bytes included, and
// the complete table select.
struct ModelCase {
  const char* name;
  const char* equipment;
  std::size_t waveLength;
  std::size_t tableLength;
  Message tableSelect;
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct. It has to stay in the namespace of ModelCase.
void PrintTo(const ModelCase& c, std::ostream* os) {
  *os << c.name;
}

class UploadModels : public ::testing::TestWithParam<ModelCase> {};

TEST_P(UploadModels, SendsSixtyOneWavesTheTableThenTheSelect) {
  const ModelCase& c = GetParam();
  WindowFixture f;
  f.ChooseMenuItem(c.equipment);
  f.DrawTop(3, 40);
  // Upload reads the files from the working folder, so they have to be generated first.
  f.Click(f.Button("GenSyxCmd"));
  f.ChoosePort();
  QStringList captions;
  // Runs while each message is handed over, the only time the busy caption can be seen, since the
  // click returns after the upload has ended.
  f.output.onSysex = [&] { captions << f.Button("UploadCmd")->text(); };
  f.Click(f.Button("UploadCmd"));

  EXPECT_TRUE(f.dialogs.shown.empty()) << f.dialogs.Texts().join("|").toStdString();
  // 61 waves, one table and one select make 63. The test must stop on another count because
  // indices up to 62 are read below.
  ASSERT_EQ(f.output.handed.size(), 63u);
  for (int w = 1; w <= 61; ++w) {
    // Messages count from 0 and waves from 1: wave 1 is message 0 and must equal wavd1.syx, wave
    // 61 is message 60.
    const auto& sent = f.output.handed[w - 1];
    EXPECT_EQ(sent.bytes.size(), c.waveLength) << w;
    EXPECT_EQ(sent.bytes, f.folder.Read("wavd" + std::to_string(w) + ".syx")) << w;
  }
  EXPECT_EQ(f.output.handed[61].bytes.size(), c.tableLength);
  EXPECT_EQ(f.output.handed[61].bytes, f.folder.Read("WCOD.syx"));
  EXPECT_EQ(f.output.handed[62].bytes, c.tableSelect);
  for (const auto& h : f.output.handed) {
    EXPECT_EQ(h.kind, testsupport::Handed::Kind::Sysex);
    EXPECT_TRUE(h.delivered);
  }
  // One caption per message, so the button must already be busy at the first and still be busy at
  // the last.
  EXPECT_EQ(captions, QStringList(63, "<< UpLoading >>"));
  EXPECT_EQ(f.Button("UploadCmd")->text(), "Upload Sysex");
}

INSTANTIATE_TEST_SUITE_P(
    Models, UploadModels,
    ::testing::Values(ModelCase{"Microwave",
                                "mnuEquipMW",
                                139,
                                264,
                                {0xF0, 0x3E, 0x00, 0x00, 0x60, 0x00, 0x01, 0x07, 0x20, 0x7F, 0xF7}},
                      ModelCase{"MicrowaveII",
                                "mnuEquipMWII",
                                137,
                                265,
                                {0xF0, 0x3E, 0x0E, 0x00, 0x20, 0x00, 0x00, 0x19, 0x60, 0xF7}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// False: no port was ever chosen. True: a port was chosen and then switched off. Both must end in
// the same warning.
class UploadWithoutPort : public ::testing::TestWithParam<bool> {};

TEST_P(UploadWithoutPort, StopsAtTheWarning) {
  WindowFixture f;
  f.Click(f.Button("GenSyxCmd"));
  if (GetParam()) {
    f.ChoosePort();
    f.ChooseMenuItem("mnuMidiOutOff");
    ASSERT_EQ(f.window->parts().midi().Title(), "MidiOff");
  }
  // Taken after the port was switched, so only what the upload itself adds would count.
  const std::size_t before = f.output.handed.size();
  QString captionDuringWarning;
  // Called from inside Show, while the warning is open. The normal caption at that moment shows
  // that the port check comes before the button turns busy.
  f.dialogs.whileOpen = [&](const BoxMessage&) {
    captionDuringWarning = f.Button("UploadCmd")->text();
  };
  f.Click(f.Button("UploadCmd"));
  ASSERT_EQ(f.dialogs.shown.size(), 1u);
  EXPECT_EQ(f.dialogs.shown[0].title, "<< Midi Warning >>");
  EXPECT_EQ(f.dialogs.shown[0].text, " Please select MidiOut port.");
  EXPECT_EQ(f.dialogs.shown[0].icon, winparts::BoxIcon::Exclamation);
  EXPECT_EQ(f.output.handed.size(), before);
  EXPECT_EQ(captionDuringWarning, "Upload Sysex");
  EXPECT_EQ(f.Button("UploadCmd")->text(), "Upload Sysex");
}

INSTANTIATE_TEST_SUITE_P(NoPortAndSwitchedOff, UploadWithoutPort, ::testing::Bool());

// One way to make an upload fail. The files are generated for one model, the window is switched to
// the other or the same one, and then spoil damages the folder.
struct BadFileCase {
  const char* name;
  const char* generateFor;  // model of the generation
  const char* uploadFor;    // model of the upload
  std::function<void(const testsupport::TempFolder&)> spoil;
  const char* named;  // the file the message names
  const char* says;   // and what it says about it
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
  *os << c.name;
}

class UploadStopsAtAFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(UploadStopsAtAFile, NamesItSendsNothingAndKeepsRunning) {
  const BadFileCase& c = GetParam();
  WindowFixture f;
  // Gives the design a level to look for at the end, so a failed upload that loses the design is
  // noticed.
  f.DrawTop(1, 1);
  f.ChooseMenuItem(c.generateFor);
  f.Click(f.Button("GenSyxCmd"));
  f.ChooseMenuItem(c.uploadFor);
  // Has to come after Generate, which would write the files anew, and before the upload that reads
  // them.
  c.spoil(f.folder);
  f.ChoosePort();
  f.Click(f.Button("UploadCmd"));
  ASSERT_EQ(f.dialogs.shown.size(), 1u);
  const QString text = f.dialogs.shown[0].text;
  EXPECT_TRUE(text.contains(QString::fromStdString((f.folder / c.named).string())))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromLatin1(c.says))) << text.toStdString();
  // Holds even when the bad file is wavd30.syx or WCOD.syx, so all files must be checked before
  // the first message goes out.
  EXPECT_TRUE(f.output.handed.empty());
  EXPECT_EQ(f.Button("UploadCmd")->text(), "Upload Sysex");
  EXPECT_TRUE(f.window->isVisible());
  EXPECT_EQ(f.Level(1, 1), 255);
}

// The two mixed-model cases expect different words: Microwave files read as Microwave II are
// reported by model, the reverse by their length of 137 bytes. The lambda at the end makes the
// test names, so each name must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UploadStopsAtAFile,
    ::testing::Values(
        BadFileCase{"Missing", "mnuEquipMW", "mnuEquipMW",
                    [](const auto& folder) { fs::remove(folder / "wavd30.syx"); }, "wavd30.syx",
                    "no such file"},
        BadFileCase{"Short", "mnuEquipMW", "mnuEquipMW",
                    [](const auto& folder) { folder.Write("WCOD.syx", Message(100, 0x0F)); },
                    "WCOD.syx", "holds 100 bytes"},
        BadFileCase{"MicrowaveFilesAsMicrowaveII", "mnuEquipMW", "mnuEquipMWII", [](const auto&) {},
                    "wavd1.syx", "holds a Microwave message, not a Microwave II one"},
        BadFileCase{"MicrowaveIIFilesAsMicrowave", "mnuEquipMWII", "mnuEquipMW", [](const auto&) {},
                    "wavd1.syx", "holds 137 bytes"},
        BadFileCase{"WrongChecksum", "mnuEquipMWII", "mnuEquipMWII",
                    [](const auto& folder) {
                      Message dump = folder.Read("wavd7.syx");
                      // Byte 135 is the last but one of 137. Adding 1 always changes it, and the
                      // mask keeps it a 7-bit data byte (0x7F becomes 0x00), so length and framing
                      // stay right and only the checksum is wrong.
                      dump[135] = static_cast<std::uint8_t>((dump[135] + 1) & 0x7F);
                      folder.Write("wavd7.syx", dump);
                    },
                    "wavd7.syx", "has a wrong checksum"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Upload, TableSelectUsesTheNumbersOfNowAndTheFilesThoseOfTheGeneration) {
  WindowFixture f;
  // Generated with the starting numbers; all changes below come later and must show up in the
  // table select alone.
  f.Click(f.Button("GenSyxCmd"));
  f.ChooseMenuItem("mnuDevice03");
  f.window->parts().numbers().waveTable()->SetValue(43);
  f.window->parts().numbers().instrument()->SetValue(7);
  f.ChoosePort();
  f.Click(f.Button("UploadCmd"));
  ASSERT_EQ(f.output.handed.size(), 63u);
  // Device 3 is in byte 3, instrument 7 in byte 5 and table 43 (0x2B) in byte 8, counted from 0.
  EXPECT_EQ(f.output.handed[62].bytes,
            (Message{0xF0, 0x3E, 0x00, 0x03, 0x60, 0x07, 0x01, 0x07, 0x2B, 0x7F, 0xF7}));
  EXPECT_EQ(f.output.handed[61].bytes[3], 0x00);  // device of the generation
  EXPECT_EQ(f.output.handed[61].bytes[5], 0x20);  // table 32, as generated
}

TEST(Upload, GeneratesNothing) {
  WindowFixture f;
  f.Click(f.Button("GenSyxCmd"));
  const Message before = f.folder.Read("wavd2.syx");
  // Changes wave 2 after its file was written. If the upload generated again, the file and message
  // 1 would both differ from the saved copy.
  f.DrawTop(1, 2);
  f.ChoosePort();
  f.Click(f.Button("UploadCmd"));
  ASSERT_EQ(f.output.handed.size(), 63u);
  EXPECT_EQ(f.output.handed[1].bytes, before);
  EXPECT_EQ(f.folder.Read("wavd2.syx"), before);
}

TEST(SharedParts, AuditionPlaysTheNoteWhileTheButtonIsHeld) {
  WindowFixture f;
  f.ChoosePort();
  QPushButton* audition = f.Button("AuditionCmd");
  // The right button works the audition here. Press hands over the note-on and release the
  // note-off, which makes exactly two messages.
  QTest::mousePress(audition, Qt::RightButton);
  QTest::mouseRelease(audition, Qt::RightButton);
  ASSERT_EQ(f.output.handed.size(), 2u);
  EXPECT_EQ(f.output.handed[0].bytes, (Message{0x90, 58, 127}));  // note 51 + 7
  EXPECT_EQ(f.output.handed[1].bytes, (Message{0x80, 58, 127}));
}

// An error code of the output and whether a box is expected for it.
struct ErrorCase {
  std::uint16_t code;
  bool shown;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << "code " << c.code;
}

class OutputErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(OutputErrors, AreShownUnlessTheirCodeIs0Or8) {
  WindowFixture f;
  f.output.InjectError(GetParam().code, "port Synth A went away");
  // The text is the same in every case, so the code alone decides whether a box appears.
  ASSERT_EQ(f.dialogs.shown.size(), GetParam().shown ? 1u : 0u);
  if (GetParam().shown) {
    EXPECT_EQ(f.dialogs.shown[0].title, "Ostrane");
    EXPECT_EQ(f.dialogs.shown[0].text, "port Synth A went away");
  }
}

// 1 and 9 lie right next to the silent codes. A range check such as "up to 8" would wrongly hide
// code 1 and fail here.
INSTANTIATE_TEST_SUITE_P(Codes, OutputErrors,
                         ::testing::Values(ErrorCase{0, false}, ErrorCase{8, false},
                                           ErrorCase{1, true}, ErrorCase{9, true}));

}  // namespace
}  // namespace ostrane_test
