// The designer's edit state, copied and put back, as undo uses it.
#include <gtest/gtest.h>

#include "designer/core/designer.h"

namespace ostrane {
namespace {

const EditorGeometry kEditor{7425, 2040, 0};

// A left click at wave w, level v (exact for this geometry).
Effects Click(Designer& d, int w, int v) {
  return d.MouseDown(kLeftButton, (w - 1) * 123.0, 2040 - v * 8.0, kEditor);
}

std::vector<std::uint8_t> Bytes(Designer& d) {
  std::vector<std::uint8_t> all;
  for (const auto& file : d.Generate().files) {
    all.insert(all.end(), file.bytes.begin(), file.bytes.end());
  }
  return all;
}

TEST(EditState, PutBackGivesTheSameStateAndTheSameShiftFromTheBaseline) {
  Designer d;
  d.SelectHarmonic(3);
  Click(d, 5, 100);
  Click(d, 9, 250);
  d.ChangeAmplitude(40);  // levels 140 and 255 (clipped) over the baseline
  const EditState before = d.editState();
  const std::vector<std::uint8_t> bytes = Bytes(d);

  d.Wipe();
  d.ChangeAmplitude(-20);
  d.SelectHarmonic(7);
  d.Flat();
  ASSERT_NE(d.editState(), before);

  d.RestoreEditState(before);
  EXPECT_EQ(d.editState(), before);
  EXPECT_EQ(d.selectedHarmonic(), 3);
  EXPECT_EQ(d.amplitude(), 40);
  EXPECT_EQ(d.harmonicLevels().at(3, 9), 255);
  EXPECT_EQ(Bytes(d), bytes);
  // The baseline came back too: the clipped level returns when the slider
  // goes back to 0.
  d.ChangeAmplitude(0);
  EXPECT_EQ(d.harmonicLevels().at(3, 5), 100);
  EXPECT_EQ(d.harmonicLevels().at(3, 9), 250);
  EXPECT_EQ(d.harmonicLevels().at(7, 1), 0);
}

TEST(EditState, LeavesTheClipboardTheAuditionAndTheSavedMarkAlone) {
  Designer d;
  const EditState start = d.editState();
  d.SelectHarmonic(2);
  Click(d, 1, 200);
  d.Copy();
  d.MarkSaved();
  d.session().ChooseEquipment(winparts::EquipmentItem::MicrowaveII);
  d.session().SetDevice(2);
  d.session().SetChannel(5);
  d.session().SetNote(70);

  const Designer::Opened opened = d.RestoreEditState(start);
  EXPECT_EQ(d.session().model(), mw::Model::Microwave);
  EXPECT_EQ(d.session().device(), 0);
  EXPECT_EQ(d.session().startWave(), mw::kMicrowaveTraits.user_waves.first);
  EXPECT_TRUE(opened.session.has(winparts::SessionTouch::Ranges));
  EXPECT_EQ(d.session().channel(), 5);
  EXPECT_EQ(d.session().note(), 70);
  EXPECT_EQ(d.levelClipboard()[0], 200);
  EXPECT_EQ(d.harmonicLevels().at(2, 1), 0);
  // The saved design had the level: the restored one differs from it.
  EXPECT_TRUE(d.unsaved());
  EXPECT_FALSE(opened.effects.has(Touch::Clipboard));
  EXPECT_TRUE(opened.effects.has(Touch::Amplitude));
}

TEST(EditState, NumbersThatDoNotFitTheirModelChangeNothing) {
  Designer d;
  EditState bad = d.editState();
  bad.numbers.startWave = mw::kMicrowaveIITraits.user_waves.last;  // not a Microwave slot
  bad.levels.row(1).fill(9);
  d.SelectHarmonic(4);
  const EditState now = d.editState();
  EXPECT_THROW(d.RestoreEditState(bad), std::out_of_range);
  EXPECT_EQ(d.editState(), now);
}

struct NameCase {
  EditStep step;
  int harmonic;
  const char* file;
  const char* name;
};

TEST(EditStepName, NamesTheStepAndTheHarmonic) {
  const NameCase cases[] = {
      {EditStep::Invert, 3, "", "Invert F3"},
      {EditStep::Draw, 62, "", "Draw F62"},
      {EditStep::Amplitude, 1, "", "Amplitude F1"},
      {EditStep::Flat, -1, "", "Flat"},
      {EditStep::WipeAll, 5, "", "Wipe All"},
      {EditStep::Import, 5, "table.syx", "Import table.syx"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(EditStepName(c.step, c.harmonic, c.file), c.name);
  }
}

}  // namespace
}  // namespace ostrane
