/*
 * Checks that a snapshot of the session's menu and bar numbers can be put back, and how a change
 * is named as a step. NumbersOf takes the snapshot from a Session, and RestoreNumbers writes it
 * back and returns the touched parts as SessionEffects. SessionStepName and SessionStepKind then
 * take such effects, the name also reading the current values from the session. Channel, note and
 * pause stay outside the snapshot, and changes to them give no step.
 */
#include "winparts/core/session_numbers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace winparts {
namespace {

TEST(SessionNumbers, PutBackTheMenusAndBarsAndNothingElse) {
  Session s;
  s.ChooseEquipment(EquipmentItem::MicrowaveII);
  s.ChooseEquipment(EquipmentItem::WaveTbd);  // keeps the Microwave II
  s.SetDevice(3);
  s.SetStartWave(1200);
  s.SetEndWave(1210);
  s.SetWaveTable(120);
  s.SetInstrument(6);
  const SessionNumbers kept = NumbersOf(s);

  // Choosing the Microwave resets the waves to 246 and 247 and the table to 32, so restoring has
  // to bring back the model before numbers such as 1200 fit its ranges.
  s.ChooseEquipment(EquipmentItem::Microwave);
  s.SetDevice(1);
  s.SetChannel(9);
  s.SetNote(30);
  s.SetSysexPause(std::chrono::milliseconds{150});

  const SessionEffects effects = RestoreNumbers(s, kept);
  EXPECT_EQ(NumbersOf(s), kept);
  EXPECT_EQ(s.equipment(), EquipmentItem::WaveTbd);
  EXPECT_EQ(s.model(), mw::Model::MicrowaveII);
  EXPECT_EQ(s.startWave(), 1200);
  EXPECT_EQ(s.endWave(), 1210);
  EXPECT_EQ(s.waveTable(), 120);
  EXPECT_EQ(s.instrument(), 6);
  EXPECT_EQ(s.device(), 3);
  EXPECT_EQ(s.channel(), 9);
  EXPECT_EQ(s.note(), 30);
  EXPECT_EQ(s.sysexPause(), std::chrono::milliseconds{150});
  // The instrument stayed at 6 throughout, yet its touch is expected. A touch marks what was set,
  // not only what differs.
  for (const SessionTouch t : {SessionTouch::Equipment, SessionTouch::Model, SessionTouch::Ranges,
                               SessionTouch::Device, SessionTouch::StartWave, SessionTouch::EndWave,
                               SessionTouch::WaveTable, SessionTouch::Instrument}) {
    EXPECT_TRUE(effects.has(t)) << static_cast<int>(t);
  }
  EXPECT_FALSE(effects.has(SessionTouch::Channel));
}

TEST(SessionNumbers, NumbersOutsideTheirModelChangeNothing) {
  Session s;
  s.SetDevice(2);
  SessionNumbers bad = NumbersOf(s);
  // Device 0 is valid by itself and differs from the current 2. A restore that wrote numbers
  // before checking them all would leave 0 behind and fail the device check below.
  bad.device = 0;
  bad.waveTable = 120;  // a Microwave II table, with the Microwave
  EXPECT_THROW(RestoreNumbers(s, bad), std::out_of_range);
  EXPECT_EQ(s.device(), 2);
  EXPECT_EQ(s.waveTable(), 32);
}

struct NameCase {
  SessionEffects effects;
  const char* name;  // nullptr: no step
};

TEST(SessionStepName, NamesTheChangeWithTheValueAsShown) {
  Session s;
  s.ChooseEquipment(EquipmentItem::MicrowaveII);
  s.SetDevice(2);
  s.SetStartWave(1100);
  s.SetInstrument(4);
  // The calls in this list run from top to bottom while it is built. Choosing the model again
  // resets the start wave, and the next call sets it back to 1100. Names are read only after that,
  // from the final session: table 100 shows as 101 and instrument 4 as 5, while waves show as
  // held.
  const NameCase cases[] = {
      {s.ChooseEquipment(EquipmentItem::MicrowaveII), "Microwave II"},
      {{SessionTouch::Device}, "Device 02"},
      {s.SetStartWave(1100), "StartWave 1100"},
      {s.SetEndWave(1101), "EndWave 1101"},
      {s.SetWaveTable(100), "WaveTable 101"},
      {{SessionTouch::Instrument}, "Instrument 5"},
      {{SessionTouch::Channel}, nullptr},
      {{SessionTouch::Note}, nullptr},
      {{SessionTouch::SysexPause}, nullptr},
  };
  for (const NameCase& c : cases) {
    const auto name = SessionStepName(c.effects, s);
    if (c.name == nullptr) {
      // The streamed *name is evaluated only when the check fails, which means that a name exists,
      // so the empty optional is not read.
      EXPECT_FALSE(name.has_value()) << *name;
      EXPECT_EQ(SessionStepKind(c.effects), -1);
    } else {
      EXPECT_EQ(name.value_or("(none)"), c.name);
      EXPECT_GE(SessionStepKind(c.effects), 0);
    }
  }
}

}  // namespace
}  // namespace winparts
