// The designed scroll bar and caption label semantics on real widgets.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "winparts/caption_label.h"
#include "winparts/number_scroll_bar.h"

namespace winparts {
namespace {

// Takes the first argument of each recorded signal, in order of emission, so a single comparison
// checks how often a signal came, in what order and with which values.
std::vector<int> Values(const QSignalSpy& spy) {
  std::vector<int> values;
  for (const auto& args : spy) values.push_back(args.at(0).toInt());
  return values;
}

TEST(NumberScrollBar, ReversedVerticalBarShowsItsMinimumAtTheTop) {
  NumberScrollBar bar(Qt::Vertical, 15, 0, 0);
  bar.resize(16, 120);
  // A range from 15 down to 0 lies at toolkit positions -15 to 0. The toolkit's minimum is
  // therefore position -15, which reads back as 15.
  bar.triggerAction(QAbstractSlider::SliderToMinimum);  // thumb to the top end
  EXPECT_EQ(bar.Value(), 15);
  bar.triggerAction(QAbstractSlider::SliderToMaximum);  // bottom end
  EXPECT_EQ(bar.Value(), 0);
}

struct StepCase {
  const char* name;
  int minimum, maximum, start, smallStep, largeStep;
  QAbstractSlider::SliderAction action;
  int expected;
};

class Steps : public ::testing::TestWithParam<StepCase> {};

TEST_P(Steps, ArrowAndTrackClicksMoveByTheirSteps) {
  const StepCase& c = GetParam();
  NumberScrollBar bar(Qt::Vertical, c.minimum, c.maximum, c.start);
  bar.SetSteps(c.smallStep, c.largeStep);
  // The spy is attached after the range, start value and steps are set, so it records only what
  // the action itself raises.
  QSignalSpy spy(&bar, &NumberScrollBar::changed);
  bar.triggerAction(c.action);
  EXPECT_EQ(bar.Value(), c.expected);
  // A one-element list also fails on a second signal, so one click must raise exactly one change.
  EXPECT_EQ(Values(spy), std::vector<int>{c.expected});
}

// On the reversed note bar 51 sits at toolkit position -51. The down arrow adds 12 and gives -39,
// read as 39; a track click adds 1 and gives -50, read as 50. The wave bars ascend, so 246 + 10
// gives 256 directly.
INSTANTIATE_TEST_SUITE_P(
    Bars, Steps,
    ::testing::Values(
        // The note bar: 127 at the top, arrows by 12, track by 1.
        StepCase{"NoteDownArrow", 127, 0, 51, 12, 1, QAbstractSlider::SliderSingleStepAdd, 39},
        StepCase{"NoteUpArrow", 127, 0, 51, 12, 1, QAbstractSlider::SliderSingleStepSub, 63},
        StepCase{"NoteTrackBelow", 127, 0, 51, 12, 1, QAbstractSlider::SliderPageStepAdd, 50},
        StepCase{"WaveTrackRight", 246, 306, 246, 1, 10, QAbstractSlider::SliderPageStepAdd, 256},
        StepCase{"WaveArrowLeftAtEnd", 246, 306, 247, 1, 10, QAbstractSlider::SliderSingleStepSub,
                 246}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(NumberScrollBar, ChangedRunsAtOnceAndOnlyForARealChange) {
  NumberScrollBar bar(Qt::Horizontal, 246, 306, 246);
  QSignalSpy spy(&bar, &NumberScrollBar::changed);
  bar.SetValue(246);
  bar.SetMinimum(246);
  EXPECT_EQ(spy.count(), 0);
  // The count is read straight after the call with no event loop in between, so a queued signal
  // would fail here.
  bar.SetValue(250);
  ASSERT_EQ(spy.count(), 1) << "raised before SetValue returned";
  // The new maximum pulls 250 down to 248 and that counts as a change. The later 1000 is clamped
  // to the same 248, so it adds no third entry.
  bar.SetMaximum(248);  // clamps
  bar.SetValue(1000);   // clamped to what it holds
  EXPECT_EQ(Values(spy), (std::vector<int>{250, 248}));
}

TEST(NumberScrollBar, RangeTurnedAroundMidwayEndsAtTheSetValue) {
  NumberScrollBar bar(Qt::Horizontal, 246, 306, 247);
  QSignalSpy spy(&bar, &NumberScrollBar::changed);
  // A minimum of 1000 above the maximum of 306 reverses the range for a moment. Only the last
  // signal is checked, since the clamping on the way may raise others.
  bar.SetMinimum(1000);
  bar.SetMaximum(1249);
  bar.SetValue(1001);
  EXPECT_EQ(bar.Value(), 1001);
  EXPECT_EQ(Values(spy).back(), 1001);
}

TEST(NumberScrollBar, WithoutTrackingADragChangesOnlyOnRelease) {
  NumberScrollBar bar(Qt::Vertical, 255, 0, 0);
  bar.setTracking(false);
  QSignalSpy spy(&bar, &NumberScrollBar::changed);
  bar.setSliderDown(true);
  // With tracking off and the slider down, Qt moves only the slider position and leaves the value
  // alone. Release takes over the last position, -100, which reads as 100; the -200 before it is
  // never reported.
  bar.setSliderPosition(-200);  // toolkit position of 200 on a reversed bar
  bar.setSliderPosition(-100);
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(bar.Value(), 0);
  bar.setSliderDown(false);
  EXPECT_EQ(Values(spy), std::vector<int>{100});
  EXPECT_EQ(bar.Value(), 100);
}

TEST(NumberScrollBar, KeyboardMovesRaiseChanged) {
  NumberScrollBar bar(Qt::Horizontal, 0, 7, 0);
  bar.show();
  QSignalSpy spy(&bar, &NumberScrollBar::changed);
  // End has to come before Home: the bar starts at 0, so Home pressed first would change nothing
  // and raise no signal.
  QTest::keyClick(&bar, Qt::Key_End);
  QTest::keyClick(&bar, Qt::Key_Home);
  EXPECT_EQ(Values(spy), (std::vector<int>{7, 0}));
}

TEST(CaptionLabel, ChangeOfCaptionRunsDependantsOnlyForNewText) {
  CaptionLabel label(QStringLiteral("User Wave    1"));
  QSignalSpy spy(&label, &CaptionLabel::captionChanged);
  label.SetCaption(QStringLiteral("User Wave    1"));
  EXPECT_EQ(spy.count(), 0);
  // The new text differs from the old one only in its number of spaces, so the comparison of
  // captions has to be exact.
  label.SetCaption(QStringLiteral("User Wave  1"));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("User Wave  1"));
  EXPECT_EQ(label.text(), QStringLiteral("User Wave  1"));
}

}  // namespace
}  // namespace winparts
