// The audition group driven with real mouse buttons through QTest.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include "parts_fixture.h"
#include "sendwt/midi_messages.h"

namespace winparts_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Channel and note are raw bar values, counted from 0. An empty expected list means that neither
// the press nor the release may send.
struct PressCase {
  const char* name;
  Qt::MouseButton button;
  int note;
  int channel;
  std::vector<Bytes> expected;  // press, then release
};

class AuditionPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(AuditionPress, SendsNoteOnThenNoteOffByTheButton) {
  const PressCase& c = GetParam();
  PartsWindow w(LoaderLikeConfig());
  // Item 0 is the program's own port, so item 1 opens port 0. Without a chosen port the press
  // would raise a warning box, and the check on shown boxes at the end would fail.
  w.parts->midi().PortItems()[1]->trigger();
  winparts::AuditionGroup& group = w.parts->audition();
  group.channel()->SetValue(c.channel);
  group.note()->SetValue(c.note);
  // A change of the note bar can send a note of its own, so the set-up's messages are dropped and
  // only the two mouse events are compared.
  w.output.handed.clear();

  QTest::mousePress(group.button(), c.button);
  QTest::mouseRelease(group.button(), c.button);
  EXPECT_EQ(w.output.HandedBytes(), c.expected);
  EXPECT_TRUE(w.dialogs.shown.empty());
}

// Left plays the bar's note, middle 4 semitones above it and right 7 above. Middle with note 60 on
// channel 2 gives 60 + 4 = 64 under status 0x90 + 2 = 0x92, then 0x82 for the release. Right still
// plays 127 from 120, while 121 would give 128, which no MIDI data byte can hold.
INSTANTIATE_TEST_SUITE_P(
    Buttons, AuditionPress,
    ::testing::Values(
        PressCase{"Left", Qt::LeftButton, 51, 0, {{0x90, 51, 127}, {0x80, 51, 127}}},
        PressCase{"Middle", Qt::MiddleButton, 60, 2, {{0x92, 64, 127}, {0x82, 64, 127}}},
        PressCase{"Right", Qt::RightButton, 60, 0, {{0x90, 67, 127}, {0x80, 67, 127}}},
        PressCase{"RightTop", Qt::RightButton, 120, 15, {{0x9F, 127, 127}, {0x8F, 127, 127}}},
        // Above the highest note: nothing for the press nor its release.
        PressCase{"RightTooHigh", Qt::RightButton, 121, 0, {}},
        PressCase{"MiddleTooHigh", Qt::MiddleButton, 124, 0, {}},
        PressCase{"LeftAtTop", Qt::LeftButton, 127, 0, {{0x90, 127, 127}, {0x80, 127, 127}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Audition, ReleaseOfAnyButtonReturnsToTheButtonThroughTheWindow) {
  PartsWindow w(LoaderLikeConfig());
  w.parts->midi().PortItems()[1]->trigger();
  QWidget* button = w.parts->audition().button();
  QWindow* window = w.window->windowHandle();
  // windowHandle is null until the widget has a native window. The events go to that window
  // instead of to the button, so Qt itself has to route the release back to the widget that took
  // the press.
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  const QPoint on = button->mapTo(w.window.get(), button->rect().center());
  const QPoint off = on + QPoint(0, 200);  // let go away from the button
  for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
    QTest::mousePress(window, b, {}, on);
    QTest::mouseRelease(window, b, {}, off);
  }
  // The bar still holds its start value 51, so right gives 58, middle 55 and left 51. Each release
  // has to stop the note of its own press, although the pointer is then 200 pixels lower.
  EXPECT_EQ(w.output.HandedBytes(), (std::vector<Bytes>{{0x90, 58, 127},
                                                        {0x80, 58, 127},
                                                        {0x90, 55, 127},
                                                        {0x80, 55, 127},
                                                        {0x90, 51, 127},
                                                        {0x80, 51, 127}}));
}

TEST(Audition, PressWithoutAPortWarnsFirstThenStillSends) {
  PartsWindow w(LoaderLikeConfig());
  winparts::AuditionGroup& group = w.parts->audition();
  // The 99 tells a callback that never ran apart from one that ran and saw 0 messages.
  std::size_t handedWhileOpen = 99;
  w.dialogs.whileOpen = [&](const winparts::BoxMessage&) {
    handedWhileOpen = w.output.handed.size();
  };
  QTest::mousePress(group.button(), Qt::LeftButton);
  QTest::mouseRelease(group.button(), Qt::LeftButton);
  ASSERT_EQ(w.dialogs.shown.size(), 1u) << "the release makes no port check";
  EXPECT_EQ(w.dialogs.shown[0].text, " Please select MidiOut port.");
  EXPECT_EQ(handedWhileOpen, 0u);
  EXPECT_EQ(w.output.HandedBytes(), (std::vector<Bytes>{{0x90, 51, 127}, {0x80, 51, 127}}));
  EXPECT_FALSE(w.output.handed[0].delivered);
}

TEST(Audition, NoteBarSoundsTheNewNoteThenRelabels) {
  PartsWindow w(LoaderLikeConfig());
  w.parts->midi().PortItems()[1]->trigger();
  winparts::AuditionGroup& group = w.parts->audition();
  group.channel()->SetValue(3);
  EXPECT_TRUE(w.output.handed.empty()) << "a channel change only relabels";
  EXPECT_EQ(group.channelLabel()->Caption(), "Ch: 4");
  w.output.handed.clear();
  std::size_t handedAtRelabel = 99;
  QObject::connect(group.noteLabel(), &winparts::CaptionLabel::captionChanged, w.window.get(),
                   [&] { handedAtRelabel = w.output.handed.size(); });
  // The bar runs from 127 at its minimum end to 0 at its maximum end, so an added step lowers the
  // value. The label counts from 1 and shows 39 as 40.
  group.note()->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // down arrow: 51 - 12
  EXPECT_EQ(w.output.HandedBytes(), (std::vector<Bytes>{{0x93, 39, 127}}));
  EXPECT_EQ(group.noteLabel()->Caption(), "Note: 40");
  EXPECT_EQ(handedAtRelabel, 1u) << "the note goes out before the label changes";
  EXPECT_TRUE(w.dialogs.shown.empty()) << "no port check for the note bar";
}

TEST(Audition, StartUpLabelsAndRanges) {
  PartsWindow w(DesignerLikeConfig());
  winparts::AuditionGroup& group = w.parts->audition();
  EXPECT_EQ(group.channelLabel()->Caption(), "Ch: 1");
  EXPECT_EQ(group.noteLabel()->Caption(), "Note: 52");
  EXPECT_EQ(group.note()->Value(), 51);
  EXPECT_EQ(group.note()->Minimum(), 127);
  EXPECT_EQ(group.note()->Maximum(), 0);
  EXPECT_EQ(group.channel()->Minimum(), 15);
  EXPECT_EQ(group.channel()->Maximum(), 0);
  EXPECT_EQ(group.button()->text(), "Audition");
  EXPECT_EQ(group.notesOff()->text(), "OFF!");
}

// No port is chosen here, yet all 16 messages are handed over and no box appears. Each is a
// control change, status 0xB0 to 0xBF, with controller 123 and value 0.
TEST(Audition, OffSendsAllNotesOffOnEveryChannelInOrder) {
  PartsWindow w(LoaderLikeConfig());
  QTest::mouseClick(w.parts->audition().notesOff(), Qt::LeftButton);
  std::vector<Bytes> expected;
  for (int c = 0; c < 16; ++c) expected.push_back({static_cast<std::uint8_t>(0xB0 + c), 123, 0});
  EXPECT_EQ(w.output.HandedBytes(), expected);
  EXPECT_TRUE(w.dialogs.shown.empty());
}

}  // namespace
}  // namespace winparts_test
