// Undo and redo in Velmora's windows: one step per user action, named in the
// Edit menu; undo puts both sides back exactly, writes nothing, and sends
// only as any change of a wave does with "Auto Send" on.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMenuBar>
#include <QUndoStack>
#include <map>

#include "support/held_key.h"
#include "velmora_fixture.h"

namespace velmora_test {
namespace {

QAction* UndoItem(Velmora& v) {
  return v.Find<QAction>("mnuEditUndo");
}
QAction* RedoItem(Velmora& v) {
  return v.Find<QAction>("mnuEditRedo");
}

// The harmonic sliders start at 0, at the bottom: Up raises them.
using testsupport::HoldKey;

// Both sides loaded, the start side's editor open with one harmonic up, the
// end side's editor open (ticking "Additive" is no step of its own).
void Prepare(Velmora& v) {
  // Different waves on the two sides, so that a step can load one side's file into the other and
  // really change it. The calls leave steps of their own on the undo stack, so tests compare with
  // the count after this helper, not with 0.
  v.AddFile("ramp.wav", WavOfSamples(Ramp(0, 4)));
  v.AddFile("flat.wav", WavOfSamples(Flat(90)));
  v.ClickFile(Side::Start, "ramp.wav");
  v.ClickFile(Side::End, "flat.wav");
  v.ShowEditor(Side::Start);
  HoldKey(v.w().editor(Side::Start)->slider(2), Qt::Key_Up, 0);
  v.ShowEditor(Side::End);
}

// The action works through the window on a prepared Velmora and must make exactly one step.
// undoText is the whole menu text, including the word Undo.
struct StepCase {
  const char* name;
  std::function<void(Velmora&)> action;
  const char* undoText;
};

class OneStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(OneStep, IsNamedAndUndoneAndRedoneExactly) {
  const StepCase& c = GetParam();
  Velmora v;
  Prepare(v);
  const wavloader::VelmoraState before = v.w().velmora().editState();
  // Counted after Prepare, so the steps made there stay out of the comparison.
  const int steps = v.w().undoStack()->count();
  c.action(v);
  const wavloader::VelmoraState after = v.w().velmora().editState();
  // Without this an action that did nothing would pass the undo and redo checks below, as all
  // states would be equal.
  ASSERT_NE(after, before);
  EXPECT_EQ(v.w().undoStack()->count(), steps + 1);
  EXPECT_EQ(UndoItem(v)->text(), c.undoText);
  UndoItem(v)->trigger();
  // The complete states are compared, so a side effect on the other side or on a number would be
  // noticed too.
  EXPECT_EQ(v.w().velmora().editState(), before);
  RedoItem(v)->trigger();
  EXPECT_EQ(v.w().velmora().editState(), after);
}

// Slider indices count from 0 and step names from 1, so slider(7) gives F8. The editor cases rely
// on Prepare having opened both editors.
INSTANTIATE_TEST_SUITE_P(
    Actions, OneStep,
    ::testing::Values(
        StepCase{"Load", [](Velmora& v) { v.ClickFile(Side::Start, "flat.wav"); },
                 "Undo Load flat.wav (start)"},
        StepCase{"Inv", [](Velmora& v) { v.Click(v.w().side(Side::End).invert()); },
                 "Undo Inv (end)"},
        StepCase{"Slider",
                 [](Velmora& v) { HoldKey(v.w().editor(Side::Start)->slider(7), Qt::Key_Up, 20); },
                 "Undo F8 (start)"},
        StepCase{"ZeroAll", [](Velmora& v) { v.Click(v.w().editor(Side::Start)->zeroAll()); },
                 "Undo Zero All (start)"},
        StepCase{"Exclusive", [](Velmora& v) { v.Click(v.w().editor(Side::Start)->exclusive()); },
                 "Undo Exclusive (start)"},
        StepCase{"OverFlow", [](Velmora& v) { v.Click(v.w().editor(Side::End)->overflow()); },
                 "Undo OverFlow (end)"},
        StepCase{"Model",
                 [](Velmora& v) {
                   v.parts().menus().ChooseEquipment(winparts::EquipmentItem::MicrowaveII);
                 },
                 "Undo Microwave II"},
        StepCase{"StartWave", [](Velmora& v) { v.parts().numbers().startWave()->SetValue(250); },
                 "Undo StartWave 250"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Undo, TheEditMenuFollowsTheFileMenu) {
  Velmora v;
  QStringList titles;
  for (QAction* a : v.w().menuBar()->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "MidiOut", "Equipment", "Device"}));
  EXPECT_EQ(UndoItem(v)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_FALSE(UndoItem(v)->isEnabled());
}

TEST(Undo, AHeldArrowOnASliderIsOneStepAndTicksAreNone) {
  Velmora v;
  wavloader::FrmAdd* editor = v.ShowEditor(Side::End);
  EXPECT_EQ(v.w().undoStack()->count(), 0) << "showing the editor is no step";
  // Taken with the editor already showing, so any difference at the end comes from the slider
  // moves.
  const wavloader::WaveArray before = v.state(Side::End).waves.wave;
  HoldKey(editor->slider(0), Qt::Key_Up, 15);
  const int held = editor->slider(0)->Value();
  // The slider has to have moved by more than one for the single step counted next to prove that
  // the moves were joined.
  ASSERT_GT(held, 1);
  EXPECT_EQ(v.w().undoStack()->count(), 1);
  // A new key press starts a new step, even on the same slider: joining ends when the key is let
  // go.
  HoldKey(editor->slider(0), Qt::Key_Up, 2);
  EXPECT_EQ(v.w().undoStack()->count(), 2);
  UndoItem(v)->trigger();
  EXPECT_EQ(editor->slider(0)->Value(), held);
  UndoItem(v)->trigger();
  EXPECT_EQ(editor->slider(0)->Value(), 0);
  // Back to the wave before the first move, exactly: opening the editor
  // changed no wave.
  EXPECT_EQ(v.state(Side::End).waves.wave, before);
}

TEST(Undo, AClosedEditorComesBackWithTheStepBeforeIt) {
  Velmora v;
  wavloader::FrmAdd* editor = v.ShowEditor(Side::Start);
  HoldKey(editor->slider(4), Qt::Key_Up, 3);
  const wavloader::WaveArray shaped = v.state(Side::Start).waves.wave;
  // The editor pointer is not used after this line. The editor that undo brings back is asked for
  // from the window again.
  editor->close();
  ASSERT_EQ(v.w().editor(Side::Start), nullptr);
  v.Click(v.w().side(Side::Start).invert());
  UndoItem(v)->trigger();  // the inversion
  EXPECT_EQ(v.state(Side::Start).waves.wave, shaped);
  // The state before the slider step had an open editor, so restoring it must open one, although
  // the user closed it since.
  UndoItem(v)->trigger();  // the slider: the editor as it was then
  ASSERT_NE(v.w().editor(Side::Start), nullptr);
  EXPECT_TRUE(v.w().editor(Side::Start)->isVisible());
  EXPECT_EQ(v.w().editor(Side::Start)->slider(4)->Value(), 0);
}

TEST(Undo, GenerateAfterUndoAndRedoWritesTheSameBytes) {
  Velmora v;
  Prepare(v);
  const auto first = v.Generated();
  v.Click(v.w().side(Side::End).invert());
  HoldKey(v.w().editor(Side::Start)->slider(10), Qt::Key_Up, 5);
  v.Click(v.w().editor(Side::Start)->exclusive());
  const auto second = v.Generated();
  // Guards the comparisons below: if the three actions left the output the same, undo and redo
  // would prove nothing.
  ASSERT_NE(first, second);
  // Three rounds for the three actions above, the inversion, the slider and Exclusive; this count
  // has to change with them.
  for (int i = 0; i < 3; ++i) UndoItem(v)->trigger();
  EXPECT_EQ(v.Generated(), first);
  for (int i = 0; i < 3; ++i) RedoItem(v)->trigger();
  EXPECT_EQ(v.Generated(), second);
}

TEST(Undo, WritesAndSendsNothingWithoutAutoSend) {
  Velmora v;
  // With a port open, sending would be possible, so the empty output at the end shows that undo
  // chose not to.
  v.ChoosePort();
  Prepare(v);
  v.Click(v.w().side(Side::Start).invert());
  // Listed after the last action, so a new file could come from nothing but the undo or the redo.
  const auto files = v.folder.Names();
  UndoItem(v)->trigger();
  RedoItem(v)->trigger();
  EXPECT_EQ(v.folder.Names(), files);
  EXPECT_TRUE(v.output.handed.empty());
}

TEST(Undo, WithAutoSendAnUndoOfAWaveSendsOnceAndOfANumberNot) {
  Velmora v;
  v.ChoosePort();
  Prepare(v);
  v.Click(v.w().side(Side::Start).invert());
  v.parts().numbers().waveTable()->SetValue(40);
  // Ticked last, so the inversion and the number change above send nothing. The tick makes no
  // step, which leaves the wavetable number on top of the undo stack.
  v.Click(v.w().autoSend());
  ASSERT_TRUE(v.output.handed.empty());
  UndoItem(v)->trigger();  // the wavetable number
  EXPECT_TRUE(v.output.handed.empty());
  UndoItem(v)->trigger();  // the inversion: both waves, the table, the select
  // One upload is four messages. Eight would mean that each side had asked for its own.
  ASSERT_EQ(v.output.handed.size(), 4u);
  // The message is compared with the file in the folder, so what was sent and what was written are
  // the same bytes.
  EXPECT_EQ(v.output.handed[0].bytes, v.folder.Read("WAVD1.syx"));
  EXPECT_EQ(v.folder.Read("WAVD1.syx"), v.Generated()["WAVD1.syx"]);
}

}  // namespace
}  // namespace velmora_test
