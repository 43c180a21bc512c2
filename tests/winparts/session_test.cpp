/*
 * Pins down the rules of Session, which holds the chosen equipment, its model and the numbers used
 * for generating and uploading. Each setter checks its value against the current limits, throws
 * std::out_of_range without changing anything if it does not fit, and otherwise returns the
 * touched parts as SessionEffects. Choosing a model moves waves and table to that model's first
 * slots, so the model has to be chosen before its numbers are set. Target and TableSelect then
 * pass the stored values on. The parameterized tests run on a new Session each time, so no case
 * depends on another.
 */
#include "winparts/core/session.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace winparts {
namespace {

using std::chrono::milliseconds;

// These defaults are what the refusal tests below compare against through a fresh Session, so a
// changed default needs an edit only here and in tests that name the number.
TEST(Session, StartsAtTheMicrowavesFirstUserSlots) {
  const Session s;
  EXPECT_EQ(s.model(), mw::Model::Microwave);
  EXPECT_EQ(s.equipment(), EquipmentItem::Microwave);
  EXPECT_EQ(s.device(), 0);
  EXPECT_EQ(s.startWave(), 246);
  EXPECT_EQ(s.endWave(), 247);
  EXPECT_EQ(s.waveTable(), 32);
  EXPECT_EQ(s.instrument(), 0);
  EXPECT_EQ(s.channel(), 0);
  EXPECT_EQ(s.note(), 51);
  EXPECT_EQ(s.sysexPause(), milliseconds{0});
  EXPECT_FALSE(s.backUpFirst());
  EXPECT_FALSE(s.BacksUpBeforeUpload());
}

// The setting stays as the user left it across models; only a model that
// answers requests backs up.
TEST(Session, BacksUpBeforeUploadOnlyWhereTheModelAnswersRequests) {
  Session s;
  // The setting is stored although the starting model cannot act on it. An upload is preceded by a
  // backup only when this setting and ModelTakesRequests both hold.
  EXPECT_EQ(s.SetBackUpFirst(true), SessionEffects{SessionTouch::BackUpFirst});
  EXPECT_TRUE(s.backUpFirst());
  EXPECT_FALSE(s.ModelTakesRequests());
  EXPECT_FALSE(s.BacksUpBeforeUpload());
  s.ChooseEquipment(EquipmentItem::MicrowaveII);
  EXPECT_TRUE(s.ModelTakesRequests());
  EXPECT_TRUE(s.BacksUpBeforeUpload());
  s.SetBackUpFirst(false);
  EXPECT_FALSE(s.BacksUpBeforeUpload());
  s.SetBackUpFirst(true);
  // Going back to the Microwave turns the effect off but not the setting, so a later switch to the
  // Microwave II would back up again without a new choice.
  s.ChooseEquipment(EquipmentItem::Microwave);
  EXPECT_TRUE(s.backUpFirst());
  EXPECT_FALSE(s.BacksUpBeforeUpload());
}

// One item to choose, with the model, first slots and ranges expected afterwards. The ranges
// include both ends.
struct SwitchCase {
  const char* name;
  EquipmentItem item;
  mw::Model model;
  int start, end, table;
  ValueRange waves, tables;
};

class ModelSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(ModelSwitch, EveryNumberGoesToTheModelsFirstSlotsAndTheRestStays) {
  const SwitchCase& c = GetParam();
  // Starting from both models also covers choosing the model that is already active, which must
  // reset the numbers just like a real switch.
  for (const EquipmentItem from : {EquipmentItem::Microwave, EquipmentItem::MicrowaveII}) {
    Session s;
    s.ChooseEquipment(from);
    s.SetDevice(3);
    s.SetInstrument(5);
    s.SetChannel(9);
    s.SetNote(60);
    s.SetSysexPause(milliseconds{40});
    // Moves the start wave to the last slot, 306 or 1249, so that a reset to the first slot can be
    // told from a number that was simply left alone.
    s.SetStartWave(s.waveRange().last);
    const SessionEffects effects = s.ChooseEquipment(c.item);
    EXPECT_EQ(s.model(), c.model);
    EXPECT_EQ(s.equipment(), c.item);
    EXPECT_EQ(s.startWave(), c.start);
    EXPECT_EQ(s.endWave(), c.end);
    EXPECT_EQ(s.waveTable(), c.table);
    EXPECT_EQ(s.waveRange().first, c.waves.first);
    EXPECT_EQ(s.waveRange().last, c.waves.last);
    EXPECT_EQ(s.tableRange().first, c.tables.first);
    EXPECT_EQ(s.tableRange().last, c.tables.last);
    EXPECT_EQ(s.device(), 3);
    EXPECT_EQ(s.instrument(), 5);
    EXPECT_EQ(s.channel(), 9);
    EXPECT_EQ(s.note(), 60);
    EXPECT_EQ(s.sysexPause(), milliseconds{40});
    // These touches are expected even when the same model is chosen again, so whatever depends on
    // them is refreshed on every choice of a model.
    for (SessionTouch t :
         {SessionTouch::Equipment, SessionTouch::Model, SessionTouch::Ranges,
          SessionTouch::StartWave, SessionTouch::EndWave, SessionTouch::WaveTable}) {
      EXPECT_TRUE(effects.has(t)) << static_cast<int>(t);
    }
    // Device is the one number that is both kept and checked for a missing touch here: its value
    // of 3 survives, and the effects must not claim that it was set.
    EXPECT_FALSE(effects.has(SessionTouch::Device));
  }
}

INSTANTIATE_TEST_SUITE_P(Items, ModelSwitch,
                         ::testing::Values(SwitchCase{"Microwave",
                                                      EquipmentItem::Microwave,
                                                      mw::Model::Microwave,
                                                      246,
                                                      247,
                                                      32,
                                                      {246, 306},
                                                      {32, 43}},
                                           SwitchCase{"MicrowaveII",
                                                      EquipmentItem::MicrowaveII,
                                                      mw::Model::MicrowaveII,
                                                      1000,
                                                      1001,
                                                      96,
                                                      {1000, 1249},
                                                      {96, 127}}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Table 100 is valid only on the Microwave II, whose range is 96 to 127. The switch does not clamp
// it to the Microwave's upper end of 43 but goes to the first slot, 32.
TEST(Session, TableHundredBecomesThirtyTwoOnTheMicrowave) {
  Session s;
  s.ChooseEquipment(EquipmentItem::MicrowaveII);
  s.SetWaveTable(100);
  s.ChooseEquipment(EquipmentItem::Microwave);
  EXPECT_EQ(s.waveTable(), 32);
}

TEST(Session, WaveTbdNamesTheItemAndKeepsEveryNumber) {
  Session s;
  s.ChooseEquipment(EquipmentItem::MicrowaveII);
  s.SetStartWave(1005);
  s.SetWaveTable(100);
  // The effects are compared as a whole, so an extra Model or Ranges touch would fail. WaveTbd
  // changes the item shown while the model below it stays.
  EXPECT_EQ(s.ChooseEquipment(EquipmentItem::WaveTbd), SessionEffects{SessionTouch::Equipment});
  EXPECT_EQ(s.equipment(), EquipmentItem::WaveTbd);
  EXPECT_EQ(s.model(), mw::Model::MicrowaveII);
  EXPECT_EQ(s.startWave(), 1005);
  EXPECT_EQ(s.waveTable(), 100);
}

// One setter call that must be refused, kept as a function so that setters with different argument
// types fit in one table.
struct BadValueCase {
  const char* name;
  std::function<SessionEffects(Session&)> set;
  const char* named;  // the value the message names
};

class BadValue : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(BadValue, IsRefusedNamingItAndChangesNothing) {
  Session s;
  try {
    GetParam().set(s);
    // Reached only if the setter did not throw. FAIL leaves the test at once, so the comparisons
    // below run only after a refusal; an exception of another type is not caught here and fails
    // the test as well.
    FAIL() << "accepted";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().named), std::string::npos) << e.what();
  }
  // An untouched Session serves as the reference. TableSelect is compared as a whole message,
  // which also covers the device and the instrument.
  const Session fresh;
  EXPECT_EQ(s.Target().startWave, fresh.startWave());
  EXPECT_EQ(s.Target().endWave, fresh.endWave());
  EXPECT_EQ(s.Target().waveTable, fresh.waveTable());
  EXPECT_EQ(s.TableSelect(), fresh.TableSelect());
  EXPECT_EQ(s.channel(), fresh.channel());
  EXPECT_EQ(s.note(), fresh.note());
  EXPECT_EQ(s.sysexPause(), fresh.sysexPause());
  EXPECT_EQ(s.zoom(), fresh.zoom());
}

// Many values lie one step outside a limit: device 4 follows the last valid 3, wave 245 precedes
// 246 and wave 307 follows 306. Others are valid elsewhere, such as wave 1000 and table 100 on the
// Microwave II. Zoom 0 looks for a longer piece of the message, since a bare 0 would also match
// inside a number such as 100.
INSTANTIATE_TEST_SUITE_P(
    Values, BadValue,
    ::testing::Values(
        BadValueCase{"DeviceFour", [](Session& s) { return s.SetDevice(4); }, "4"},
        BadValueCase{"DeviceNegative", [](Session& s) { return s.SetDevice(-1); }, "-1"},
        // A Microwave II slot while the Microwave is chosen.
        BadValueCase{"StartWaveOfTheOtherModel", [](Session& s) { return s.SetStartWave(1000); },
                     "1000"},
        BadValueCase{"StartWaveBelow", [](Session& s) { return s.SetStartWave(245); }, "245"},
        BadValueCase{"EndWavePastTheUserWaves", [](Session& s) { return s.SetEndWave(307); },
                     "307"},
        BadValueCase{"TableHundredOnTheMicrowave", [](Session& s) { return s.SetWaveTable(100); },
                     "100"},
        BadValueCase{"InstrumentEight", [](Session& s) { return s.SetInstrument(8); }, "8"},
        BadValueCase{"ChannelSixteen", [](Session& s) { return s.SetChannel(16); }, "16"},
        BadValueCase{"NoteAbove", [](Session& s) { return s.SetNote(128); }, "128"},
        BadValueCase{"PauseNegative", [](Session& s) { return s.SetSysexPause(milliseconds{-5}); },
                     "-5"},
        BadValueCase{"PauseTooLong", [](Session& s) { return s.SetSysexPause(milliseconds{1001}); },
                     "1001"},
        BadValueCase{"ZoomBetweenSteps", [](Session& s) { return s.SetZoom(175); }, "175"},
        BadValueCase{"ZoomZero", [](Session& s) { return s.SetZoom(0); }, "Zoom 0 %"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Session, KeepsTheZoomChosenWhateverTheModel) {
  Session s;
  EXPECT_EQ(s.zoom().percent(), 100);
  // Zoom reports only its own touch, and the model switch that follows resets waves and table but
  // must leave the 150 alone.
  EXPECT_EQ(s.SetZoom(150), SessionEffects{SessionTouch::Zoom});
  s.ChooseEquipment(EquipmentItem::MicrowaveII);
  EXPECT_EQ(s.zoom().percent(), 150);
}

TEST(Session, TargetAndTableSelectCarryTheValuesSet) {
  Session s;
  // The model comes first: start wave 1100 and table 127 would be refused while the Microwave is
  // active.
  s.ChooseEquipment(EquipmentItem::MicrowaveII);
  EXPECT_EQ(s.SetDevice(2), SessionEffects{SessionTouch::Device});
  EXPECT_EQ(s.SetStartWave(1100), SessionEffects{SessionTouch::StartWave});
  EXPECT_EQ(s.SetEndWave(1249), SessionEffects{SessionTouch::EndWave});
  EXPECT_EQ(s.SetWaveTable(127), SessionEffects{SessionTouch::WaveTable});
  EXPECT_EQ(s.SetInstrument(7), SessionEffects{SessionTouch::Instrument});
  // Target returns the numbers as set, without an offset. In the message checked below, device 2
  // appears as 02, instrument 7 as 07 and table 127 as 7F.
  const GenerationTarget t = s.Target();
  EXPECT_EQ(t.model, mw::Model::MicrowaveII);
  EXPECT_EQ(t.device, 2);
  EXPECT_EQ(t.startWave, 1100);
  EXPECT_EQ(t.endWave, 1249);
  EXPECT_EQ(t.waveTable, 127);
  // F0 3E 0E device 20 instrument 00 19 table F7.
  EXPECT_EQ(s.TableSelect(),
            (mw::Message{0xF0, 0x3E, 0x0E, 0x02, 0x20, 0x07, 0x00, 0x19, 0x7F, 0xF7}));
}

}  // namespace
}  // namespace winparts
