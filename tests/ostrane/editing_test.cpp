// Level editing through real mouse events and buttons on the window.
#include <gtest/gtest.h>

#include "window_fixture.h"

namespace ostrane_test {
namespace {

using ostrane::Line;

constexpr char kShortStatus1[] = "Harmonic:  F1 Wave no:   Amplitude: ";

// Levels of harmonic h in wave order; wave w is at index w - 1.
std::vector<int> Row(const WindowFixture& f, int h) {
  std::vector<int> row;
  for (int w = 1; w <= 61; ++w) row.push_back(f.Level(h, w));
  return row;
}

TEST(Geometry, DesignedEditorGivesColumnsOf123Twips) {
  WindowFixture f;
  // 7455 x 2055 twips with a two-pixel border: 493 x 133 pixels inside.
  EXPECT_EQ(f.Editor()->InnerWidth(), 7395);
  // One pixel is 15 twips: 2055 / 15 = 137 pixels, less 4 for the two borders, is 133, and 133 *
  // 15 = 1995.
  EXPECT_EQ(f.Editor()->InnerHeight(), 1995);
  f.DrawTop(1, 61);
  // 61 waves are joined by 60 segments. The last one ends at 7380, 15 twips short of the inner
  // width.
  ASSERT_EQ(LinesOf(f.Editor()).size(), 60u);
  EXPECT_EQ(LinesOf(f.Editor()).back().x2, 60 * 123);
}

// Nothing is selected in a new window, so the press itself has to select harmonic 1 before it can
// set a level.
TEST(MouseEdit, FirstMouseDownAtTheTopLeftSelectsHarmonic1AndSetsLevel255) {
  WindowFixture f;
  f.Press(Qt::LeftButton, f.Corner());
  EXPECT_EQ(f.Core().selectedHarmonic(), 1);
  EXPECT_EQ(f.Level(1, 1), 255);
  // Harmonic() takes an index from 0, so 0 is the button of harmonic 1. Its caption turns from a
  // blank to the number once the harmonic is drawn.
  EXPECT_EQ(f.Harmonic(0)->text(), "1");
  EXPECT_EQ(f.StatusLine(), "Harmonic:  F1 Wave no:  1 Amplitude: 255");
  // The sine preview of harmonic 1 is shown; the labels stay as they were.
  EXPECT_EQ(ShownSamples(f.Display()).front(), 127);
  EXPECT_EQ(ShownSamples(f.Display()).size(), 64u);
  EXPECT_EQ(f.LabelText("lblInfo"), "");
  EXPECT_EQ(f.LabelText("lblHarmonic"), "");
  EXPECT_EQ(f.Button("CmdWipeHarmonic")->text(), "Wipe ");
  // The curve: wave 1 on the top edge, the rest a 256th above the bottom.
  const std::vector<Line> lines = LinesOf(f.Editor());
  ASSERT_EQ(lines.size(), 60u);
  EXPECT_EQ(lines[0].x1, 0);
  EXPECT_EQ(lines[0].y1, 0);
  // Level 0 is drawn at 1987.3 of 1995 twips, so a flat curve at 0 does not fall on the bottom
  // edge.
  EXPECT_DOUBLE_EQ(lines[0].y2, 255 * 1995 / 256.0);
  EXPECT_EQ(lines[0].colour, ostrane::kGreen);
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_DOUBLE_EQ(lines[i].y1, 255 * 1995 / 256.0);
  f.Release(Qt::LeftButton, f.Corner());
}

struct PointCase {
  const char* name;
  int column;  // inner pixel column
  int row;     // inner pixel row
  int wave;
  int level;
};

void PrintTo(const PointCase& c, std::ostream* os) {
  *os << c.name;
}

class PositionRule : public ::testing::TestWithParam<PointCase> {};

// A pixel is turned into twips by 15; the wave is X / 123 + 1 and the level 255 * (1995 - Y) /
// 1995, both cut to whole numbers. Row 10 is Y = 150 and gives 235.8, stored as 235.
TEST_P(PositionRule, SetsTheLevelUnderThePointer) {
  const PointCase& c = GetParam();
  WindowFixture f;
  // Any harmonic but 1, so that an edit going to the default selection would be noticed.
  f.SelectHarmonic(2);
  f.Draw(WindowFixture::Inside(f.Editor(), c.column, c.row));
  EXPECT_EQ(f.StatusLine(),
            QStringLiteral("Harmonic:  F2 Wave no:  %1 Amplitude: %2").arg(c.wave).arg(c.level));
  EXPECT_EQ(f.Level(2, c.wave), c.level);
}

// Columns are 123 twips (8.2 pixels); the inner height is 1995 twips.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionRule,
    ::testing::Values(PointCase{"TopLeft", 0, 0, 1, 255},
                      PointCase{"LastPixelOfWave1", 8, 10, 1, 235},   // 120 twips; 255*1845/1995
                      PointCase{"FirstPixelOfWave2", 9, 10, 2, 235},  // 135 twips
                      PointCase{"Middle", 246, 66, 31, 128},     // 3690 / 123 = 30; 255*1005/1995
                      PointCase{"BottomEdge", 100, 133, 13, 0},  // Y = H
                      PointCase{"BelowTheEditor", 100, 200, 13, 0},     // limited to 0
                      PointCase{"AboveTheEditor", 100, -40, 13, 255},   // limited to 255
                      PointCase{"LeftOfTheEditor", -30, 0, 1, 255},     // X < 0: wave 1
                      PointCase{"RightOfTheEditor", 700, 0, 61, 255}),  // limited to 61
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(MouseEdit, DragPastTheRightEdgeEndsAtWave61) {
  WindowFixture f;
  f.SelectHarmonic(4);
  const int right = f.Editor()->contentsRect().width();
  f.Press(Qt::LeftButton, WindowFixture::Inside(f.Editor(), 0, 20));
  // Steps of 40 pixels are 600 twips, almost five columns. The first move goes from wave 1 to wave
  // 5; x = 480 is still wave 59 and x = 520 is past the edge and limited to 61, so neither wave 2
  // nor wave 60 is touched.
  for (int x = 40; x < right + 100; x += 40) f.Move(WindowFixture::Inside(f.Editor(), x, 20));
  f.Release(Qt::LeftButton, WindowFixture::Inside(f.Editor(), right + 100, 20));
  // Row 20 is Y = 300 twips: 255 * 1695 / 1995 = 216.
  EXPECT_EQ(f.StatusLine(), "Harmonic:  F4 Wave no:  61 Amplitude: 216");
  EXPECT_EQ(f.Level(4, 61), 216);
  EXPECT_EQ(f.Level(4, 1), 216);
  // One level per move: waves the drag jumped over keep theirs.
  EXPECT_EQ(f.Level(4, 2), 0);
  EXPECT_EQ(f.Level(4, 60), 0);
  EXPECT_EQ(f.Harmonic(3)->text(), "4");
}

// A level is set only while the left button is the one button held. The right press and the move
// go to the bottom edge, where an edit would write 0. Once the right button is up, the drag goes
// on without a new left press.
TEST(MouseEdit, TwoButtonsHeldEditNothing) {
  WindowFixture f;
  f.SelectHarmonic(1);
  f.Press(Qt::LeftButton, f.WaveTop(3));
  ASSERT_EQ(f.Level(1, 3), 255);
  f.Press(Qt::RightButton, f.WaveBottom(3));
  f.Move(f.WaveBottom(5));
  EXPECT_EQ(f.Level(1, 3), 255);
  EXPECT_EQ(f.Level(1, 5), 0);
  EXPECT_EQ(f.StatusLine(), "Harmonic:  F1 Wave no:  3 Amplitude: 255");
  f.Release(Qt::RightButton, f.WaveBottom(5));
  f.Move(f.WaveTop(5));  // the left button alone again
  EXPECT_EQ(f.Level(1, 5), 255);
  f.Release(Qt::LeftButton, f.WaveTop(5));
}

// The edit takes the shifted levels as the new baseline and puts the slider back to 0. If that
// reset shifted the old baseline instead, wave 1 would fall from 40 back to 0.
TEST(MouseEdit, MovesTheSliderBackToZeroAndShiftsNothing) {
  WindowFixture f;
  f.SelectHarmonic(2);
  f.Draw(f.WaveBottom(1));
  f.Amplitude()->SetValue(40);
  ASSERT_EQ(f.Level(2, 1), 40);
  f.Draw(f.WaveTop(2));
  EXPECT_EQ(f.Amplitude()->Value(), 0);
  EXPECT_EQ(f.Core().amplitude(), 0);
  // The edit's baseline is the shifted curve with the new level.
  EXPECT_EQ(f.Level(2, 1), 40);
  EXPECT_EQ(f.Level(2, 2), 255);
  EXPECT_EQ(f.Level(2, 3), 40);
  // Moving the slider back writes the short status, without wave and level. An edit made with the
  // slider already at 0 shows both.
  EXPECT_EQ(f.StatusLine(), "Harmonic:  F2 Wave no:   Amplitude: ");
}

TEST(Buttons, CopyAndPasteAcrossHarmonics) {
  WindowFixture f;
  f.SelectHarmonic(3);
  f.Draw(f.WaveTop(1));
  f.Draw(WindowFixture::Inside(f.Editor(), f.ColumnOf(20), 66));
  f.Click(f.Button("CmdCopyHarmonic"));
  f.Click(f.Harmonic(4));
  // Leaves the slider away from 0, so the test can see that Paste resets it and does not shift the
  // pasted curve by -30.
  f.Amplitude()->SetValue(-30);
  f.Click(f.Button("CmdPasteHarmonic"));
  EXPECT_EQ(Row(f, 5), Row(f, 3));
  EXPECT_EQ(f.Level(5, 20), 128);
  EXPECT_EQ(f.Harmonic(4)->text(), "5");
  EXPECT_EQ(f.Amplitude()->Value(), 0);
  EXPECT_EQ(f.StatusLine(), "Harmonic:  F5 Wave no:   Amplitude: ");
  // With the pasted curve as baseline, the next slider move starts from it and not from the old
  // row.
  EXPECT_EQ(f.Core().levelBaseline(), f.Core().harmonicLevels().row(5));
}

// Invert replaces each level v by 255 - v, so a row of zeros becomes 255, drawn at y = 0.
TEST(Buttons, InvertOnAFreshCurveGivesALineAlongTheTop) {
  WindowFixture f;
  f.SelectHarmonic(7);
  f.Click(f.Button("CmdInvert"));
  EXPECT_EQ(Row(f, 7), std::vector<int>(61, 255));
  for (const Line& line : LinesOf(f.Editor())) {
    EXPECT_EQ(line.y1, 0);
    EXPECT_EQ(line.y2, 0);
  }
  EXPECT_EQ(f.Harmonic(6)->text(), " ");  // Invert leaves the caption
  EXPECT_EQ(f.StatusLine(), "Harmonic:  F7 Wave no:   Amplitude: ");
}

// Invert turns 228 into 27 and 100 into 155 and makes these the baseline, but leaves the slider at
// 100. The next move adds the slider's full value, not the difference: at 90, wave 10 becomes 27 +
// 90 = 117. At 200, wave 11 would be 355 and is held at 255; the baseline keeps 155, so nothing is
// lost by the limit.
TEST(Buttons, SliderAndInvertInterplay) {
  WindowFixture f;
  f.SelectHarmonic(1);
  f.Draw(WindowFixture::Inside(f.Editor(), f.ColumnOf(10), 66));  // level 128 at wave 10
  f.Amplitude()->SetValue(100);
  ASSERT_EQ(f.Level(1, 10), 228);
  ASSERT_EQ(f.Level(1, 11), 100);
  f.Click(f.Button("CmdInvert"));
  EXPECT_EQ(f.Level(1, 10), 27);
  EXPECT_EQ(f.Level(1, 11), 155);
  EXPECT_EQ(f.Amplitude()->Value(), 100);
  f.Amplitude()->SetValue(90);
  EXPECT_EQ(f.Level(1, 10), 117);
  EXPECT_EQ(f.Level(1, 11), 245);
  f.Amplitude()->SetValue(200);
  EXPECT_EQ(f.Level(1, 11), 255);  // limited
  f.Amplitude()->SetValue(0);
  EXPECT_EQ(f.Level(1, 11), 155);  // the baseline comes back exactly
}

// Wipe clears the row but not the baseline. A slider move to 20 therefore gives the drawn curve
// plus 20: 128 becomes 148 and the zeros become 20, with nothing limited.
TEST(Buttons, WipeThenSliderBringsTheBaselineBack) {
  WindowFixture f;
  f.SelectHarmonic(4);
  f.Draw(WindowFixture::Inside(f.Editor(), f.ColumnOf(5), 66));
  const std::vector<int> drawn = Row(f, 4);
  f.Click(f.Button("CmdWipeHarmonic"));
  EXPECT_EQ(Row(f, 4), std::vector<int>(61, 0));
  EXPECT_EQ(f.Harmonic(3)->text(), "");
  EXPECT_EQ(f.Button("CmdWipeHarmonic")->text(), "Wipe");
  for (const Line& line : LinesOf(f.Editor())) EXPECT_DOUBLE_EQ(line.y1, 255 * 1995 / 256.0);
  f.Amplitude()->SetValue(20);
  std::vector<int> shifted = drawn;
  for (int& v : shifted) v += 20;
  EXPECT_EQ(Row(f, 4), shifted);
}

// With no harmonic selected (-1) there is no row to flatten, so all 62 are checked to be still 0.
TEST(Buttons, FlatWithoutSelectionOnlyResetsTheSlider) {
  WindowFixture f;
  f.Amplitude()->SetValue(30);
  f.Click(f.Button("CmdFlat"));
  EXPECT_EQ(f.Amplitude()->Value(), 0);
  EXPECT_EQ(f.Core().selectedHarmonic(), -1);
  for (int h = 1; h <= 62; ++h) EXPECT_EQ(Row(f, h), std::vector<int>(61, 0)) << h;
  EXPECT_EQ(f.StatusLine(), "");
  EXPECT_EQ(f.Harmonic(0)->text(), " ");
}

TEST(Buttons, FlatSetsTheCurveTo128) {
  WindowFixture f;
  f.SelectHarmonic(62);
  // A slider left at -10 must not pull the flat curve down to 118; Flat resets it.
  f.Amplitude()->SetValue(-10);
  f.Click(f.Button("CmdFlat"));
  EXPECT_EQ(Row(f, 62), std::vector<int>(61, 128));
  EXPECT_EQ(f.Harmonic(61)->text(), "62");
  EXPECT_EQ(f.Amplitude()->Value(), 0);
  EXPECT_EQ(f.StatusLine(), "Harmonic:  F62 Wave no:   Amplitude: ");
}

TEST(Buttons, WipeAllResetsTheSelectionToHarmonic1) {
  WindowFixture f;
  f.DrawTop(3, 2);
  f.DrawTop(9, 4);
  f.Click(f.Button("CmdWipeAll"));
  // The selection goes to 1 while lblHarmonic still reads F9, so the label does not tell which
  // harmonic the next edit changes.
  EXPECT_EQ(f.Core().selectedHarmonic(), 1);
  for (int h = 1; h <= 62; ++h) EXPECT_EQ(Row(f, h), std::vector<int>(61, 0)) << h;
  for (int i = 0; i < 62; ++i) EXPECT_EQ(f.Harmonic(i)->text(), "") << i;
  EXPECT_TRUE(f.Editor()->drawing().empty());
  EXPECT_TRUE(f.Display()->drawing().empty());
  EXPECT_EQ(f.LabelText("lblHarmonic"), "F9");
  // The next mouse edit changes harmonic 1.
  f.Draw(f.WaveTop(6));
  EXPECT_EQ(f.Level(1, 6), 255);
  EXPECT_EQ(f.Level(9, 6), 0);
  EXPECT_EQ(f.Harmonic(0)->text(), "1");
}

// Selecting a harmonic does not apply the slider: at 12 the row stays 0 until the slider moves.
TEST(Selection, ButtonSelectsItsHarmonicAndKeepsTheSlider) {
  WindowFixture f;
  f.Amplitude()->SetValue(12);
  f.Click(f.Harmonic(5));
  EXPECT_EQ(f.Core().selectedHarmonic(), 6);
  EXPECT_EQ(f.LabelText("lblHarmonic"), "F6");
  EXPECT_EQ(f.LabelText("lblInfo"), "F6");
  EXPECT_EQ(f.Button("CmdWipeHarmonic")->text(), "Wipe F6");
  EXPECT_EQ(f.StatusLine(), "Harmonic:  F6 Wave no:   Amplitude: ");
  EXPECT_EQ(f.Amplitude()->Value(), 12);
  EXPECT_EQ(Row(f, 6), std::vector<int>(61, 0));
  EXPECT_EQ(LinesOf(f.Editor()).size(), 60u);
}

// The amplitude is stored even without a selection, but no row is shifted and nothing is drawn.
TEST(Selection, SliderWhileNothingIsSelectedChangesNoLevel) {
  WindowFixture f;
  f.Amplitude()->SetValue(-200);
  EXPECT_EQ(f.Core().amplitude(), -200);
  EXPECT_EQ(Row(f, 1), std::vector<int>(61, 0));
  EXPECT_TRUE(f.Editor()->drawing().empty());
}

// The range runs backwards, with a minimum above the maximum, so values fall from top to bottom. A
// page step towards the maximum takes 0 to -10, and SliderToMinimum gives 255, which lifts the
// zero row to 255.
TEST(Slider, DesignedRangeRunsFrom255AtTheTop) {
  WindowFixture f;
  winparts::NumberScrollBar* bar = f.Amplitude();
  EXPECT_EQ(bar->Minimum(), 255);
  EXPECT_EQ(bar->Maximum(), -255);
  EXPECT_EQ(bar->Value(), 0);
  f.SelectHarmonic(1);
  // A track click below the thumb moves towards the maximum by the large step.
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(bar->Value(), -10);
  EXPECT_EQ(f.Core().amplitude(), -10);
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(bar->Value(), 255);
  EXPECT_EQ(Row(f, 1), std::vector<int>(61, 255));
}

TEST(Errors, AnEditorTooNarrowIsReportedAndEndsNothing) {
  WindowFixture f;
  // Selected at full width, so the one message expected below comes from the edit.
  f.SelectHarmonic(1);
  f.Editor()->resize(6, f.Editor()->height());  // 2 pixels inside: 30 twips, not 60
  f.Draw(f.Corner());
  ASSERT_EQ(f.dialogs.shown.size(), 1u);
  EXPECT_TRUE(f.dialogs.shown[0].text.contains("level editor width 30"))
      << f.dialogs.shown[0].text.toStdString();
  EXPECT_EQ(f.dialogs.shown[0].title, "Ostrane");
  // The width is refused before a level is written, so the row is still all 0.
  EXPECT_EQ(Row(f, 1), std::vector<int>(61, 0));
  EXPECT_TRUE(f.window->isVisible());
}

}  // namespace
}  // namespace ostrane_test
