// Velmora's state copied and put back, as undo uses it.
#include <gtest/gtest.h>

#include "wavloader/core/edit_state.h"

namespace wavloader {
namespace {

// A rising wave, so that turning it over or replacing it with zeros gives a different state.
WaveArray Ramp() {
  WaveArray w{};
  for (int k = 0; k < kWaveLength; ++k) w[k] = static_cast<std::int16_t>(3 * k);
  return w;
}

TEST(VelmoraState, PutBackExactlyWithEditorAndNumbers) {
  Velmora v;
  v.LoadWave(Side::Start, "/w/ramp.wav", Ramp());
  v.SetAdditive(Side::Start, true);
  // Harmonics count from 1 here, so harmonic 3 is found at amplitudes[2] below.
  v.SetAmplitude(Side::Start, 3, 90);
  v.SetOverflow(Side::Start, true);
  v.session().SetWaveTable(40);
  // State and generated bytes are taken at the same moment: the first shows that the fields come
  // back, the second that the output does.
  const VelmoraState before = v.editState();
  const auto bytes = v.Generate();

  v.Invert(Side::Start);
  v.CloseEditor(Side::Start);
  v.LoadWave(Side::End, "/w/other.wav", WaveArray{});
  v.session().ChooseEquipment(winparts::EquipmentItem::MicrowaveII);
  // The channel is not part of the copied state. It stays 7 after the restore, and the states
  // still compare equal.
  v.session().SetChannel(7);

  const RestoredEffects effects = v.RestoreEditState(before);
  EXPECT_EQ(v.editState(), before);
  ASSERT_TRUE(v.side(Side::Start).editor.has_value());
  EXPECT_EQ(v.side(Side::Start).editor->amplitudes[2], 90);
  EXPECT_TRUE(v.side(Side::Start).editor->overflow);
  EXPECT_FALSE(v.side(Side::End).Loaded());
  EXPECT_EQ(v.session().waveTable(), 40);
  EXPECT_EQ(v.session().channel(), 7);
  // The sizes are compared first, because the loop below indexes the new result by the old one's
  // length.
  EXPECT_EQ(v.Generate().size(), bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(v.Generate()[i].bytes, bytes[i].bytes);
  EXPECT_TRUE(effects.sides[0].has(Touch::Editor));
  EXPECT_TRUE(effects.session.has(winparts::SessionTouch::Model));
  EXPECT_FALSE(effects.sides[0].has(Touch::Send)) << "Auto Send is off";
}

TEST(VelmoraState, WithAutoSendOneSideAsksToSendWhenAWaveChanged) {
  Velmora v;
  v.SetAutoSend(true);
  const VelmoraState start = v.editState();
  // A device number changes no wave, so putting it back asks neither side to send.
  v.session().SetDevice(3);
  RestoredEffects numbersOnly = v.RestoreEditState(start);
  EXPECT_FALSE(numbersOnly.sides[0].has(Touch::Send));
  EXPECT_FALSE(numbersOnly.sides[1].has(Touch::Send));

  v.LoadWave(Side::Start, "/a.wav", Ramp());
  v.LoadWave(Side::End, "/b.wav", Ramp());
  const RestoredEffects both = v.RestoreEditState(start);
  EXPECT_TRUE(both.sides[0].has(Touch::Send));
  // When both waves change, the start side alone carries the request; a flag on each would send
  // the same upload twice.
  EXPECT_FALSE(both.sides[1].has(Touch::Send)) << "one upload sends both sides";

  // The restore above emptied the end side, so this load is a change again and start can be used a
  // second time.
  v.LoadWave(Side::End, "/b.wav", Ramp());
  const RestoredEffects endOnly = v.RestoreEditState(start);
  EXPECT_FALSE(endOnly.sides[0].has(Touch::Send));
  EXPECT_TRUE(endOnly.sides[1].has(Touch::Send));
}

TEST(VelmoraState, NumbersOutsideTheirModelChangeNothing) {
  Velmora v;
  VelmoraState bad = v.editState();
  bad.numbers.startWave = 1100;  // a Microwave II slot, with the Microwave
  // Harmless by itself, but it would show up in the final comparison if the sides were written
  // before the numbers are checked.
  bad.sides[0].file = "/x.wav";
  v.LoadWave(Side::End, "/b.wav", Ramp());
  const VelmoraState now = v.editState();
  // The whole state is checked before any of it is applied, so a throw leaves the object as it
  // was.
  EXPECT_THROW(v.RestoreEditState(bad), std::out_of_range);
  EXPECT_EQ(v.editState(), now);
}

TEST(VelmoraStepName, NamesTheActionAndTheSide) {
  WaveSideState side;
  side.file = "/home/u/waves/saw.wav";
  side.editor.emplace();
  // The label number is used as it is, giving F12, unlike the amplitude index, which counts from
  // 0. The editor has to exist before the number can be set.
  side.editor->labelledHarmonic = 12;
  // The folder is dropped from the path and the file name alone is shown.
  EXPECT_EQ(EditStepName(EditStep::Load, Side::Start, side), "Load saw.wav (start)");
  EXPECT_EQ(EditStepName(EditStep::Import, Side::End, side), "Import saw.wav (end)");
  EXPECT_EQ(EditStepName(EditStep::Invert, Side::End, side), "Inv (end)");
  EXPECT_EQ(EditStepName(EditStep::Amplitude, Side::Start, side), "F12 (start)");
  EXPECT_EQ(EditStepName(EditStep::ZeroAll, Side::Start, side), "Zero All (start)");
  EXPECT_EQ(EditStepName(EditStep::Exclusive, Side::End, side), "Exclusive (end)");
  EXPECT_EQ(EditStepName(EditStep::Overflow, Side::End, side), "OverFlow (end)");
}

}  // namespace
}  // namespace wavloader
