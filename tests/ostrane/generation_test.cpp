// "Generate Sysex": the 62 files in the working folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "support/read_back.h"
#include "window_fixture.h"

namespace ostrane_test {
namespace {

namespace fs = std::filesystem;
using Message = std::vector<std::uint8_t>;
using testsupport::FilledWave;
using testsupport::IsControlDump;
using testsupport::IsWaveDump;

// Clicks the Generate Sysex button of a window built on a temporary folder, then reads the files
// back and compares names, sizes and single bytes. SilentDesign runs an undrawn design once per
// model; the Generate tests each vary one thing, such as the device, a number control, a drawn
// level or a blocked path. Every test builds its own WindowFixture, so nothing carries over, and
// all settings are made before the click. ExpectedNames sorts as plain strings: WCOD.syx comes
// first, and wavd10.syx stands before wavd2.syx.
std::vector<std::string> ExpectedNames() {
  std::vector<std::string> names{"WCOD.syx"};
  for (int w = 1; w <= 61; ++w) names.push_back("wavd" + std::to_string(w) + ".syx");
  std::sort(names.begin(), names.end());
  return names;
}

// The files number their waves upwards from firstWave, so Microwave covers 246 to 306 and
// MicrowaveII 1000 to 1060.
struct SilentCase {
  const char* name;
  const char* equipment;  // menu item chosen first, or nullptr
  mw::Model model;
  int firstWave;
  int table;
};

// GoogleTest finds this by argument lookup and prints the case name in a failure instead of the
// struct's raw bytes.
void PrintTo(const SilentCase& c, std::ostream* os) {
  *os << c.name;
}

class SilentDesign : public ::testing::TestWithParam<SilentCase> {};

TEST_P(SilentDesign, WritesEveryWaveAtTheZeroLineAndTheTableNamingThem) {
  const SilentCase& c = GetParam();
  WindowFixture f;
  if (c.equipment != nullptr) f.ChooseMenuItem(c.equipment);
  f.Click(f.Button("GenSyxCmd"));
  EXPECT_TRUE(f.dialogs.shown.empty());
  EXPECT_EQ(f.folder.Names(), ExpectedNames());
  for (int w = 1; w <= 61; ++w) {
    const std::string name = "wavd" + std::to_string(w) + ".syx";
    // File names count from 1 while wave numbers count from firstWave: for Microwave, wavd61.syx
    // must carry 246 + 61 - 1 = 306.
    EXPECT_TRUE(IsWaveDump(f.folder.Read(name), {c.model, 0, c.firstWave + w - 1, FilledWave(128)}))
        << name;
  }
  EXPECT_TRUE(
      IsControlDump(f.folder.Read("WCOD.syx"), {c.model, 0, c.table, c.firstWave, 0, true}));
  EXPECT_EQ(f.Button("GenSyxCmd")->text(), "Generate Sysex");
}

INSTANTIATE_TEST_SUITE_P(
    Models, SilentDesign,
    ::testing::Values(SilentCase{"Microwave", nullptr, mw::Model::Microwave, 246, 32},
                      SilentCase{"MicrowaveII", "mnuEquipMWII", mw::Model::MicrowaveII, 1000, 96}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The instrument ignores a Microwave II wave dump whose checksum takes in the
// two number bytes: for wave 1000 and all levels 0 the file ends 00 F7.
TEST(Generate, MicrowaveIIWaveDumpsSumTheirSamplesOnly) {
  WindowFixture f;
  f.ChooseMenuItem("mnuEquipMWII");
  f.Click(f.Button("GenSyxCmd"));
  const Message first = f.folder.Read("wavd1.syx");
  ASSERT_EQ(first.size(), 137u);
  // Wave 1000 makes the difference visible: in 7-bit bytes it splits into 07 and 68, which would
  // add 6F to the sum, so a 00 here shows they were left out.
  EXPECT_EQ(Message(first.end() - 2, first.end()), (Message{0x00, 0xF7}));
}

TEST(Generate, TheNumbersOfTheControlsReachTheFiles) {
  WindowFixture f;
  f.ChooseMenuItem("mnuDevice02");
  f.window->parts().numbers().startWave()->SetValue(250);
  f.window->parts().numbers().waveTable()->SetValue(40);
  f.Click(f.Button("GenSyxCmd"));
  const Message first = f.folder.Read("wavd1.syx");
  ASSERT_EQ(first.size(), 139u);
  // From byte 3: device 02, the dump code, then the wave number as four nibbles, highest first.
  // 250 is 0x00FA, hence 00 00 0F 0A.
  EXPECT_EQ(Message(first.begin() + 3, first.begin() + 9),
            (Message{0x02, 0x44, 0x00, 0x00, 0x0F, 0x0A}));
  const Message last = f.folder.Read("wavd61.syx");
  // The last wave is 250 + 60 = 310, or 0x0136, so the carry into the third nibble is checked as
  // well.
  EXPECT_EQ(Message(last.begin() + 5, last.begin() + 9), (Message{0x00, 0x01, 0x03, 0x06}));
  const Message table = f.folder.Read("WCOD.syx");
  ASSERT_EQ(table.size(), 264u);
  // The table dump puts the table number, 40 = 0x28, straight after its code; the number of its
  // first wave follows in the same four nibbles.
  EXPECT_EQ(Message(table.begin() + 3, table.begin() + 10),
            (Message{0x02, 0x45, 0x28, 0x00, 0x00, 0x0F, 0x0A}));
}

TEST(Generate, EachFileCarriesItsSynthesisedWave) {
  WindowFixture f;
  f.DrawTop(1, 5);
  f.Click(f.Button("GenSyxCmd"));
  const Message wave5 = f.folder.Read("wavd5.syx");
  ASSERT_EQ(wave5.size(), 139u);
  // designedWaves() counts from 0, so wave 5 is entry 4.
  const auto& samples = f.Core().designedWaves()[4];
  for (int k = 0; k < 64; ++k) {
    // Nine header bytes come first, then two bytes a sample with the high nibble leading. 64
    // samples fill bytes 9 to 136, which leaves two of the 139 for the end.
    EXPECT_EQ(wave5[9 + 2 * k], samples[k] >> 4) << k;
    EXPECT_EQ(wave5[10 + 2 * k], samples[k] & 15) << k;
  }
  // Sample 32 of a half sine at full level: 255.
  EXPECT_EQ(wave5[9 + 2 * 31], 0x0F);
  EXPECT_EQ(wave5[10 + 2 * 31], 0x0F);
  // All 61 waves are synthesised: wave 4 is silent, 128 throughout.
  EXPECT_EQ(f.Core().designedWaves()[3][10], 128);
  // Byte 29 is the high nibble of sample 10; 128 is 0x80, so it holds 8.
  EXPECT_EQ(f.folder.Read("wavd4.syx")[9 + 20], 0x08);
}

TEST(Generate, WaveTbdKeepsTheModelChosenBefore) {
  WindowFixture f;
  f.ChooseMenuItem("mnuEquipMWII");
  f.ChooseMenuItem("mnuEquipWave");
  EXPECT_EQ(f.Find<QMenu>("mnuEquipment")->title(), "Wave (tbd)");
  f.Click(f.Button("GenSyxCmd"));
  // The sizes tell the models apart: 137 and 265 bytes here, against 139 and 264 for the
  // Microwave.
  EXPECT_EQ(f.folder.Read("wavd1.syx").size(), 137u);
  EXPECT_EQ(f.folder.Read("WCOD.syx").size(), 265u);
}

TEST(Generate, ReplacesFilesWhateverTheirLetterCase) {
  WindowFixture f;
  // Stale files of 5 bytes under other spellings. Where the file system tells case apart they
  // would remain beside the new ones, and the comparison of names below would fail.
  f.folder.Write("WAVD1.SYX", Message(5, 1));
  f.folder.Write("wcod.syx", Message(5, 2));
  f.folder.Write("Wavd61.syx", Message(5, 3));
  f.Click(f.Button("GenSyxCmd"));
  EXPECT_EQ(f.folder.Names(), ExpectedNames());
  EXPECT_EQ(f.folder.Read("wavd1.syx").size(), 139u);
  EXPECT_EQ(f.folder.Read("WCOD.syx").size(), 264u);
}

TEST(Generate, UnwritableFilesAreListedInOneBoxAfterTheRestIsWritten) {
  WindowFixture f;
  f.DrawTop(2, 2);
  // A directory that already has the file's name keeps the file from being opened for writing,
  // whatever rights the user running the test has.
  fs::create_directory(f.folder / "wavd7.syx");
  fs::create_directory(f.folder / "WCOD.syx");
  bool laterFileWritten = false;
  QString captionDuringReport;
  // Both facts are taken while the box is open. After the click returns, the caption is back to
  // normal and nothing would show whether wavd61.syx was written before or after the report.
  f.dialogs.whileOpen = [&](const BoxMessage&) {
    laterFileWritten = fs::is_regular_file(f.folder / "wavd61.syx");
    captionDuringReport = f.Button("GenSyxCmd")->text();
  };
  f.Click(f.Button("GenSyxCmd"));
  ASSERT_EQ(f.dialogs.shown.size(), 1u);
  const QString text = f.dialogs.shown[0].text;
  const QString details = f.dialogs.shown[0].details;
  const QString wavd7 = QString::fromStdString((f.folder / "wavd7.syx").string());
  // The message gives the count and the first path, while the details name both blocked files and
  // none that was written.
  EXPECT_TRUE(text.contains("2 files")) << text.toStdString();
  EXPECT_TRUE(text.contains(wavd7)) << text.toStdString();
  EXPECT_TRUE(details.contains(wavd7)) << details.toStdString();
  EXPECT_TRUE(details.contains("WCOD.syx")) << details.toStdString();
  EXPECT_FALSE(details.contains("wavd8.syx")) << details.toStdString();
  EXPECT_EQ(f.dialogs.shown[0].title, "Ostrane");
  EXPECT_TRUE(laterFileWritten);
  EXPECT_EQ(captionDuringReport, "<< Generating >>");
  EXPECT_EQ(f.Button("GenSyxCmd")->text(), "Generate Sysex");
  // The neighbours on both sides of the blocked file show that the failure neither stopped the run
  // nor spoiled another file.
  EXPECT_EQ(f.folder.Read("wavd6.syx").size(), 139u);
  EXPECT_EQ(f.folder.Read("wavd8.syx").size(), 139u);
  // The design is not fully on disk, so it still counts as unsaved.
  EXPECT_TRUE(f.Core().modified());
}

}  // namespace
}  // namespace ostrane_test
