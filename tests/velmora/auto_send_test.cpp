// "Auto Send": one generation and one upload per change of a wave, and none
// for anything else.
#include <gtest/gtest.h>

#include <QStatusBar>

#include "support/stored_dumps.h"
#include "velmora_fixture.h"

namespace velmora_test {
namespace {

namespace fs = std::filesystem;

struct AutoSendCase {
  const char* name;
  std::function<void(Velmora&)> change;
  std::size_t messages;  // one upload: the present sides' dumps, the table, the select
};

class AutoSend : public ::testing::TestWithParam<AutoSendCase> {};

// Dumps an earlier run left: a side that is not present keeps its file.
void EarlierDumps(Velmora& v) {
  v.folder.Write("WAVD1.syx", testsupport::StoredWaveDump(mw::Model::Microwave, 1));
  v.folder.Write("WAVD2.syx", testsupport::StoredWaveDump(mw::Model::Microwave, 2));
}

TEST_P(AutoSend, RunsOncePerChangeOfAWave) {
  Velmora v;
  v.ChoosePort();
  EarlierDumps(v);
  v.AddFile("w.wav", WavOfSamples(Ramp(0, 2)));
  v.Click(v.w().autoSend());
  EXPECT_TRUE(v.output.handed.empty()) << "ticking the box does nothing by itself";
  GetParam().change(v);
  EXPECT_EQ(v.output.handed.size(), GetParam().messages);
  EXPECT_EQ(fs::exists(v.folder / "WCOD.syx"), GetParam().messages > 0);
  EXPECT_TRUE(v.dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AutoSend,
    ::testing::Values(
        AutoSendCase{"FileClick", [](Velmora& v) { v.ClickFile(Side::Start, "w.wav"); }, 3},
        // Nothing loaded on either side: the table and the select alone.
        AutoSendCase{"Invert", [](Velmora& v) { v.Click(v.w().side(Side::End).invert()); }, 2},
        AutoSendCase{"Slider",
                     [](Velmora& v) { v.ShowEditor(Side::Start)->slider(5)->SetValue(10); }, 3},
        AutoSendCase{"OverFlow", [](Velmora& v) { v.Click(v.ShowEditor(Side::End)->overflow()); },
                     3},
        AutoSendCase{"Exclusive", [](Velmora& v) { v.Click(v.ShowEditor(Side::End)->exclusive()); },
                     3},
        AutoSendCase{"ShowingTheEditor", [](Velmora& v) { v.ShowEditor(Side::Start); }, 0},
        AutoSendCase{"Numbers",
                     [](Velmora& v) {
                       v.parts().numbers().startWave()->SetValue(250);
                       v.parts().numbers().waveTable()->SetValue(40);
                       v.parts().numbers().instrument()->SetValue(2);
                       v.parts().menus().ChooseEquipment(winparts::EquipmentItem::MicrowaveII);
                       v.parts().menus().ChooseDevice(2);
                       v.ChoosePort(0);
                     },
                     0},
        AutoSendCase{"ZeroAll",
                     [](Velmora& v) {
                       auto* e = v.ShowEditor(Side::Start);
                       v.w().autoSend()->setChecked(false);
                       e->slider(0)->SetValue(30);
                       e->slider(9)->SetValue(30);
                       v.w().autoSend()->setChecked(true);
                       v.Click(e->zeroAll());
                       EXPECT_TRUE(v.w().autoSend()->isChecked()) << "ticked again afterwards";
                       EXPECT_EQ(e->slider(9)->Value(), 0);
                     },
                     0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(AutoSendOff, ChangesNeitherGenerateNorUpload) {
  Velmora v;
  v.ChoosePort();
  v.AddFile("w.wav", WavOfSamples(Ramp(0, 2)));
  v.ClickFile(Side::Start, "w.wav");
  v.Click(v.w().side(Side::Start).invert());
  v.ShowEditor(Side::Start)->slider(0)->SetValue(9);
  EXPECT_TRUE(v.output.handed.empty());
  EXPECT_FALSE(fs::exists(v.folder / "WCOD.syx"));
}

TEST(AutoSendOn, SendsWhatTheChangeProduced) {
  Velmora v;
  v.ChoosePort();
  EarlierDumps(v);
  v.AddFile("w.wav", WavOfSamples(Flat(128)));
  v.Click(v.w().autoSend());
  v.ClickFile(Side::Start, "w.wav");
  ASSERT_EQ(v.output.handed.size(), 3u);
  EXPECT_EQ(v.output.handed[0].bytes, v.folder.Read("WAVD1.syx"));
  EXPECT_EQ(v.output.handed[0].bytes[9], 0x08);
  v.Click(v.w().side(Side::Start).invert());
  ASSERT_EQ(v.output.handed.size(), 6u);
  EXPECT_EQ(v.output.handed[3].bytes[9], 0x07) << "127 after inverting 128";
}

// Generation never writes the file of a side without a wave, so the upload
// leaves that side out instead of asking for its file; the status bar says
// which slot keeps what the instrument holds.
struct OneSideCase {
  const char* name;
  Side loaded;
  const char* file;
  const char* absent;
  const char* note;
};

class OneSide : public ::testing::TestWithParam<OneSideCase> {};

TEST_P(OneSide, InAFreshFolderSendsThatSideTheTableAndTheSelect) {
  const OneSideCase& c = GetParam();
  Velmora v;
  v.ChoosePort();
  v.AddFile("w.wav", WavOfSamples(Flat(128)));
  v.Click(v.w().autoSend());
  v.ClickFile(c.loaded, "w.wav");
  EXPECT_FALSE(fs::exists(v.folder / c.absent));
  EXPECT_TRUE(v.dialogs.shown.empty()) << v.dialogs.Texts().join("\n").toStdString();
  const auto sent = v.output.HandedBytes();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], v.folder.Read(c.file));
  EXPECT_EQ(sent[1], v.folder.Read("WCOD.syx"));
  EXPECT_EQ(sent[2], v.parts().TableSelect());
  for (const auto& h : v.output.handed) EXPECT_TRUE(h.delivered);
  // What went, then which slot keeps what the instrument holds.
  const QString status = v.w().statusBar()->currentMessage();
  EXPECT_TRUE(status.startsWith("Sent 3 messages (")) << status.toStdString();
  EXPECT_TRUE(status.contains(" to Synth A in ")) << status.toStdString();
  EXPECT_TRUE(status.endsWith(QStringLiteral(" s. ") + c.note)) << status.toStdString();

  // Once both sides have a wave, both go out and the note goes.
  v.ClickFile(c.loaded == Side::Start ? Side::End : Side::Start, "w.wav");
  EXPECT_EQ(v.output.handed.size(), 3u + 4u);
  const QString both = v.w().statusBar()->currentMessage();
  EXPECT_TRUE(both.startsWith("Sent 4 messages (")) << both.toStdString();
  EXPECT_TRUE(both.endsWith(" s")) << both.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Sides, OneSide,
    ::testing::Values(OneSideCase{"Start", Side::Start, "WAVD1.syx", "WAVD2.syx",
                                  "No end wave to send: wave 247 keeps what the instrument holds."},
                      OneSideCase{"End", Side::End, "WAVD2.syx", "WAVD1.syx",
                                  "No start wave to send: wave 246 keeps what the instrument "
                                  "holds."}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A dump an earlier run left for a side without a wave is not sent: the
// side's slot keeps what the instrument holds, not what that run made.
TEST(AutoSendOn, AnEarlierDumpOfASideWithoutAWaveStaysHome) {
  Velmora v;
  v.ChoosePort();
  EarlierDumps(v);
  v.Click(v.w().autoSend());
  v.Click(v.ShowEditor(Side::End)->exclusive());
  const auto sent = v.output.HandedBytes();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], v.folder.Read("WAVD2.syx"));
  EXPECT_NE(sent[0], testsupport::StoredWaveDump(mw::Model::Microwave, 2)) << "generated anew";
  EXPECT_EQ(v.folder.Read("WAVD1.syx"), testsupport::StoredWaveDump(mw::Model::Microwave, 1));
  EXPECT_TRUE(v.w().statusBar()->currentMessage().contains("wave 246"));
}

TEST(AutoSendOn, AFailedGenerationIsReportedAndNotFollowedByAnUpload) {
  Velmora v;
  v.ChoosePort();
  v.AddFile("w.wav", WavOfSamples(Flat(128)));
  fs::create_directory(v.folder / "WCOD.syx");
  v.Click(v.w().autoSend());
  v.ClickFile(Side::Start, "w.wav");
  ASSERT_EQ(v.dialogs.shown.size(), 1u);
  EXPECT_TRUE(v.dialogs.shown[0].text.contains("WCOD.syx"));
  EXPECT_TRUE(v.output.handed.empty());
}

}  // namespace
}  // namespace velmora_test
