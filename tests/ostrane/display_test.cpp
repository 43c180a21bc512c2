// The wave display: synthesised waves shown with the right mouse button, and
// the sine preview of a selected harmonic, read back from the painted lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "window_fixture.h"

namespace ostrane_test {
namespace {

using ostrane::Line;

// Right click in the level editor at wave w.
void ShowWave(WindowFixture& f, int w) {
  f.Press(Qt::RightButton, f.WaveTop(w));
  f.Release(Qt::RightButton, f.WaveTop(w));
}

TEST(WaveDisplay, AllLevelsZeroShowAFlatLineUnderTheCentreLine) {
  WindowFixture f;
  ShowWave(f, 1);
  EXPECT_EQ(f.LabelText("lblInfo"), "Wave 1");
  const std::vector<Line> lines = LinesOf(f.Display());
  ASSERT_EQ(lines.size(), 126u);
  const double w = f.Display()->InnerWidth();
  const double h = f.Display()->InnerHeight();
  for (std::size_t j = 0; j < lines.size(); j += 2) {
    // Blue centre line before every segment.
    EXPECT_EQ(lines[j], (Line{0, h / 2, w, h / 2, ostrane::kBlue}));
    EXPECT_EQ(lines[j + 1].colour, ostrane::kGreen);
    EXPECT_DOUBLE_EQ(lines[j + 1].y1, 127 / 259.0 * h);
    EXPECT_DOUBLE_EQ(lines[j + 1].y2, 127 / 259.0 * h);
  }
  EXPECT_EQ(lines[1].x1, 0);
  EXPECT_DOUBLE_EQ(lines.back().x2, w);
  ostrane::Samples flat;
  flat.fill(128);
  EXPECT_EQ(f.Core().designedWaves()[0], flat);
}

TEST(WaveDisplay, Harmonic1At255InWave5IsAHalfSine) {
  WindowFixture f;
  f.DrawTop(1, 5);
  ASSERT_EQ(f.Level(1, 5), 255);
  ShowWave(f, 5);
  EXPECT_EQ(f.LabelText("lblInfo"), "Wave 5");
  const std::vector<int> s = ShownSamples(f.Display());
  ASSERT_EQ(s.size(), 64u);
  // 128 + round(127.5 sin(3.141593 (k - 1) / 63)), limited to 255.
  EXPECT_EQ(s[0], 128);
  EXPECT_EQ(s[1], 134);
  EXPECT_EQ(s[16], 219);
  EXPECT_EQ(s[31], 255);
  EXPECT_EQ(s[32], 255);
  EXPECT_EQ(s[63], 128);
  for (int k = 0; k < 64; ++k) EXPECT_EQ(s[k], s[63 - k]) << "sample " << k + 1;
  EXPECT_TRUE(std::is_sorted(s.begin(), s.begin() + 32));
  // What is shown is what was stored.
  const auto& stored = f.Core().designedWaves()[4];
  EXPECT_EQ(std::vector<int>(stored.begin(), stored.end()), s);
}

TEST(WaveDisplay, Harmonics1And3At255ClipAndCancel) {
  WindowFixture f;
  f.DrawTop(1, 9);
  f.DrawTop(3, 9);
  ShowWave(f, 9);
  const std::vector<int> s = ShownSamples(f.Display());
  ASSERT_EQ(s.size(), 64u);
  for (int k = 1; k <= 64; ++k) {
    const bool clipped = (k >= 7 && k <= 20) || (k >= 45 && k <= 58);
    EXPECT_EQ(s[k - 1] == 255, clipped) << "entry " << k << " is " << s[k - 1];
  }
  EXPECT_EQ(s[31], 128);
  EXPECT_EQ(s[32], 128);
}

TEST(WaveDisplay, LevelsInWave7LeaveWave8Flat) {
  WindowFixture f;
  f.DrawTop(1, 7);
  f.DrawTop(2, 7);
  ShowWave(f, 8);
  EXPECT_EQ(ShownSamples(f.Display()), std::vector<int>(64, 128));
  ShowWave(f, 7);
  EXPECT_NE(ShownSamples(f.Display()), std::vector<int>(64, 128));
}

TEST(WaveDisplay, ShowingAWaveLeavesLevelsEditorAndStatusAlone) {
  WindowFixture f;
  f.DrawTop(2, 3);
  const QString status = f.StatusLine();
  const auto editor = f.Editor()->drawing();
  ShowWave(f, 3);
  EXPECT_EQ(f.StatusLine(), status);
  EXPECT_EQ(f.Editor()->drawing(), editor);
  EXPECT_EQ(f.Level(2, 3), 255);
  EXPECT_EQ(f.Harmonic(1)->text(), "2");
}

struct MoveCase {
  int column;  // inner pixel column of the move
  const char* shown;
};

TEST(WaveDisplay, RightDragFollowsTheColumnRule) {
  WindowFixture f;
  f.Press(Qt::RightButton, WindowFixture::Inside(f.Editor(), 0, 5));
  ASSERT_EQ(f.LabelText("lblInfo"), "Wave 1");
  // Columns are 123 twips; a move shows a wave only within the first 30.
  const MoveCase moves[] = {
      {8, "Wave 1"},     // 120: 120 into wave 1
      {9, "Wave 2"},     // 135: 12 into wave 2
      {16, "Wave 2"},    // 240: 117 into wave 2, nothing new
      {17, "Wave 3"},    // 255: 9 into wave 3
      {26, "Wave 4"},    // 390: 21 into wave 4
      {27, "Wave 4"},    // 405: 36 into wave 4, nothing new
      {100, "Wave 13"},  // 1500: 24 into wave 13
      {-1, "Wave 1"},    // -15: the remainder keeps the sign of X; left of the editor is wave 1
  };
  for (const MoveCase& m : moves) {
    f.Move(WindowFixture::Inside(f.Editor(), m.column, 5));
    EXPECT_EQ(f.LabelText("lblInfo"), m.shown) << "column " << m.column;
  }
  f.Release(Qt::RightButton, WindowFixture::Inside(f.Editor(), 100, 5));
  EXPECT_EQ(f.Core().selectedHarmonic(), 1);
  EXPECT_EQ(f.Level(1, 1), 0);
}

TEST(WaveDisplay, RightDragAcrossTheEditorSynthesisesEveryWaveItShows) {
  WindowFixture f;
  f.DrawTop(1, 30);
  f.Press(Qt::RightButton, f.WaveTop(1));
  for (int w = 2; w <= 61; ++w) {
    f.Move(f.WaveTop(w));
    EXPECT_EQ(f.LabelText("lblInfo"), QStringLiteral("Wave %1").arg(w));
  }
  f.Release(Qt::RightButton, f.WaveTop(61));
  // A synthesised wave starts at 128; an untouched row holds 0.
  for (int w = 1; w <= 61; ++w) EXPECT_EQ(f.Core().designedWaves()[w - 1][0], 128) << w;
  EXPECT_EQ(f.Core().designedWaves()[29][31], 255);
}

TEST(SinePreview, Harmonic1StartsAndEndsAt127AndPeaksAt254) {
  WindowFixture f;
  f.SelectHarmonic(1);
  EXPECT_EQ(f.LabelText("lblInfo"), "F1");
  const std::vector<int> p = ShownSamples(f.Display());
  ASSERT_EQ(p.size(), 64u);
  EXPECT_EQ(p.front(), 127);
  EXPECT_EQ(p.back(), 127);
  EXPECT_EQ(*std::max_element(p.begin(), p.end()), 254);
  EXPECT_EQ(*std::min_element(p.begin(), p.end()), 127);
  // The preview touches no designed wave.
  EXPECT_EQ(f.Core().designedWaves()[0][0], 0);
}

TEST(SinePreview, Harmonic62ShowsSixtyTwoHalfPeriods) {
  WindowFixture f;
  f.SelectHarmonic(62);
  const std::vector<int> p = ShownSamples(f.Display());
  ASSERT_EQ(p.size(), 64u);
  EXPECT_EQ(p.front(), 127);
  EXPECT_EQ(p.back(), 127);
  // Samples 2 to 63 fall in turn above and below the middle: one per half period.
  for (int k = 2; k <= 63; ++k) {
    EXPECT_EQ(p[k - 1] > 127, k % 2 == 0) << "sample " << k << " is " << p[k - 1];
    EXPECT_NE(p[k - 1], 127) << "sample " << k;
  }
}

}  // namespace
}  // namespace ostrane_test
