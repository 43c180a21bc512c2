// The harmonic editors on both sides, driven through their controls.
#include <gtest/gtest.h>

#include <cmath>

#include "velmora_fixture.h"
#include "wavloader/core/harmonics.h"
#include "wavloader/core/wave_plot.h"

namespace velmora_test {
namespace {

using wavloader::FrmAdd;
using wavloader::WaveArray;

// The harmonic wave expected when slider 0 alone is raised: half a sine period over 64 samples,
// resting on the centre value 128. Amplitude 100 starts at 128, peaks at 228 in the two middle
// samples and ends at 128. Nothing is limited here, so an amplitude above 127 would leave the
// range 0 to 255.
WaveArray HalfSine(int amplitude) {
  WaveArray w{};
  for (int i = 1; i <= 64; ++i) {
    w[i - 1] = static_cast<std::int16_t>(
        std::nearbyint(amplitude * std::sin(3.141593 * (i - 1) / 63)) + 128);
  }
  return w;
}

// What differs between the two sides' editors, plus the expected page step of the sliders. The
// name becomes part of the test name, so it must be unique and hold no spaces or punctuation.
struct EditorCase {
  const char* name;
  Side side;
  const char* objectName;
  const char* caption;
  int trackStep;
  const char* overflowName;
  const char* labelName;
  QSize client;
};

class Editor : public ::testing::TestWithParam<EditorCase> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so a member initializer may
  // already read it.
  Side side = GetParam().side;
};

TEST_P(Editor, TickingAdditiveShowsTheDesignedEditor) {
  Velmora v;
  FrmAdd* e = v.ShowEditor(side);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->isVisible());
  EXPECT_EQ(e->objectName(), GetParam().objectName);
  EXPECT_EQ(e->windowTitle(), GetParam().caption);
  EXPECT_EQ(e->size(), GetParam().client);
  // All 62 sliders share one object name, so they are counted by it; the loop below then samples
  // the first and the last.
  EXPECT_EQ(e->findChildren<winparts::NumberScrollBar*>("VScrollF").size(), 62);
  for (int n : {0, 61}) {
    // The range is upside down, 255 at the top and 0 at the bottom, so moving a thumb up raises
    // the amplitude.
    EXPECT_EQ(e->slider(n)->Minimum(), 255);
    EXPECT_EQ(e->slider(n)->Maximum(), 0);
    EXPECT_EQ(e->slider(n)->Value(), 0);
    EXPECT_EQ(e->slider(n)->pageStep(), GetParam().trackStep);
    EXPECT_EQ(e->slider(n)->singleStep(), 1);
    EXPECT_FALSE(e->slider(n)->hasTracking());
  }
  EXPECT_EQ(e->overflow()->objectName(), GetParam().overflowName);
  EXPECT_EQ(e->harmonicLabel()->objectName(), GetParam().labelName);
  EXPECT_TRUE(e->harmonicLabel()->text().isEmpty());
  EXPECT_EQ(e->zeroAll()->text(), "Zero All");
  EXPECT_EQ(e->exclusive()->text(), "Exclusive");
  EXPECT_EQ(v.state(side).waves.wave, Flat(0)) << "showing changes no wave";
}

TEST_P(Editor, SliderMoveLabelsTheHarmonicAndMixesIntoTheFileWave) {
  Velmora v;
  v.AddFile("flat.wav", WavOfSamples(Flat(100)));
  v.ClickFile(side, "flat.wav");
  FrmAdd* e = v.ShowEditor(side);
  e->slider(0)->triggerAction(QAbstractSlider::SliderSingleStepSub);  // up arrow: 0 -> 1
  EXPECT_EQ(e->slider(0)->Value(), 1);
  EXPECT_EQ(e->harmonicLabel()->text(), "F1");
  e->slider(0)->SetValue(100);
  const auto& waves = v.state(side).waves;
  EXPECT_EQ(waves.harmonicWave, HalfSine(100));
  // Mixing adds the two waves and takes the centre offset off once: at the peak 100 + 228 - 128 =
  // 200. The sum stays between 100 and 200, so no limiting is needed in the expectation.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(waves.wave[i], 100 + HalfSine(100)[i] - 128) << i;
  EXPECT_EQ(waves.fileWave, Flat(100)) << "the loaded copy stays";
  e->slider(61)->SetValue(3);
  EXPECT_EQ(e->harmonicLabel()->text(), "F62");
}

TEST_P(Editor, ExclusiveTakesTheHarmonicWaveAlone) {
  Velmora v;
  v.AddFile("ramp.wav", WavOfSamples(Ramp(0, 3)));
  v.ClickFile(side, "ramp.wav");
  FrmAdd* e = v.ShowEditor(side);
  v.Click(e->exclusive());
  EXPECT_EQ(v.state(side).waves.wave, Flat(0)) << "no update yet: the harmonic wave is still 0";
  e->slider(0)->SetValue(100);
  EXPECT_EQ(v.state(side).waves.wave, HalfSine(100));
  v.Click(e->exclusive());
  WaveArray expected{};
  for (int i = 0; i < 64; ++i) {
    // Unticking mixes the file wave back in. At sample 45 that is 135 + 206 - 128 = 213, about the
    // highest sum here, so the clamp does not alter this ramp.
    expected[i] = static_cast<std::int16_t>(std::clamp(3 * i + HalfSine(100)[i] - 128, 0, 255));
  }
  EXPECT_EQ(v.state(side).waves.wave, expected);
}

// Toggling Exclusive remixes without computing the harmonic wave, which is still all 0 rather than
// 128. The mix therefore loses 128 per sample: sample 32 goes from 128 to 0, sample 63 from 252 to
// 124, and lower samples stop at 0.
TEST_P(Editor, ExclusiveUntickedBeforeAnyUpdateSubtractsTheOffset) {
  Velmora v;
  v.AddFile("ramp.wav", WavOfSamples(Ramp(0, 4)));
  v.ClickFile(side, "ramp.wav");
  FrmAdd* e = v.ShowEditor(side);
  v.Click(e->exclusive());
  v.Click(e->exclusive());
  for (int i = 0; i < 64; ++i)
    EXPECT_EQ(v.state(side).waves.wave[i], std::max(0, 4 * i - 128)) << i;
}

// Unlike Exclusive, OverFlow recomputes the harmonic wave. With all sliders at 0 that gives 128
// throughout, which cancels the offset taken off in the mix.
TEST_P(Editor, OverFlowOnAFreshEditorGivesTheCentreLine) {
  Velmora v;
  v.AddFile("ramp.wav", WavOfSamples(Ramp(0, 4)));
  v.ClickFile(side, "ramp.wav");
  FrmAdd* e = v.ShowEditor(side);
  v.Click(e->overflow());
  EXPECT_EQ(v.state(side).waves.harmonicWave, Flat(128));
  EXPECT_EQ(v.state(side).waves.wave, Ramp(0, 4)) << "added to the file wave: unchanged";
  EXPECT_TRUE(e->harmonicLabel()->text().isEmpty()) << "OverFlow keeps the label";
  v.Click(e->exclusive());
  EXPECT_EQ(v.state(side).waves.wave, Flat(128));
}

TEST_P(Editor, OverFlowFoldsPeaksInsteadOfCuttingThem) {
  Velmora v;
  FrmAdd* e = v.ShowEditor(side);
  v.Click(e->exclusive());
  e->slider(0)->SetValue(255);
  // Taken as a copy, because the OverFlow click below replaces the wave in the state.
  const WaveArray cut = v.state(side).waves.wave;
  v.Click(e->overflow());
  const WaveArray folded = v.state(side).waves.harmonicWave;
  wavloader::Amplitudes a{};
  a[0] = 255;
  EXPECT_EQ(folded, wavloader::HarmonicWave(a, true));
  EXPECT_EQ(cut, wavloader::HarmonicWave(a, false));
  EXPECT_NE(folded, cut);
  // At sample 32 the sine is about 0.9997, and 255 times that rounds back to 255, so the sample
  // equals the limit function applied to the full amplitude.
  EXPECT_EQ(folded[32], wavloader::LimitAndOffset(255, true));  // the peak, folded
}

TEST_P(Editor, PlotAfterAnEditDrawsTheCentreFirstWithZeroAtTheBottom) {
  Velmora v;
  FrmAdd* e = v.ShowEditor(side);
  v.Click(e->exclusive());
  e->slider(1)->SetValue(255);
  const auto lines = v.w().side(side).picture()->lines();
  // One centre line and 63 segments joining 64 samples. The segment that starts at sample i is
  // therefore lines[i + 1].
  ASSERT_EQ(lines.size(), 64u);
  EXPECT_EQ(lines[0].colour, winparts::kCentreLineColour);
  EXPECT_EQ(lines[1].colour, winparts::kTraceColour);
  const double h = v.w().side(side).picture()->InnerHeight();
  const auto& wave = v.state(side).waves.wave;
  // The second harmonic at full amplitude swings far enough below the centre to be cut to 0, which
  // supplies the sample that must touch the bottom edge.
  const auto zero = std::find(wave.begin(), wave.end(), 0);
  ASSERT_NE(zero, wave.end());
  const auto i = static_cast<std::size_t>(zero - wave.begin());
  EXPECT_DOUBLE_EQ(lines[i + 1].y1, h) << "0 on the bottom edge";
}

// Inverting changes the current wave but not the loaded copy. An edit mixes from that copy again,
// so the ramp comes back upright.
TEST_P(Editor, InversionIsLostAtTheNextEdit) {
  Velmora v;
  v.AddFile("ramp.wav", WavOfSamples(Ramp(0, 4)));
  v.ClickFile(side, "ramp.wav");
  v.Click(v.w().side(side).invert());
  FrmAdd* e = v.ShowEditor(side);
  v.Click(e->overflow());  // all sliders at 0: the harmonic wave is the centre
  EXPECT_EQ(v.state(side).waves.wave, Ramp(0, 4));
}

TEST_P(Editor, DraggingUpdatesOnlyWhenTheThumbIsLetGo) {
  Velmora v;
  FrmAdd* e = v.ShowEditor(side);
  e->slider(4)->setSliderDown(true);
  // The scroll bar's own position is the negated amplitude, so -200 stands for 200. With tracking
  // off, the position moves now but the value follows on release.
  e->slider(4)->setSliderPosition(-200);
  EXPECT_TRUE(e->harmonicLabel()->text().isEmpty());
  EXPECT_EQ(v.state(side).waves.harmonicWave, Flat(0));
  e->slider(4)->setSliderDown(false);
  EXPECT_EQ(e->harmonicLabel()->text(), "F5");
  EXPECT_EQ(e->slider(4)->Value(), 200);
  EXPECT_NE(v.state(side).waves.harmonicWave, Flat(0));
}

TEST_P(Editor, HidingKeepsTheEditorClosingDiscardsIt) {
  Velmora v;
  FrmAdd* e = v.ShowEditor(side);
  QCheckBox* additive = v.w().side(side).additive();
  e->slider(2)->SetValue(40);
  v.Click(e->overflow());
  v.Click(additive);  // untick: hide
  EXPECT_FALSE(e->isVisible());
  EXPECT_EQ(v.w().editor(side), e);
  v.Click(additive);  // tick: the same window, as it was
  EXPECT_EQ(v.w().editor(side), e);
  EXPECT_TRUE(e->isVisible());
  EXPECT_EQ(e->slider(2)->Value(), 40);
  EXPECT_TRUE(e->overflow()->isChecked());
  EXPECT_EQ(e->harmonicLabel()->text(), "F3");

  // Copies, so that the comparison after closing is against the state from before it.
  const WaveArray harmonic = v.state(side).waves.harmonicWave;
  const WaveArray wave = v.state(side).waves.wave;
  e->close();  // the user closes the window
  EXPECT_FALSE(additive->isChecked());
  EXPECT_EQ(v.w().editor(side), nullptr);
  EXPECT_EQ(v.state(side).waves.harmonicWave, harmonic) << "closing clears no array";
  EXPECT_EQ(v.state(side).waves.wave, wave);
  // Qt carries out deferred deletes from an event loop, and none is running here. Sending them by
  // hand lets a closed editor waiting for deletion go before a new one is opened.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  FrmAdd* fresh = v.ShowEditor(side);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->slider(2)->Value(), 0);
  EXPECT_FALSE(fresh->overflow()->isChecked());
  EXPECT_FALSE(fresh->exclusive()->isChecked());
  EXPECT_TRUE(fresh->harmonicLabel()->text().isEmpty());
}

TEST_P(Editor, ZeroAllRunsOnePassPerMovedSliderAndEndsOnTheLast) {
  Velmora v;
  FrmAdd* e = v.ShowEditor(side);
  v.Click(e->exclusive());
  // Set in the order 3, 7, 1, so the label reads F2 before Zero All. Ending on F8 afterwards shows
  // that the sliders are cleared by rising index, not in the order they were set.
  e->slider(3)->SetValue(50);
  e->slider(7)->SetValue(60);
  e->slider(1)->SetValue(70);
  int passes = 0;
  // Connected after the sliders were set, so the count covers Zero All alone. Sliders already at 0
  // do not change, which is why a second click adds no pass.
  QObject::connect(e->slider(1), &winparts::NumberScrollBar::changed, e, [&] { ++passes; });
  QObject::connect(e->slider(3), &winparts::NumberScrollBar::changed, e, [&] { ++passes; });
  QObject::connect(e->slider(7), &winparts::NumberScrollBar::changed, e, [&] { ++passes; });
  v.Click(e->zeroAll());
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(e->harmonicLabel()->text(), "F8") << "slider 7 is the last to change";
  EXPECT_EQ(v.state(side).waves.wave, Flat(128));
  passes = 0;
  v.Click(e->zeroAll());
  EXPECT_EQ(passes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, Editor,
    ::testing::Values(EditorCase{"Start", Side::Start, "frmAddStart", "StartWave", 32,
                                 "chkStartOverFlow", "lblStartHarm", QSize(514, 131)},
                      EditorCase{"End", Side::End, "frmAddEnd", "EndWave", 32, "chkEndOverFlow",
                                 "lblEndHarm", QSize(513, 118)}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Both editors are open at once, yet an edit on the start side must leave the end side's waves at
// 0 and its picture undrawn.
TEST(Editors, EachSideHasItsOwn) {
  Velmora v;
  FrmAdd* start = v.ShowEditor(Side::Start);
  FrmAdd* end = v.ShowEditor(Side::End);
  ASSERT_NE(start, end);
  v.Click(start->exclusive());
  start->slider(0)->SetValue(100);
  EXPECT_EQ(v.state(Side::Start).waves.wave, HalfSine(100));
  EXPECT_EQ(v.state(Side::End).waves.wave, Flat(0));
  EXPECT_EQ(v.state(Side::End).waves.harmonicWave, Flat(0));
  EXPECT_TRUE(v.w().side(Side::End).picture()->lines().empty());
}

}  // namespace
}  // namespace velmora_test
