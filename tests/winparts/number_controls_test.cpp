// Number bars, their labels and the Equipment and Device menus, in a layout
// with an end wave and in one without.
#include <gtest/gtest.h>

#include "parts_fixture.h"

namespace winparts_test {
namespace {

using winparts::CaptionLabel;
using winparts::EquipmentItem;
using winparts::NumberScrollBar;

struct Layout {
  const char* name;
  winparts::SharedPartsConfig (*config)();
  bool endWave;
  const char* designedTable;
};

class NumberControlsIn : public ::testing::TestWithParam<Layout> {
 protected:
  PartsWindow w{GetParam().config()};
  winparts::NumberControls& numbers() { return w.parts->numbers(); }

  // Records every caption change of every label from now on, in order.
  void WatchLabels() {
    for (auto* label : w.window->findChildren<CaptionLabel*>()) {
      QObject::connect(label, &CaptionLabel::captionChanged, w.window.get(),
                       [this](const QString& caption) { changes_.push_back(caption); });
    }
  }
  const std::vector<QString>& Changes() const { return changes_; }

  std::vector<QString> changes_;
};

TEST_P(NumberControlsIn, StartUpShowsTheDesignedCaptions) {
  EXPECT_EQ(w.Caption("lblStartWave"), "StartWave 246");
  EXPECT_EQ(w.Caption("lblUserStartWave"), "User Wave    1");
  EXPECT_EQ(w.Caption("lblWaveTable"), GetParam().designedTable);
  EXPECT_EQ(w.Caption("lblUserWaveTable"), "User Table   1   ");
  EXPECT_EQ(w.Caption("lblInstrument"), "Instrument: 1");
  EXPECT_EQ(numbers().startWave()->Value(), 246);
  EXPECT_EQ(numbers().waveTable()->Value(), 32);
  EXPECT_EQ(numbers().instrument()->Value(), 0);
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

TEST_P(NumberControlsIn, ChoosingMicrowaveAtTheDesignedValuesRewritesNoLabel) {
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

TEST_P(NumberControlsIn, MicrowaveIIMovesEveryNumberAndLabel) {
  w.parts->menus().ChooseEquipment(EquipmentItem::MicrowaveII);
  const auto& state = w.parts->state();
  EXPECT_EQ(state.model, mw::Model::MicrowaveII);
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
  numbers().startWave()->SetValue(1249);
  EXPECT_EQ(w.Caption("lblUserStartWave"), "User Wave  250");
}

TEST_P(NumberControlsIn, BackToMicrowaveFromTable100EndsAtTheMicrowaveStart) {
  w.parts->menus().ChooseEquipment(EquipmentItem::MicrowaveII);
  numbers().waveTable()->SetValue(100);
  numbers().startWave()->SetValue(1100);
  w.parts->menus().ChooseEquipment(EquipmentItem::Microwave);
  EXPECT_EQ(w.parts->state().model, mw::Model::Microwave);
  EXPECT_EQ(numbers().waveTable()->Value(), 32);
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
  numbers().startWave()->SetValue(1005);
  WatchLabels();
  w.parts->menus().ChooseEquipment(EquipmentItem::WaveTbd);
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(w.parts->menus().equipment()->title(), "Wave (tbd)");
  EXPECT_EQ(w.parts->state().model, mw::Model::MicrowaveII);
  EXPECT_EQ(numbers().startWave()->Value(), 1005);
}

TEST_P(NumberControlsIn, MenuActionsAreWiredByName) {
  w.Find<QAction>("mnuEquipMWII")->trigger();
  EXPECT_EQ(w.parts->state().model, mw::Model::MicrowaveII);
  w.Find<QAction>("mnuDevice02")->trigger();
  EXPECT_EQ(w.parts->menus().device()->title(), "02");
  EXPECT_EQ(w.parts->state().deviceNumber, 2);
  w.Find<QAction>("mnuDevice00")->trigger();
  EXPECT_EQ(w.parts->state().deviceNumber, 0);
  EXPECT_EQ(w.parts->menus().device()->title(), "00");
  w.Find<QAction>("mnuEquipWave")->trigger();
  w.Find<QAction>("mnuEquipMW")->trigger();
  EXPECT_EQ(w.parts->state().model, mw::Model::Microwave);
}

TEST_P(NumberControlsIn, MenuBarOrderIsMidiOutEquipmentDevice) {
  QStringList titles;
  for (QAction* a : w.window->menuBar()->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"MidiOut", "Equipment", "Device"}));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, NumberControlsIn,
    ::testing::Values(Layout{"WithEndWave", LoaderLikeConfig, true, "WaveTable 33"},
                      Layout{"WithoutEndWave", DesignerLikeConfig, false, "WaveTable 32"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace winparts_test
