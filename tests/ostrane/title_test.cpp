// The title area: the animation at the first tick, its end state, and its
// replay after a click on the title or the beta label.
#include <gtest/gtest.h>

#include <QTimer>
#include <QWindow>

#include "window_fixture.h"

namespace ostrane_test {
namespace {

void ExpectEndState(const WindowFixture& f) {
  const auto* title = f.Find<QLabel>("lblTitle");
  const auto* beta = f.Find<QLabel>("lblBeta");
  EXPECT_EQ(title->text(), "Ostrane");
  EXPECT_EQ(beta->text(), QString::fromUtf8("\u00DFeta Version"));
  EXPECT_TRUE(title->isVisible());
  EXPECT_TRUE(beta->isVisible());
  EXPECT_FALSE(f.Find<QLabel>("pnlCredit")->isVisible());
  for (const char* panel : {"pnlRedKnob", "pnlWaldorf"}) {
    EXPECT_FALSE(f.Find<QLabel>(panel)->isVisible()) << panel;
    EXPECT_EQ(f.Find<QLabel>(panel)->text(), "") << panel;
  }
  // The picture was cleared at the end: nothing is left over the ground.
  EXPECT_TRUE(f.window->titleArea().picture()->drawing().empty());
  EXPECT_FALSE(f.window->titleArea().playing());
  EXPECT_EQ(f.window->titleArea().animation().introState(), 1);
  EXPECT_TRUE(f.Editor()->isEnabled());
}

TEST(Title, Timer1PlaysTheAnimationAtItsFirstTick) {
  WindowFixture f({.playTitle = false});
  QTimer* timer = f.window->titleArea().timer();
  EXPECT_EQ(timer->objectName(), "Timer1");
  EXPECT_EQ(timer->interval(), 500);
  EXPECT_EQ(f.window->titleArea().animation().introState(), 0);
  timer->start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.LabelText("lblTitle") == "Ostrane"; }, 10000));
  ExpectEndState(f);
  EXPECT_EQ(f.window->titleArea().animation().framesPlayed(), 5 * 360);
}

TEST(Title, TicksWhileNotPlayingChangeNothing) {
  WindowFixture f;
  ExpectEndState(f);
  f.window->titleArea().Tick();
  f.window->titleArea().Tick();
  ExpectEndState(f);
}

class TitleClick : public ::testing::TestWithParam<const char*> {};

TEST_P(TitleClick, HidesBothLabelsAndTheNextTickPlaysAgain) {
  WindowFixture f;
  QTest::mouseClick(f.Find<QLabel>(GetParam()), Qt::LeftButton);
  EXPECT_FALSE(f.Find<QLabel>("lblTitle")->isVisible());
  EXPECT_FALSE(f.Find<QLabel>("lblBeta")->isVisible());
  EXPECT_EQ(f.window->titleArea().animation().introState(), 0);
  EXPECT_TRUE(f.window->titleArea().picture()->drawing().empty());
  EXPECT_TRUE(f.Editor()->isEnabled());  // nothing plays until the tick
  f.window->titleArea().Tick();
  ExpectEndState(f);
  EXPECT_EQ(f.window->titleArea().animation().framesPlayed(), 5 * 360);
}

INSTANTIATE_TEST_SUITE_P(Labels, TitleClick, ::testing::Values("lblTitle", "lblBeta"));

TEST(Title, PacedAnimationKeepsTheEditorWaitingUntilItEnds) {
  WindowFixture f({.pace = true, .playTitle = false});
  f.DrawTop(1, 1);  // not yet: the editor waits for the first animation
  ASSERT_EQ(f.Core().selectedHarmonic(), -1);

  // Looks in from the event loop that paces the frames.
  bool looked = false;
  QObject::connect(&f.window->titleArea(), &ostrane::TitlePicture::playingChanged, [&](bool on) {
    if (!on) return;
    QTimer::singleShot(0, [&] {
      looked = true;
      EXPECT_TRUE(f.window->titleArea().playing());
      EXPECT_FALSE(f.Editor()->isEnabled());
      EXPECT_FALSE(f.Harmonic(0)->isEnabled());
      EXPECT_FALSE(f.Button("CmdWipeAll")->isEnabled());
      f.DrawTop(2, 2);
      EXPECT_EQ(f.Level(2, 2), 0);
    });
  });
  f.window->titleArea().Tick();
  EXPECT_TRUE(looked);
  ExpectEndState(f);
  EXPECT_EQ(f.window->titleArea().animation().framesPlayed(), 5 * 360);
  f.DrawTop(1, 1);
  EXPECT_EQ(f.Level(1, 1), 255);
}

// A click that reaches the window while the title plays waits for its end,
// then does what it would have done: here it selects harmonic 1, whose
// button is disabled until then.
TEST(Title, ClickDuringThePacedAnimationTakesEffectAfterIt) {
  WindowFixture f({.pace = true, .playTitle = false});
  QPushButton* button = f.Harmonic(0);
  QWindow* window = f.window->windowHandle();
  ASSERT_NE(window, nullptr);
  bool clickedWhilePlaying = false;
  int selectedWhilePlaying = -2;
  QObject::connect(&f.window->titleArea(), &ostrane::TitlePicture::playingChanged, [&](bool on) {
    if (!on) return;
    QTimer::singleShot(0, [&] {
      const QPoint centre = button->mapTo(f.window.get(), button->rect().center());
      QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
      clickedWhilePlaying = f.window->titleArea().playing();
      selectedWhilePlaying = f.Core().selectedHarmonic();
    });
  });
  f.window->titleArea().Tick();
  ASSERT_TRUE(clickedWhilePlaying);
  EXPECT_EQ(selectedWhilePlaying, -1);
  EXPECT_EQ(f.window->titleArea().animation().framesPlayed(), 5 * 360);
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.Core().selectedHarmonic() == 1; }, 5000))
      << "selected harmonic " << f.Core().selectedHarmonic();
}

}  // namespace
}  // namespace ostrane_test
