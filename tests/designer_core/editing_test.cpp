/*
 * Drives a Designer through its public calls, as a window would, and checks levels, labels,
 * slider, wave display and reported effects. The rule behind most tests is that the slider shifts
 * the selected harmonic from a stored baseline: selecting, drawing, pasting, inverting and Flat
 * renew that baseline, while Wipe and the slider itself leave it. Many tests therefore depend on
 * the order of selecting, drawing and sliding. Snapshots taken before and after a call show what
 * it left alone, and parameterised suites repeat this for buttons, missing selections, effects and
 * rejected arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "designer/core/designer.h"
#include "designer/core/synthesis.h"

namespace ostrane {
namespace {

// The inner level editor of the designed window in twips: columns of 123.
const EditorGeometry kEditor{7425, 2040, 0};
// Must agree with kEditor: XOf, YOf and the drag loops are worked out from these sizes.
constexpr double kW = 7425;
constexpr double kH = 2040;

// X at the left of column w, Y of level v (exact for these geometry values).
double XOf(int w) {
  // 7425 / 60 gives whole columns of 123, so wave 1 starts at 0 and wave 61 at 7380.
  return (w - 1) * 123.0;
}
// One level is 2040 / 255 = 8 twips, counted up from the bottom: level 255 is Y 0 and level 77 is
// Y 1424. This inverts how the pointer is read, not how the curve is drawn; LevelY uses its own
// step.
double YOf(int v) {
  return kH - v * 8.0;
}

// Everything the designer shows or keeps, to check what an operation left alone.
struct Snapshot {
  // Take fills these members by position, and neighbours share types, so swapping two of them here
  // could compile and still mix up their values. Keep both orders the same.
  LevelTable levels;
  LevelCurve clipboard, baseline;
  int selected, amplitude;
  std::array<std::string, kHarmonics> captions;
  std::string statusLine, editorLabel, displayLabel, wipe;
  DesignedWaves waves;
  bool editorShowsCurve;
  int editorHarmonic;
  LevelCurve editorLevels;
  WaveDisplayKind displayKind;
  int displayNumber;
  Samples displaySamples;
  bool operator==(const Snapshot&) const = default;
};

// Copies the state through the const accessors. The captions start empty in the braces and are
// filled by the loop, because the designer hands them out one at a time by index.
Snapshot Take(const Designer& d) {
  Snapshot s{d.harmonicLevels(),       d.levelClipboard(),     d.levelBaseline(),
             d.selectedHarmonic(),     d.amplitude(),          {},
             d.statusLine(),           d.editorLabel(),        d.displayLabel(),
             d.wipeCaption(),          d.designedWaves(),      d.levelEditor().showsCurve,
             d.levelEditor().harmonic, d.levelEditor().levels, d.waveDisplay().kind,
             d.waveDisplay().number,   d.waveDisplay().samples};
  // Captions are indexed from 0 while harmonics count from 1, so harmonic 7 has caption 6.
  for (int i = 0; i < kHarmonics; ++i) s.captions[i] = d.harmonicCaption(i);
  return s;
}

LevelCurve Filled(int v) {
  LevelCurve c;
  c.fill(static_cast<std::int16_t>(v));
  return c;
}

// A drawn curve: level 2w at wave w for harmonic h.
void DrawRamp(Designer& d, int h) {
  // The selection has to come first, since a move edits nothing while no harmonic is selected.
  // Sending one move per column start reaches all the waves; larger steps would skip some.
  d.SelectHarmonic(h);
  for (int w = 1; w <= kWaves; ++w) d.MouseMove(kLeftButton, XOf(w), YOf(2 * w), kEditor);
}

// The curve DrawRamp should leave behind, 2 at wave 1 up to 122 at wave 61. Its uneven levels
// expose mixed-up waves, and they leave room for moderate slider shifts before 0 or 255 is
// reached.
LevelCurve Ramp() {
  LevelCurve c;
  for (int w = 1; w <= kWaves; ++w) c[w - 1] = static_cast<std::int16_t>(2 * w);
  return c;
}

// The caption of an untouched harmonic is one space, not an empty string. Later tests rely on the
// difference, because wiping leaves "" instead. The wipe caption likewise starts with a trailing
// space.
TEST(StartUp, EverythingEmptyAndNothingSelected) {
  const Designer d;
  EXPECT_EQ(d.selectedHarmonic(), -1);
  EXPECT_EQ(d.amplitude(), 0);
  EXPECT_EQ(d.wipeCaption(), "Wipe ");
  EXPECT_EQ(d.statusLine(), "");
  EXPECT_EQ(d.editorLabel(), "");
  EXPECT_EQ(d.displayLabel(), "");
  for (int i = 0; i < kHarmonics; ++i) EXPECT_EQ(d.harmonicCaption(i), " ") << i;
  EXPECT_EQ(d.harmonicLevels(), LevelTable{});
  EXPECT_TRUE(d.LevelEditorLines(kEditor).empty());
  EXPECT_TRUE(d.WaveDisplayLines({0, 3780, 2590}).empty());
  EXPECT_FALSE(d.modified());
}

// Selecting makes the current levels the baseline but does not move the slider. Wave 1 was drawn
// at 2 and shifted to 42; after reselecting, 42 is the baseline although the slider still reads
// 40, so a later slider value is added to 42.
TEST(SelectHarmonic, ShowsCurveLabelsBaselineAndPreviewButKeepsSlider) {
  Designer d;
  DrawRamp(d, 7);
  d.ChangeAmplitude(40);
  // Going by way of another harmonic makes the second selection load harmonic 7 from the level
  // table again.
  d.SelectHarmonic(3);
  d.SelectHarmonic(7);
  EXPECT_EQ(d.selectedHarmonic(), 7);
  EXPECT_EQ(d.editorLabel(), "F7");
  EXPECT_EQ(d.displayLabel(), "F7");
  EXPECT_EQ(d.wipeCaption(), "Wipe F7");
  EXPECT_EQ(d.statusLine(), "Harmonic:  F7 Wave no:   Amplitude: ");
  EXPECT_EQ(d.amplitude(), 40);
  // The levels stay as the slider left them and become the baseline.
  LevelCurve shifted = Ramp();
  for (auto& v : shifted) v = static_cast<std::int16_t>(v + 40);
  EXPECT_EQ(d.harmonicLevels().row(7), shifted);
  EXPECT_EQ(d.levelBaseline(), shifted);
  EXPECT_TRUE(d.levelEditor().showsCurve);
  EXPECT_EQ(d.levelEditor().levels, shifted);
  EXPECT_EQ(d.waveDisplay().kind, WaveDisplayKind::SinePreview);
  EXPECT_EQ(d.waveDisplay().samples, SinePreview(7));
}

// A press with nothing selected picks harmonic 1 and then edits in the same call. The long status
// text with wave and level survives because the slider is already at 0; a press that has to reset
// the slider ends with the short text instead.
TEST(MouseEdit, FirstLeftDownAtTopLeftSelectsFundamentalAndSetsIt) {
  Designer d;
  const Effects e = d.MouseDown(kLeftButton, 0, 0, kEditor);
  EXPECT_EQ(d.selectedHarmonic(), 1);
  EXPECT_EQ(d.waveDisplay().kind, WaveDisplayKind::SinePreview);
  EXPECT_EQ(d.waveDisplay().number, 1);
  EXPECT_EQ(d.harmonicLevels().at(1, 1), 255);
  EXPECT_EQ(d.harmonicCaption(0), "1");
  EXPECT_EQ(d.statusLine(), "Harmonic:  F1 Wave no:  1 Amplitude: 255");
  // Selecting this way leaves the labels and the wipe caption alone.
  EXPECT_EQ(d.editorLabel(), "");
  EXPECT_EQ(d.displayLabel(), "");
  EXPECT_EQ(d.wipeCaption(), "Wipe ");
  EXPECT_EQ(d.levelBaseline(), d.harmonicLevels().row(1));
  EXPECT_TRUE(e.has(Touch::Selection));
  EXPECT_TRUE(e.has(Touch::LevelEditor));
  EXPECT_TRUE(d.modified());
}

// Pointer positions beyond the right edge count as wave 61, so a drag that leaves the editor still
// sets the last column.
TEST(MouseEdit, DragPastTheRightEdgeEndsAtWave61) {
  Designer d;
  // The press selects harmonic 1; without it the moves below would edit nothing.
  d.MouseDown(kLeftButton, 0, YOf(10), kEditor);
  // Steps of 250 are wider than two columns: X 0 is wave 1 and X 250 is already wave 3, which is
  // why wave 2 keeps level 0.
  for (double x = 0; x <= kW + 2000; x += 250) d.MouseMove(kLeftButton, x, YOf(200), kEditor);
  EXPECT_EQ(d.harmonicLevels().at(1, 61), 200);
  EXPECT_EQ(d.statusLine(), "Harmonic:  F1 Wave no:  61 Amplitude: 200");
  // A fast drag jumps over columns, which keep their levels.
  EXPECT_EQ(d.harmonicLevels().at(1, 2), 0);
}

// The slider shift is absorbed into the drawn curve. At slider 30 wave 11 stands at 52; the press
// sets wave 10 to 100, makes the whole row the baseline and returns the slider to 0, so wave 11
// stays at 52 rather than dropping back to 22.
TEST(MouseEdit, ResetsTheSliderAndEndsWithTheShortStatus) {
  Designer d;
  DrawRamp(d, 4);
  d.ChangeAmplitude(30);
  const Effects e = d.MouseDown(kLeftButton, XOf(10), YOf(100), kEditor);
  EXPECT_EQ(d.amplitude(), 0);
  EXPECT_TRUE(e.has(Touch::Amplitude));
  // The nested shift leaves the levels as edited: baseline + 0.
  EXPECT_EQ(d.harmonicLevels().at(4, 10), 100);
  EXPECT_EQ(d.harmonicLevels().at(4, 11), 2 * 11 + 30);
  EXPECT_EQ(d.levelBaseline(), d.harmonicLevels().row(4));
  EXPECT_EQ(d.statusLine(), "Harmonic:  F4 Wave no:   Amplitude: ");
}

// What one combination of buttons should do when pressed or moved: edits means the level under the
// pointer is set, showsWave that the display switches to the designed wave.
struct ButtonCase {
  const char* name;
  MouseButtons buttons;
  bool edits;
  bool showsWave;
};

class MouseButtonsTest : public ::testing::TestWithParam<ButtonCase> {};

// Runs each combination once as a press and once as a move, with a fresh designer each time.
// Harmonic 2 is selected beforehand because a press without a selection would pick harmonic 1
// whatever the buttons. X is the start of column 5, where a right-button move is near enough to
// the column's left to show its wave.
TEST_P(MouseButtonsTest, OnlyASingleButtonActs) {
  const auto& c = GetParam();
  for (bool down : {true, false}) {
    Designer d;
    d.SelectHarmonic(2);
    const Snapshot before = Take(d);
    if (down) {
      d.MouseDown(c.buttons, XOf(5), YOf(77), kEditor);
    } else {
      d.MouseMove(c.buttons, XOf(5), YOf(77), kEditor);
    }
    EXPECT_EQ(d.harmonicLevels().at(2, 5), c.edits ? 77 : 0) << (down ? "down" : "move");
    EXPECT_EQ(d.waveDisplay().kind == WaveDisplayKind::Wave, c.showsWave);
    // Ignored combinations must leave the whole snapshot as it was, not just the one level.
    if (!c.edits && !c.showsWave) {
      EXPECT_EQ(Take(d), before);
    }
  }
}

// The name of each case becomes the test's suffix, so names must be unique and free of spaces and
// punctuation for GoogleTest to accept them. The same holds for the other named suites.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MouseButtonsTest,
    ::testing::Values(ButtonCase{"Left", kLeftButton, true, false},
                      ButtonCase{"Right", kRightButton, false, true},
                      ButtonCase{"Middle", kMiddleButton, false, false},
                      ButtonCase{"LeftAndRight", kLeftButton | kRightButton, false, false},
                      ButtonCase{"LeftAndMiddle", kLeftButton | kMiddleButton, false, false},
                      ButtonCase{"RightAndOther", kRightButton | kOtherButton, false, false},
                      ButtonCase{"None", 0, false, false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The selection happens before the buttons are looked at. Two buttons together therefore select
// harmonic 1 and show its sine preview, but set no level and leave the editor without a curve.
TEST(MouseDown, AnyButtonSelectsTheFundamentalWhenNothingIsSelected) {
  Designer d;
  d.MouseDown(kLeftButton | kRightButton, XOf(3), YOf(50), kEditor);
  EXPECT_EQ(d.selectedHarmonic(), 1);
  EXPECT_EQ(d.waveDisplay().kind, WaveDisplayKind::SinePreview);
  EXPECT_EQ(d.harmonicLevels(), LevelTable{});
  EXPECT_FALSE(d.levelEditor().showsCurve);
}

// Unlike a press, a move does not pick a harmonic by itself.
TEST(MouseMove, LeftDragEditsNothingWhileNothingIsSelected) {
  Designer d;
  const Snapshot before = Take(d);
  EXPECT_TRUE(d.MouseMove(kLeftButton, XOf(3), YOf(50), kEditor).none());
  EXPECT_EQ(Take(d), before);
}

// A right press synthesises the wave from the current levels and shows it. It is a view only:
// levels and status text stay. Wave 20 is entry 19, as designedWaves counts from 0.
TEST(RightButton, ShowsTheSynthesisedWaveUnderThePointer) {
  Designer d;
  DrawRamp(d, 1);
  const std::string status = d.statusLine();
  const LevelTable levels = d.harmonicLevels();
  d.MouseDown(kRightButton, XOf(20), 0, kEditor);
  EXPECT_EQ(d.displayLabel(), "Wave 20");
  EXPECT_EQ(d.waveDisplay().kind, WaveDisplayKind::Wave);
  EXPECT_EQ(d.waveDisplay().samples, d.designedWaves()[19]);
  EXPECT_EQ(d.designedWaves()[19], SynthesiseWave(levels, 20));
  EXPECT_EQ(d.statusLine(), status);
  EXPECT_EQ(d.harmonicLevels(), levels);
}

// Waves are synthesised from their own column alone. Harmonics 1 and 5 are set to 255 at wave 7
// only, so wave 8 has level 0 throughout and comes out as a flat line at 128, with nothing carried
// over from its neighbour.
TEST(RightButton, NeighbourOfTheOnlyEditedWaveIsFlat) {
  Designer d;
  d.SelectHarmonic(1);
  d.MouseDown(kLeftButton, XOf(7), 0, kEditor);
  d.SelectHarmonic(5);
  d.MouseDown(kLeftButton, XOf(7), 0, kEditor);
  d.MouseDown(kRightButton, XOf(8), 0, kEditor);
  const Samples shown = d.waveDisplay().samples;
  EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](int v) { return v == 128; }));
  d.MouseDown(kRightButton, XOf(7), 0, kEditor);
  EXPECT_NE(d.waveDisplay().samples, shown);
}

// While moving, a wave is shown only if X lies less than 30 twips into its column. Column 3 starts
// at 246: X 286 is 40 in and keeps the old wave, X 275 is 29 in and shows wave 3.
TEST(RightButton, MoveShowsOnlyNearTheLeftOfAColumn) {
  Designer d;
  d.MouseDown(kRightButton, XOf(2), 0, kEditor);
  d.MouseMove(kRightButton, XOf(3) + 40, 0, kEditor);
  EXPECT_EQ(d.displayLabel(), "Wave 2");
  d.MouseMove(kRightButton, XOf(3) + 29, 0, kEditor);
  EXPECT_EQ(d.displayLabel(), "Wave 3");
}

// Flat puts harmonic 1 at 128 in all the waves, so each one has something to synthesise. The press
// shows wave 1; moving one twip at a time then crosses the first 30 twips of the remaining
// columns, and consecutive equal labels are collected once.
TEST(RightButton, DragAcrossTheEditorShowsEveryWaveOnceAndKeepsThemSynthesised) {
  Designer d;
  d.SelectHarmonic(1);
  d.Flat();
  d.MouseDown(kRightButton, 0, 0, kEditor);
  std::vector<std::string> shown{d.displayLabel()};
  for (double x = 1; x <= kW; x += 1) {
    if (d.MouseMove(kRightButton, x, 0, kEditor).has(Touch::DisplayLabel) &&
        d.displayLabel() != shown.back()) {
      shown.push_back(d.displayLabel());
    }
  }
  ASSERT_EQ(shown.size(), 61u);
  for (int w = 1; w <= kWaves; ++w) {
    EXPECT_EQ(shown[w - 1], "Wave " + std::to_string(w));
    // With harmonic 1 sounding, this sample lies above the middle value 128 once the wave has been
    // worked out.
    EXPECT_GT(d.designedWaves()[w - 1][31], 128) << "wave " << w << " not synthesised";
  }
}

// Levels are recomputed from the baseline each time and held within 0 to 255, so reaching a limit
// loses nothing. Wave 61 goes from 122 to 255, then to 0, and returns to 122 when the slider is
// back at 0.
TEST(Amplitude, ShiftsFromTheBaselineAndRestoresItAtZero) {
  Designer d;
  DrawRamp(d, 6);
  d.ChangeAmplitude(255);
  EXPECT_EQ(d.harmonicLevels().row(6), Filled(255));
  EXPECT_EQ(d.statusLine(), "Harmonic:  F6 Wave no:   Amplitude: ");
  d.ChangeAmplitude(-255);
  EXPECT_EQ(d.harmonicLevels().row(6), Filled(0));
  d.ChangeAmplitude(0);
  EXPECT_EQ(d.harmonicLevels().row(6), Ramp());
  EXPECT_EQ(d.levelBaseline(), Ramp());
}

// Without a selection the slider value is still stored and reported, but no levels move. Repeating
// the value is a no-op with empty effects.
TEST(Amplitude, SameValueOrNoSelectionChangesNoLevel) {
  Designer d;
  const Effects first = d.ChangeAmplitude(20);
  EXPECT_EQ(first, Effects{Touch::Amplitude});
  EXPECT_EQ(d.harmonicLevels(), LevelTable{});
  EXPECT_TRUE(d.ChangeAmplitude(20).none());
}

// Paste replaces the row and does not add the slider to it. Harmonic 5 stands at 60 throughout
// before the paste; afterwards wave 1 is 2, not 62, and the slider is 0 with the pasted curve as
// its baseline.
TEST(CopyPaste, CopiesAcrossHarmonicsAndResetsTheSlider) {
  Designer d;
  DrawRamp(d, 3);
  d.Copy();
  d.SelectHarmonic(5);
  d.ChangeAmplitude(60);
  d.Paste();
  EXPECT_EQ(d.harmonicLevels().row(5), Ramp());
  EXPECT_EQ(d.harmonicCaption(4), "5");
  EXPECT_EQ(d.amplitude(), 0);
  EXPECT_EQ(d.levelBaseline(), Ramp());
  EXPECT_EQ(d.statusLine(), "Harmonic:  F5 Wave no:   Amplitude: ");
  EXPECT_EQ(d.harmonicLevels().row(3), Ramp());
}

// An import rewrites captions from the new table: a row with levels gets its number, a row that
// lost them gets "", and one that was blank before and after keeps its single space.
TEST(ImportLevels, CaptionsShowWhatTheImportedTableHolds) {
  Designer d;
  DrawRamp(d, 3);
  DrawRamp(d, 5);
  LevelTable imported;
  imported.row(5) = Ramp();
  imported.row(8) = Ramp();
  d.ImportLevels(imported, {}, "imported");
  EXPECT_EQ(d.harmonicCaption(2), "") << "drawn, then emptied by the import";
  EXPECT_EQ(d.harmonicCaption(4), "5");
  EXPECT_EQ(d.harmonicCaption(7), "8");
  EXPECT_EQ(d.harmonicCaption(9), " ") << "untouched before and after";
}

// Inverting replaces a level v by 255 - v, so an undrawn row of zeros becomes 255 throughout.
// Invert does not write captions, hence the button stays at one space even though the row now has
// levels.
TEST(Invert, FreshCurveBecomesTheTopLine) {
  Designer d;
  d.SelectHarmonic(10);
  d.Invert();
  EXPECT_EQ(d.harmonicLevels().row(10), Filled(255));
  EXPECT_EQ(d.levelBaseline(), Filled(255));
  EXPECT_EQ(d.harmonicCaption(9), " ");
}

// The slider keeps its position but starts counting anew. Wave 1 goes 2, then 102 at slider 100,
// then 153 inverted. Moving the slider down to 90 gives 153 + 90 = 243, a rise, because 153 is now
// the level for slider 0.
TEST(Invert, InvertedCurveIsTheNewBaselineForTheSlider) {
  Designer d;
  DrawRamp(d, 2);
  d.ChangeAmplitude(100);
  d.Invert();
  EXPECT_EQ(d.amplitude(), 100);
  LevelCurve inverted;
  for (int w = 1; w <= kWaves; ++w) {
    inverted[w - 1] = static_cast<std::int16_t>(255 - std::min(2 * w + 100, 255));
  }
  EXPECT_EQ(d.levelBaseline(), inverted);
  d.ChangeAmplitude(90);
  for (int w = 1; w <= kWaves; ++w) {
    EXPECT_EQ(d.harmonicLevels().at(2, w), std::min(inverted[w - 1] + 90, 255)) << w;
  }
}

// Wipe zeroes the row but keeps the old baseline, so the next slider change brings the curve back:
// wave 1 returns as 2 + 5 = 7. The value must differ from the current slider, since setting the
// same one does nothing.
TEST(Wipe, SliderBringsTheBaselineBackShifted) {
  Designer d;
  DrawRamp(d, 4);
  d.Wipe();
  EXPECT_EQ(d.harmonicLevels().row(4), Filled(0));
  EXPECT_EQ(d.harmonicCaption(3), "");
  EXPECT_EQ(d.wipeCaption(), "Wipe");
  EXPECT_TRUE(d.levelEditor().showsCurve);  // a line along the bottom
  d.ChangeAmplitude(5);
  for (int w = 1; w <= kWaves; ++w) EXPECT_EQ(d.harmonicLevels().at(4, w), 2 * w + 5) << w;
}

// Slider -70 has pushed the lower part of the ramp to 0 before Flat is called. Flat replaces row
// and baseline together, so resetting the slider shifts from 128 by 0 and leaves the line in
// place.
TEST(Flat, SetsMidLevelAndResetsSlider) {
  Designer d;
  DrawRamp(d, 8);
  d.ChangeAmplitude(-70);
  d.Flat();
  EXPECT_EQ(d.harmonicLevels().row(8), Filled(128));
  EXPECT_EQ(d.levelBaseline(), Filled(128));
  EXPECT_EQ(d.amplitude(), 0);
  EXPECT_EQ(d.harmonicCaption(7), "8");
  EXPECT_EQ(d.statusLine(), "Harmonic:  F8 Wave no:   Amplitude: ");
}

// The slider is moved first so there is something to reset. Taking the snapshot after that and
// changing just its amplitude states that no other recorded field may differ.
TEST(Flat, WithoutSelectionOnlyResetsTheSlider) {
  Designer d;
  d.ChangeAmplitude(33);
  Snapshot expected = Take(d);
  expected.amplitude = 0;
  d.Flat();
  EXPECT_EQ(Take(d), expected);
}

// Harmonic 1 becomes selected here without the work SelectHarmonic does. Labels, wipe caption,
// baseline, slider and synthesised waves therefore keep what harmonic 9 left, while the editor and
// the wave display are blanked. Captions become "" even for harmonics that were never drawn.
TEST(WipeAll, ClearsEveryHarmonicAndSelectsTheFundamental) {
  Designer d;
  DrawRamp(d, 2);
  DrawRamp(d, 9);
  d.ChangeAmplitude(12);
  d.MouseDown(kRightButton, XOf(30), 0, kEditor);
  const Snapshot before = Take(d);
  d.WipeAll();
  EXPECT_EQ(d.selectedHarmonic(), 1);
  EXPECT_EQ(d.harmonicLevels(), LevelTable{});
  for (int i = 0; i < kHarmonics; ++i) EXPECT_EQ(d.harmonicCaption(i), "") << i;
  EXPECT_FALSE(d.levelEditor().showsCurve);
  EXPECT_EQ(d.waveDisplay().kind, WaveDisplayKind::Empty);
  // Left as they were:
  EXPECT_EQ(d.editorLabel(), "F9");
  EXPECT_EQ(d.displayLabel(), before.displayLabel);
  EXPECT_EQ(d.wipeCaption(), "Wipe F9");
  EXPECT_EQ(d.levelBaseline(), before.baseline);
  EXPECT_EQ(d.amplitude(), 12);
  EXPECT_EQ(d.designedWaves(), before.waves);
  // The next edit goes to harmonic 1.
  d.MouseDown(kLeftButton, XOf(4), YOf(99), kEditor);
  EXPECT_EQ(d.harmonicLevels().at(1, 4), 99);
  EXPECT_EQ(d.harmonicLevels().at(9, 4), 0);
}

// Operations that need a selection change nothing right after start-up.
struct NoSelectionCase {
  const char* name;
  std::function<Effects(Designer&)> op;
};

class NoSelectionTest : public ::testing::TestWithParam<NoSelectionCase> {};

// Both signs of a no-op are required: empty effects and an equal snapshot. Flat belongs here
// because the slider is at 0 in a new designer; with the slider elsewhere it would reset it.
TEST_P(NoSelectionTest, ChangesNothing) {
  Designer d;
  const Snapshot before = Take(d);
  EXPECT_TRUE(GetParam().op(d).none());
  EXPECT_EQ(Take(d), before);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, NoSelectionTest,
    ::testing::Values(NoSelectionCase{"Copy", [](Designer& d) { return d.Copy(); }},
                      NoSelectionCase{"Paste", [](Designer& d) { return d.Paste(); }},
                      NoSelectionCase{"Invert", [](Designer& d) { return d.Invert(); }},
                      NoSelectionCase{"Flat", [](Designer& d) { return d.Flat(); }},
                      NoSelectionCase{"Wipe", [](Designer& d) { return d.Wipe(); }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// What each operation reports, from harmonic 3 drawn, copied, shown by the
// right button and the slider at 50.
struct EffectsCase {
  const char* name;
  std::function<Effects(Designer&)> op;
  Effects expected;
};

class EffectsTest : public ::testing::TestWithParam<EffectsCase> {};

// The setup gives the operations something to act on: a curve to change, a clipboard to paste, a
// shown wave to replace and a slider away from 0, so that operations which reset it must report
// Amplitude.
TEST_P(EffectsTest, ReportsWhatTheOperationWrote) {
  Designer d;
  DrawRamp(d, 3);
  d.Copy();
  d.MouseDown(kRightButton, XOf(2), 0, kEditor);
  d.ChangeAmplitude(50);
  EXPECT_EQ(GetParam().op(d), GetParam().expected);
}

// The sets follow the rules tested above. LeftDown reports no Selection because harmonic 3 is
// already selected. RightMoveOutsideBand uses X 60, which is past the first 30 twips of column 1.
// Slider and Wipe leave out Baseline, and Invert leaves out Amplitude.
INSTANTIATE_TEST_SUITE_P(
    Operations, EffectsTest,
    ::testing::Values(
        EffectsCase{
            "Select", [](Designer& d) { return d.SelectHarmonic(4); },
            Effects{Touch::Selection, Touch::EditorLabel, Touch::DisplayLabel, Touch::LevelEditor,
                    Touch::WipeCaption, Touch::Baseline, Touch::StatusLine, Touch::WaveDisplay}},
        EffectsCase{"LeftDown", [](Designer& d) { return d.MouseDown(kLeftButton, 0, 0, kEditor); },
                    Effects{Touch::HarmonicCaptions, Touch::StatusLine, Touch::Levels,
                            Touch::LevelEditor, Touch::Baseline, Touch::Amplitude}},
        EffectsCase{"RightDown",
                    [](Designer& d) { return d.MouseDown(kRightButton, 0, 0, kEditor); },
                    Effects{Touch::DisplayLabel, Touch::SynthesisedWaves, Touch::WaveDisplay}},
        EffectsCase{"RightMoveOutsideBand",
                    [](Designer& d) { return d.MouseMove(kRightButton, 60, 0, kEditor); },
                    Effects{}},
        EffectsCase{
            "Slider", [](Designer& d) { return d.ChangeAmplitude(-20); },
            Effects{Touch::Amplitude, Touch::Levels, Touch::LevelEditor, Touch::StatusLine}},
        EffectsCase{"Copy", [](Designer& d) { return d.Copy(); }, Effects{Touch::Clipboard}},
        EffectsCase{"Paste", [](Designer& d) { return d.Paste(); },
                    Effects{Touch::Levels, Touch::HarmonicCaptions, Touch::StatusLine,
                            Touch::LevelEditor, Touch::Baseline, Touch::Amplitude}},
        EffectsCase{"Invert", [](Designer& d) { return d.Invert(); },
                    Effects{Touch::Levels, Touch::LevelEditor, Touch::Baseline}},
        EffectsCase{"Flat", [](Designer& d) { return d.Flat(); },
                    Effects{Touch::Levels, Touch::HarmonicCaptions, Touch::StatusLine,
                            Touch::LevelEditor, Touch::Baseline, Touch::Amplitude}},
        EffectsCase{"Wipe", [](Designer& d) { return d.Wipe(); },
                    Effects{Touch::Levels, Touch::LevelEditor, Touch::HarmonicCaptions,
                            Touch::WipeCaption}},
        EffectsCase{"WipeAll", [](Designer& d) { return d.WipeAll(); },
                    Effects{Touch::Levels, Touch::LevelEditor, Touch::HarmonicCaptions,
                            Touch::Selection, Touch::WaveDisplay}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Each operation changes only what its effects name.
TEST_P(EffectsTest, LeavesUnreportedStateAlone) {
  Designer d;
  DrawRamp(d, 3);
  d.Copy();
  d.MouseDown(kRightButton, XOf(2), 0, kEditor);
  d.ChangeAmplitude(50);
  const Snapshot before = Take(d);
  const Effects e = GetParam().op(d);
  const Snapshot after = Take(d);
  if (!e.has(Touch::Levels)) {
    EXPECT_EQ(after.levels, before.levels);
  }
  if (!e.has(Touch::Baseline)) {
    EXPECT_EQ(after.baseline, before.baseline);
  }
  if (!e.has(Touch::Clipboard)) {
    EXPECT_EQ(after.clipboard, before.clipboard);
  }
  if (!e.has(Touch::Selection)) {
    EXPECT_EQ(after.selected, before.selected);
  }
  if (!e.has(Touch::Amplitude)) {
    EXPECT_EQ(after.amplitude, before.amplitude);
  }
  if (!e.has(Touch::HarmonicCaptions)) {
    EXPECT_EQ(after.captions, before.captions);
  }
  if (!e.has(Touch::StatusLine)) {
    EXPECT_EQ(after.statusLine, before.statusLine);
  }
  if (!e.has(Touch::EditorLabel)) {
    EXPECT_EQ(after.editorLabel, before.editorLabel);
  }
  if (!e.has(Touch::DisplayLabel)) {
    EXPECT_EQ(after.displayLabel, before.displayLabel);
  }
  if (!e.has(Touch::WipeCaption)) {
    EXPECT_EQ(after.wipe, before.wipe);
  }
  if (!e.has(Touch::SynthesisedWaves)) {
    EXPECT_EQ(after.waves, before.waves);
  }
  if (!e.has(Touch::LevelEditor)) {
    EXPECT_EQ(after.editorLevels, before.editorLevels);
  }
  if (!e.has(Touch::WaveDisplay)) {
    EXPECT_EQ(after.displaySamples, before.displaySamples);
  }
}

// 61 waves are joined by 60 segments, from level 2 at wave 1 to 122 at wave 61. The wave display
// shows the sine preview left by the selection, as 63 segments with a centre line before each, 126
// in all.
TEST(Drawing, EditorShowsTheCurveAsLastDrawn) {
  Designer d;
  DrawRamp(d, 2);
  const auto lines = d.LevelEditorLines(kEditor);
  ASSERT_EQ(lines.size(), 60u);
  EXPECT_DOUBLE_EQ(lines[0].y1, LevelY(2, kEditor));
  EXPECT_DOUBLE_EQ(lines[59].y2, LevelY(122, kEditor));
  const auto wave = d.WaveDisplayLines({0, 3780, 2590});
  EXPECT_EQ(wave.size(), 126u);
}

// Modified compares the levels with those last passed to MarkGenerated; it does not count edits.
// Generate alone confirms nothing, so a caller marks the generation after its files are written.
// Slider 10 and back to 0 restores the confirmed levels and clears the flag, whereas WipeAll sets
// it, because the confirmed table had 40 at wave 3.
TEST(Modified, FollowsLevelsSinceTheLastConfirmedGeneration) {
  Designer d;
  const GenerationTarget target;
  d.SelectHarmonic(1);
  EXPECT_FALSE(d.modified());  // selecting changes no level
  d.MouseDown(kLeftButton, XOf(3), YOf(40), kEditor);
  EXPECT_TRUE(d.modified());
  const DesignGeneration unwritten = d.Generate(target);
  EXPECT_TRUE(d.modified()) << "files not written yet";
  d.MarkGenerated(unwritten);
  EXPECT_FALSE(d.modified());
  d.ChangeAmplitude(10);
  EXPECT_TRUE(d.modified());
  d.ChangeAmplitude(0);
  EXPECT_FALSE(d.modified()) << "levels are back to what was generated";
  d.Invert();
  EXPECT_TRUE(d.modified());
  d.WipeAll();
  EXPECT_TRUE(d.modified());
}

// No wave has been viewed here, so Generate itself must bring them all up to date. The result
// carries the levels it was made from, which MarkGenerated can later be given.
TEST(Generate, SynthesisesEveryWave) {
  Designer d;
  d.SelectHarmonic(1);
  d.Flat();
  const DesignGeneration g = d.Generate(GenerationTarget{});
  for (int w = 1; w <= kWaves; ++w) {
    EXPECT_EQ(d.designedWaves()[w - 1], SynthesiseWave(d.harmonicLevels(), w)) << w;
  }
  EXPECT_EQ(g.files.size(), 62u);
  EXPECT_EQ(g.levels, d.harmonicLevels());
}

// mentions is a piece of text the exception message must contain, so that the message names the
// argument and its value.
struct BadCallCase {
  const char* name;
  std::function<void(Designer&)> call;
  const char* mentions;
};

class BadCallTest : public ::testing::TestWithParam<BadCallCase> {};

// The ramp gives the designer state that a half-finished call could disturb; the arguments have to
// be checked before anything is written.
TEST_P(BadCallTest, IsRejectedByNameAndChangesNothing) {
  Designer d;
  DrawRamp(d, 3);
  const Snapshot before = Take(d);
  try {
    GetParam().call(d);
    ADD_FAILURE() << "accepted";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
  }
  EXPECT_EQ(Take(d), before);
}

// Most values sit just outside a limit: harmonics run from 1, waves end at 61 and the slider at
// 255. Caption indices start at 0, so 62 is already too high there while harmonic 62 is not what
// is refused.
INSTANTIATE_TEST_SUITE_P(
    Calls, BadCallTest,
    ::testing::Values(
        BadCallCase{"HarmonicZero", [](Designer& d) { d.SelectHarmonic(0); }, "harmonic 0"},
        BadCallCase{"Harmonic63", [](Designer& d) { d.SelectHarmonic(63); }, "harmonic 63"},
        BadCallCase{"SliderTooHigh", [](Designer& d) { d.ChangeAmplitude(256); }, "amplitude 256"},
        BadCallCase{"SliderTooLow", [](Designer& d) { d.ChangeAmplitude(-300); }, "amplitude -300"},
        BadCallCase{"Wave62", [](Designer& d) { d.ShowWave(62); }, "wave 62"},
        BadCallCase{"Button62", [](Designer& d) { d.harmonicCaption(62); }, "harmonic button 62"},
        BadCallCase{"NarrowEditor",
                    [](Designer& d) {
                      // A width of 40 gives 40 / 60 = 0 twips per column, which leaves no column
                      // to find the pointer in.
                      d.MouseDown(kLeftButton, 0, 0, {40, 2040, 0});
                    },
                    "width 40"},
        BadCallCase{"NarrowEditorMove",
                    [](Designer& d) {
                      d.MouseMove(kRightButton, 0, 0, {40, 2040, 0});
                    },
                    "width 40"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace ostrane
