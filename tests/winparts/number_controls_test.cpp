// Number bars, their labels and the Equipment and Device menus, in a layout
// with an end wave and in one without.
#include <gtest/gtest.h>

#include "parts_fixture.h"

namespace winparts_test {
namespace {

using winparts::CaptionLabel;
using winparts::EquipmentItem;
using winparts::NumberScrollBar;

// Each value runs the whole suite once. The config is kept as a function, so each test builds its
// own copy, and designedTable is the caption shown before a wave table change, which differs
// between the layouts although both bars start at 32.
struct Layout {
  const char* name;
  winparts::SharedPartsConfig (*config)();
  bool endWave;
  const char* designedTable;
};

// The tests check one chain from both ends: a bar or menu changes the session and the labels, and
// a session changed by code is shown on the bars, labels and menus.
class NumberControlsIn : public ::testing::TestWithParam<Layout> {
 protected:
  // Built from the parameter for each test, so bar positions and menu choices do not carry over
  // from one test to the next.
  PartsWindow w{GetParam().config()};
  winparts::NumberControls& numbers() { return w.parts->numbers(); }

  // Records every caption change of every label from now on, in order.
  void WatchLabels() {
    // Only labels that exist at the time of the call are connected. A second call in the same test
    // would connect them again and record each change twice.
    for (auto* label : w.window->findChildren<CaptionLabel*>()) {
      // The window is the context object, so the connections end when it is destroyed.
      QObject::connect(label, &CaptionLabel::captionChanged, w.window.get(),
                       [this](const QString& caption) { changes_.push_back(caption); });
    }
  }
  const std::vector<QString>& Changes() const { return changes_; }

  std::vector<QString> changes_;
};

TEST_P(NumberControlsIn, StartUpShowsTheDesignedCaptions) {
  // The spacing matters in these captions. The designed user captions are padded differently from
  // those written after a change, which have two spaces before the number, so a comparison tells
  // whether a label has been rewritten.
  EXPECT_EQ(w.Caption("lblStartWave"), "StartWave 246");
  EXPECT_EQ(w.Caption("lblUserStartWave"), "User Wave    1");
  EXPECT_EQ(w.Caption("lblWaveTable"), GetParam().designedTable);
  EXPECT_EQ(w.Caption("lblUserWaveTable"), "User Table   1   ");
  EXPECT_EQ(w.Caption("lblInstrument"), "Instrument: 1");
  EXPECT_EQ(numbers().startWave()->Value(), 246);
  EXPECT_EQ(numbers().waveTable()->Value(), 32);
  EXPECT_EQ(numbers().instrument()->Value(), 0);
  // The layout without an end wave has neither the bar nor a child of that name, so the getter
  // returns null and the end wave checks must stay behind the parameter.
  EXPECT_EQ(numbers().endWave() != nullptr, GetParam().endWave);
  EXPECT_EQ(w.Find<NumberScrollBar>("HScrollEndWave") != nullptr, GetParam().endWave);
  if (GetParam().endWave) {
    EXPECT_EQ(w.Caption("lblEndWave"), "EndWave 247");
    EXPECT_EQ(w.Caption("lblUserEndWave"), "User Wave   2");
    EXPECT_EQ(numbers().endWave()->Value(), 247);
  }
  EXPECT_EQ(w.parts->menus().equipment()->title(), "Equipment");
  EXPECT_EQ(w.parts->menus().device()->title(), "Device");
}

// The user number counts from 1 at the start of the model's user range. Wave 306 gives 306 - 246 +
// 1 = 61, and table value 43 gives 43 - 32 + 1 = 12. The table and instrument labels show the bar
// value plus one, so 43 reads 44 and 7 reads 8, while the wave label shows the value itself.
TEST_P(NumberControlsIn, BarChangeRewritesItsLabelThenTheUserLabel) {
  numbers().startWave()->SetValue(306);
  EXPECT_EQ(w.Caption("lblStartWave"), "StartWave 306");
  EXPECT_EQ(w.Caption("lblUserStartWave"), "User Wave  61");
  numbers().waveTable()->SetValue(43);
  EXPECT_EQ(w.Caption("lblWaveTable"), "WaveTable 44");
  EXPECT_EQ(w.Caption("lblUserWaveTable"), "User Table  12");
  numbers().instrument()->SetValue(7);
  EXPECT_EQ(w.Caption("lblInstrument"), "Instrument: 8");
}

// The bars already stand at the Microwave start values, so the choice changes the menu title but
// leaves the captions in their designed form, four spaces included.
TEST_P(NumberControlsIn, ChoosingMicrowaveAtTheDesignedValuesRewritesNoLabel) {
  // Must come before the choice, otherwise the empty list below would prove nothing.
  WatchLabels();
  w.parts->menus().ChooseEquipment(EquipmentItem::Microwave);
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(w.parts->menus().equipment()->title(), "Microwave");
  EXPECT_EQ(w.Caption("lblUserStartWave"), "User Wave    1");
  EXPECT_EQ(w.Caption("lblWaveTable"), GetParam().designedTable);
  // The watch itself sees the next real change. The user label changes
  // inside the number label's change, so it is recorded first.
  numbers().startWave()->SetValue(250);
  EXPECT_EQ(Changes(), (std::vector<QString>{"User Wave  5", "StartWave 250"}));
}

// Tables 96 to 127 are 32 values and waves 1000 to 1249 are 250 values. Both bars move to their
// new minimum, and the end wave goes one above the start wave.
TEST_P(NumberControlsIn, MicrowaveIIMovesEveryNumberAndLabel) {
  w.parts->menus().ChooseEquipment(EquipmentItem::MicrowaveII);
  const auto& session = w.parts->session();
  EXPECT_EQ(session.model(), mw::Model::MicrowaveII);
  EXPECT_EQ(numbers().waveTable()->Minimum(), 96);
  EXPECT_EQ(numbers().waveTable()->Maximum(), 127);
  EXPECT_EQ(numbers().startWave()->Minimum(), 1000);
  EXPECT_EQ(numbers().startWave()->Maximum(), 1249);
  EXPECT_EQ(w.Caption("lblStartWave"), "StartWave 1000");
  EXPECT_EQ(w.Caption("lblUserStartWave"), "User Wave  1");
  EXPECT_EQ(w.Caption("lblWaveTable"), "WaveTable 97");
  EXPECT_EQ(w.Caption("lblUserWaveTable"), "User Table  1");
  if (GetParam().endWave) {
    EXPECT_EQ(numbers().endWave()->Value(), 1001);
    EXPECT_EQ(w.Caption("lblEndWave"), "EndWave 1001");
    EXPECT_EQ(w.Caption("lblUserEndWave"), "User Wave  2");
  }
  // The top of the range gives the largest user number: 1249 - 1000 + 1 = 250.
  numbers().startWave()->SetValue(1249);
  EXPECT_EQ(w.Caption("lblUserStartWave"), "User Wave  250");
}

TEST_P(NumberControlsIn, BackToMicrowaveFromTable100EndsAtTheMicrowaveStart) {
  w.parts->menus().ChooseEquipment(EquipmentItem::MicrowaveII);
  // Table 100 and wave 1100 lie away from the Microwave II minimums and above the Microwave start
  // values, so the way back has to move both bars.
  numbers().waveTable()->SetValue(100);
  numbers().startWave()->SetValue(1100);
  w.parts->menus().ChooseEquipment(EquipmentItem::Microwave);
  EXPECT_EQ(w.parts->session().model(), mw::Model::Microwave);
  EXPECT_EQ(numbers().waveTable()->Value(), 32);
  // Both layouts expect 33 here, whatever their designed caption was, because the label is now
  // written from the bar value 32.
  EXPECT_EQ(w.Caption("lblWaveTable"), "WaveTable 33");
  EXPECT_EQ(w.Caption("lblUserWaveTable"), "User Table  1");
  EXPECT_EQ(numbers().startWave()->Value(), 246);
  EXPECT_EQ(w.Caption("lblUserStartWave"), "User Wave  1");
  if (GetParam().endWave) {
    EXPECT_EQ(numbers().endWave()->Value(), 247);
    EXPECT_EQ(w.Caption("lblUserEndWave"), "User Wave  2");
  }
}

TEST_P(NumberControlsIn, WaveTbdOnlyRenamesTheTitle) {
  w.parts->menus().ChooseEquipment(EquipmentItem::MicrowaveII);
  // 1005 is off the minimum on purpose: had the choice reset the bar to 1000, the value and the
  // labels would show it.
  numbers().startWave()->SetValue(1005);
  // Watching starts after the set-up moves, so their caption changes are not counted.
  WatchLabels();
  w.parts->menus().ChooseEquipment(EquipmentItem::WaveTbd);
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(w.parts->menus().equipment()->title(), "Wave (tbd)");
  EXPECT_EQ(w.parts->session().model(), mw::Model::MicrowaveII);
  EXPECT_EQ(numbers().startWave()->Value(), 1005);
}

TEST_P(NumberControlsIn, MenuActionsAreWiredByName) {
  // The actions are looked up by object name, so renaming one makes the lookup return null and
  // breaks the test at this call.
  w.Find<QAction>("mnuEquipMWII")->trigger();
  EXPECT_EQ(w.parts->session().model(), mw::Model::MicrowaveII);
  w.Find<QAction>("mnuDevice02")->trigger();
  // The title keeps both digits, "02", while the session holds the plain number 2.
  EXPECT_EQ(w.parts->menus().device()->title(), "02");
  EXPECT_EQ(w.parts->session().device(), 2);
  w.Find<QAction>("mnuDevice00")->trigger();
  EXPECT_EQ(w.parts->session().device(), 0);
  EXPECT_EQ(w.parts->menus().device()->title(), "00");
  // The Wave entry keeps the Microwave II model, as WaveTbdOnlyRenamesTheTitle shows, so it is the
  // last trigger that has to bring Microwave back.
  w.Find<QAction>("mnuEquipWave")->trigger();
  w.Find<QAction>("mnuEquipMW")->trigger();
  EXPECT_EQ(w.parts->session().model(), mw::Model::Microwave);
}

TEST_P(NumberControlsIn, TheUsersMovesLandInTheSession) {
  std::vector<winparts::SessionEffects> edits;
  QObject::connect(w.parts, &winparts::SharedWindowParts::edited, w.window.get(),
                   [&](const winparts::SessionEffects& e) { edits.push_back(e); });
  // The order of these four moves fixes the positions checked below: the start wave is the first
  // edit and the device the fourth.
  numbers().startWave()->SetValue(250);
  // This 40 comes back as the decimal byte in the table select message at the end.
  numbers().waveTable()->SetValue(40);
  numbers().instrument()->SetValue(6);
  w.Find<QAction>("mnuDevice03")->trigger();
  EXPECT_EQ(w.session.startWave(), 250);
  EXPECT_EQ(w.session.waveTable(), 40);
  EXPECT_EQ(w.session.instrument(), 6);
  EXPECT_EQ(w.session.device(), 3);
  if (GetParam().endWave) {
    // Moved after the other four, so the extra edit in this layout does not shift their positions.
    numbers().endWave()->SetValue(300);
    EXPECT_EQ(w.session.endWave(), 300);
  }
  // An assertion that stops the test, since edits[3] must not be read from a shorter list.
  ASSERT_GE(edits.size(), 4u);
  EXPECT_TRUE(edits[0].has(winparts::SessionTouch::StartWave));
  EXPECT_TRUE(edits[3].has(winparts::SessionTouch::Device));
  // The table select of an upload comes from the session.
  EXPECT_EQ(w.parts->TableSelect(),
            (mw::Message{0xF0, 0x3E, 0x00, 0x03, 0x60, 0x06, 0x01, 0x07, 40, 0x7F, 0xF7}));
}

TEST_P(NumberControlsIn, ASessionChangedByTheProgramIsShownEverywhere) {
  // The equipment is chosen first because the choice puts the numbers back to the model's start,
  // which would undo values set before it. Each setter returns what it touched, and the results
  // are joined so that one Show call can draw them all.
  winparts::SessionEffects effects = w.session.ChooseEquipment(EquipmentItem::MicrowaveII);
  effects |= w.session.SetStartWave(1100);
  effects |= w.session.SetEndWave(1200);
  effects |= w.session.SetWaveTable(120);
  effects |= w.session.SetDevice(2);
  effects |= w.session.SetInstrument(4);
  effects |= w.session.SetChannel(3);
  effects |= w.session.SetNote(64);
  effects |= w.session.SetSysexPause(std::chrono::milliseconds{30});
  // Until this call only the session has changed, so the checks below depend on the joined effects
  // naming each part.
  w.parts->Show(effects);
  EXPECT_EQ(w.parts->menus().equipment()->title(), "Microwave II");
  EXPECT_EQ(w.parts->menus().device()->title(), "02");
  EXPECT_EQ(numbers().startWave()->Minimum(), 1000);
  EXPECT_EQ(numbers().startWave()->Value(), 1100);
  EXPECT_EQ(w.Caption("lblStartWave"), "StartWave 1100");
  EXPECT_EQ(w.Caption("lblUserStartWave"), "User Wave  101");
  EXPECT_EQ(numbers().waveTable()->Value(), 120);
  EXPECT_EQ(w.Caption("lblWaveTable"), "WaveTable 121");
  EXPECT_EQ(w.Caption("lblUserWaveTable"), "User Table  25");
  if (GetParam().endWave) {
    // Only this layout has a bar to check, but the session holds 1200 in both, as tested further
    // down.
    EXPECT_EQ(numbers().endWave()->Value(), 1200);
  }
  EXPECT_EQ(numbers().instrument()->Value(), 4);
  EXPECT_EQ(w.parts->audition().channel()->Value(), 3);
  EXPECT_EQ(w.parts->audition().note()->Value(), 64);
  // The note caption counts from 1, so bar value 64 reads 65.
  EXPECT_EQ(w.Caption("Label2"), "Note: 65");
  EXPECT_EQ(w.session.sysexPause(), std::chrono::milliseconds{30});
  // Uploads wait out the pause themselves, so that the window stays drawn.
  EXPECT_EQ(w.output.sysexPause, std::chrono::milliseconds{0});
  // Showing is not the user's move: the session keeps its values and no
  // note sounds.
  EXPECT_EQ(w.session.startWave(), 1100);
  EXPECT_EQ(w.session.endWave(), 1200);
  EXPECT_TRUE(w.output.handed.empty());
}

// The text of a Qt action keeps its mnemonic mark, hence "&View". The whole list is compared, so
// an added or moved menu fails the test.
TEST_P(NumberControlsIn, MenuBarOrderIsMidiOutEquipmentDevice) {
  QStringList titles;
  for (QAction* a : w.window->menuBar()->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"&View", "MidiOut", "Equipment", "Device"}));
}

// The name becomes the suffix of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, NumberControlsIn,
    ::testing::Values(Layout{"WithEndWave", LoaderLikeConfig, true, "WaveTable 33"},
                      Layout{"WithoutEndWave", DesignerLikeConfig, false, "WaveTable 32"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace winparts_test
