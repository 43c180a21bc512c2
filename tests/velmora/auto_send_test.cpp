// "Auto Send": one generation and one upload per change of a wave, and none
// for anything else.
#include <gtest/gtest.h>

#include "support/stored_dumps.h"
#include "velmora_fixture.h"

namespace velmora_test {
namespace {

namespace fs = std::filesystem;

struct AutoSendCase {
  const char* name;
  std::function<void(Velmora&)> change;
  std::size_t uploads;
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
  EXPECT_EQ(v.output.handed.size(), 4 * GetParam().uploads);
  EXPECT_EQ(fs::exists(v.folder / "WCOD.syx"), GetParam().uploads > 0);
  EXPECT_TRUE(v.dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AutoSend,
    ::testing::Values(
        AutoSendCase{"FileClick", [](Velmora& v) { v.ClickFile(Side::Start, "w.wav"); }, 1},
        AutoSendCase{"Invert", [](Velmora& v) { v.Click(v.w().side(Side::End).invert()); }, 1},
        AutoSendCase{"Slider",
                     [](Velmora& v) { v.ShowEditor(Side::Start)->slider(5)->SetValue(10); }, 1},
        AutoSendCase{"OverFlow", [](Velmora& v) { v.Click(v.ShowEditor(Side::End)->overflow()); },
                     1},
        AutoSendCase{"Exclusive", [](Velmora& v) { v.Click(v.ShowEditor(Side::End)->exclusive()); },
                     1},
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
  ASSERT_EQ(v.output.handed.size(), 4u);
  EXPECT_EQ(v.output.handed[0].bytes, v.folder.Read("WAVD1.syx"));
  EXPECT_EQ(v.output.handed[0].bytes[9], 0x08);
  v.Click(v.w().side(Side::Start).invert());
  ASSERT_EQ(v.output.handed.size(), 8u);
  EXPECT_EQ(v.output.handed[4].bytes[9], 0x07) << "127 after inverting 128";
}

TEST(AutoSendOn, OneSideInAFreshFolderStopsTheUploadAtTheOtherSidesFile) {
  Velmora v;
  v.ChoosePort();
  v.AddFile("w.wav", WavOfSamples(Flat(128)));
  v.Click(v.w().autoSend());
  v.ClickFile(Side::Start, "w.wav");
  EXPECT_TRUE(fs::exists(v.folder / "WAVD1.syx"));
  ASSERT_EQ(v.dialogs.shown.size(), 1u);
  EXPECT_TRUE(
      v.dialogs.shown[0].text.contains(QString::fromStdString((v.folder / "wavd2.syx").string())));
  EXPECT_TRUE(v.output.handed.empty());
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
