// Undo and redo through the real window: the Edit menu names each step, one
// user action is one step, undo puts the design back exactly (Generate then
// writes the same bytes), and it never writes files or sends by itself.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMenuBar>
#include <QUndoStack>
#include <map>

#include "support/held_key.h"
#include "support/scroll_bar_points.h"
#include "window_fixture.h"

namespace ostrane_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Find looks the action up by object name on every call; an unknown name is recorded as a test
// failure and gives null.
QAction* UndoItem(const WindowFixture& f) {
  return f.Find<QAction>("mnuEditUndo");
}
QAction* RedoItem(const WindowFixture& f) {
  return f.Find<QAction>("mnuEditRedo");
}
// Goes through the menu item instead of calling the undo stack, so the wiring from menu to stack
// is covered too.
void Undo(const WindowFixture& f) {
  UndoItem(f)->trigger();
}
void Redo(const WindowFixture& f) {
  RedoItem(f)->trigger();
}

// Waves count from 1, so wave w lands at index w - 1. Comparing whole rows also catches a change
// in a wave the test never touched.
std::vector<int> Row(const WindowFixture& f, int h) {
  std::vector<int> row;
  for (int w = 1; w <= 61; ++w) row.push_back(f.Level(h, w));
  return row;
}

using testsupport::HoldKey;

TEST(Undo, TheEditMenuComesAfterTheFileMenuWithItsShortcuts) {
  WindowFixture f;
  const QList<QAction*> menus = f.window->menuBar()->actions();
  // Must stop the test here, because the next two lines index the list.
  ASSERT_GE(menus.size(), 2);
  EXPECT_EQ(menus[0]->text(), "&File");
  EXPECT_EQ(menus[1]->text(), "&Edit");
  EXPECT_EQ(UndoItem(f)->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
  // Lists compare in order, and the first shortcut is the action's primary one, so swapping the
  // two fails this check.
  EXPECT_EQ(RedoItem(f)->shortcuts(),
            (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                 QKeySequence(QStringLiteral("Ctrl+Y"))}));
  // With no history the text is the bare word; a step name appears only once there is something to
  // undo.
  EXPECT_EQ(UndoItem(f)->text(), "Undo");
  EXPECT_FALSE(UndoItem(f)->isEnabled());
}

// A button's object name and the Undo text expected after one click on it. The Redo text is
// derived from the same string.
struct ButtonCase {
  const char* button;
  const char* undoText;
};

TEST(Undo, EachButtonIsOneStepNamedForItAndUndoneExactly) {
  const ButtonCase cases[] = {
      {"CmdInvert", "Undo Invert F3"},       {"CmdFlat", "Undo Flat F3"},
      {"CmdWipeHarmonic", "Undo Wipe F3"},   {"CmdWipeAll", "Undo Wipe All"},
      {"CmdPasteHarmonic", "Undo Paste F3"},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.button);
    // A new window for each case, so no step or level from the previous button is left over.
    WindowFixture f;
    f.DrawTop(5, 9);
    f.DrawTop(3, 20);
    f.Click(f.Button("CmdCopyHarmonic"));
    // Changes F3 after it was copied. Without this the paste would put back what is already there
    // and the check that the state changed would fail.
    f.DrawTop(3, 40);
    const ostrane::EditState before = f.Core().editState();
    const QString status = f.StatusLine();
    // Drawing makes steps as well, so the count is taken after the set-up.
    const int steps = f.window->undoStack()->count();

    f.Click(f.Button(c.button));
    EXPECT_EQ(f.window->undoStack()->count(), steps + 1);
    EXPECT_EQ(UndoItem(f)->text(), c.undoText);
    const ostrane::EditState after = f.Core().editState();
    // Guards the rest: if the click changed nothing, the comparison after Undo would pass without
    // proving anything.
    ASSERT_NE(after, before);

    Undo(f);
    EXPECT_EQ(f.Core().editState(), before);
    EXPECT_EQ(f.StatusLine(), status);
    // Button captions are not compared through the edit state, so they are read from the widgets.
    // Index 2 is harmonic 3.
    EXPECT_EQ(f.Button("CmdWipeHarmonic")->text(), "Wipe F3");
    EXPECT_EQ(f.Harmonic(2)->text(), "3");
    EXPECT_EQ(RedoItem(f)->text(), QString(c.undoText).replace("Undo", "Redo"));
    Redo(f);
    EXPECT_EQ(f.Core().editState(), after);
  }
}

TEST(Undo, ADragStrokeIsOneStep) {
  WindowFixture f;
  f.SelectHarmonic(2);
  const std::vector<int> empty = Row(f, 2);
  // Everything from press to release is one gesture, however many waves it crosses and even when
  // it swings from top to bottom. The click on wave 50 is the second gesture, hence a count of 2.
  f.Press(Qt::LeftButton, f.WaveTop(3));
  f.Move(f.WaveTop(10));
  f.Move(f.WaveBottom(20));
  f.Move(f.WaveTop(30));
  f.Release(Qt::LeftButton, f.WaveTop(30));
  f.Press(Qt::LeftButton, f.WaveTop(50));
  f.Release(Qt::LeftButton, f.WaveTop(50));
  ASSERT_EQ(f.Level(2, 10), 255);
  EXPECT_EQ(f.window->undoStack()->count(), 2);
  EXPECT_EQ(UndoItem(f)->text(), "Undo Draw F2");

  Undo(f);
  // The first undo takes back only the click: wave 50 is 0 again while wave 30 keeps the level of
  // the stroke.
  EXPECT_EQ(f.Level(2, 50), 0);
  EXPECT_EQ(f.Level(2, 30), 255);
  Undo(f);
  EXPECT_EQ(Row(f, 2), empty);
  EXPECT_FALSE(UndoItem(f)->isEnabled());
  // The editor shows the curve as it is again.
  for (const ostrane::Line& line : LinesOf(f.Editor())) EXPECT_GT(line.y1, 1900);
}

TEST(Undo, AHeldArrowKeyOnTheAmplitudeSliderIsOneStepAndTheBaselineComesBack) {
  WindowFixture f;
  f.DrawTop(4, 10);
  f.Draw(f.WaveBottom(11));
  const int steps = f.window->undoStack()->count();
  const std::vector<int> drawn = Row(f, 4);

  HoldKey(f.Amplitude(), Qt::Key_Down, 30);
  const int shifted = f.Amplitude()->Value();
  ASSERT_NE(shifted, 0);
  EXPECT_EQ(f.window->undoStack()->count(), steps + 1);
  EXPECT_EQ(UndoItem(f)->text(), "Undo Amplitude F4");
  // The key was released in between, so this hold must not merge with the first. One undo then
  // leads back to the value after the first hold, not to 0.
  HoldKey(f.Amplitude(), Qt::Key_Down, 3);
  EXPECT_EQ(f.window->undoStack()->count(), steps + 2) << "a second press is a second step";

  Undo(f);
  EXPECT_EQ(f.Amplitude()->Value(), shifted);
  Undo(f);
  EXPECT_EQ(f.Amplitude()->Value(), 0);
  EXPECT_EQ(Row(f, 4), drawn);
  // The baseline is the drawn curve again: a shift starts from it.
  f.Amplitude()->SetValue(-255);
  // The row holds both 0 and 255, so a shift by 255 would push some level out of that range
  // whichever way it goes. Getting the drawn row back at 0 shows that the shift starts from a kept
  // curve, not from levels already shifted.
  f.Amplitude()->SetValue(0);
  EXPECT_EQ(Row(f, 4), drawn);
}

TEST(Undo, AHeldArrowButtonOnTheAmplitudeSliderIsOneStep) {
  WindowFixture f;
  f.DrawTop(6, 30);
  const int steps = f.window->undoStack()->count();
  winparts::NumberScrollBar* bar = f.Amplitude();
  const QPoint arrow = testsupport::ScrollBarPart(bar, QStyle::SC_ScrollBarAddLine);
  QTest::mousePress(bar, Qt::LeftButton, {}, arrow);
  // Held until the bar has repeated its step a few times.
  QTRY_VERIFY(std::abs(bar->Value()) >= 4);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, arrow);
  // The bar moved at least 4 away from zero while held, yet the whole hold adds a single step.
  EXPECT_EQ(f.window->undoStack()->count(), steps + 1);
  Undo(f);
  EXPECT_EQ(bar->Value(), 0);
  EXPECT_EQ(f.Level(6, 30), 255);
}

TEST(Undo, GenerateAfterUndoAndRedoWritesTheSameBytes) {
  WindowFixture f;
  f.DrawTop(1, 1);
  f.DrawTop(2, 30);
  const auto first = f.Generated();
  f.DrawTop(7, 61);
  f.Click(f.Button("CmdInvert"));
  f.Amplitude()->SetValue(-40);
  const auto second = f.Generated();
  ASSERT_NE(first, second);

  // Three undos match the draw, the invert and the slider change. Selecting F7 and generating must
  // not count as steps, or three would not reach the first design.
  for (int i = 0; i < 3; ++i) Undo(f);
  EXPECT_EQ(f.Generated(), first);
  // Generate ran again after the undos, so it must also leave the redo steps in place.
  for (int i = 0; i < 3; ++i) Redo(f);
  EXPECT_EQ(f.Generated(), second);
}

TEST(Undo, NeverWritesFilesOrSendsByItself) {
  WindowFixture f;
  // With a port chosen a message could really go out, which gives the unchanged count below its
  // meaning.
  f.ChoosePort();
  f.DrawTop(1, 1);
  f.Click(f.Button("CmdFlat"));
  const std::vector<std::string> files = f.folder.Names();
  const std::size_t handed = f.output.handed.size();
  Undo(f);
  Undo(f);
  Redo(f);
  EXPECT_EQ(f.folder.Names(), files);
  EXPECT_EQ(f.output.handed.size(), handed);
  EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST(Undo, ModelDeviceAndNumbersAreStepsTheAuditionIsNot) {
  WindowFixture f;
  f.ChooseMenuItem("mnuEquipMWII");
  EXPECT_EQ(UndoItem(f)->text(), "Undo Microwave II");
  QTest::mouseClick(f.Harmonic(0), Qt::LeftButton);  // a gesture between the two
  f.ChooseMenuItem("mnuDevice02");
  EXPECT_EQ(UndoItem(f)->text(), "Undo Device 02");
  const int steps = f.window->undoStack()->count();
  // The note adds no step, and it is still 70 after both undos below.
  f.window->parts().audition().note()->SetValue(70);
  EXPECT_EQ(f.window->undoStack()->count(), steps);

  Undo(f);
  EXPECT_EQ(f.Find<QMenu>("mnuDeviceNumber")->title(), "00");
  Undo(f);
  EXPECT_EQ(f.Find<QMenu>("mnuEquipment")->title(), "Microwave");
  // The model step carries its numbers along: start wave 246 belongs to Microwave and 1000 to
  // Microwave II, so undo and redo switch between the two.
  EXPECT_EQ(f.window->parts().numbers().startWave()->Value(), 246);
  EXPECT_EQ(f.LabelText("lblStartWave"), "StartWave 246");
  EXPECT_EQ(f.Core().session().note(), 70);
  Redo(f);
  EXPECT_EQ(f.window->parts().numbers().startWave()->Value(), 1000);
}

TEST(Undo, NewAndOpenClearTheHistory) {
  testsupport::TempFolder designs;
  WindowFixture f;
  f.DrawTop(1, 1);
  f.dialogs.savePath = designs / "one.ostrane";
  f.ChooseMenuItem("mnuFileSaveAs");
  // The dialogs would still answer a save question with Cancel here, so New has to go through
  // without one, as the design was just saved.
  f.ChooseMenuItem("mnuFileNew");
  EXPECT_FALSE(UndoItem(f)->isEnabled());
  f.DrawTop(2, 2);
  EXPECT_TRUE(UndoItem(f)->isEnabled());
  // With saveAnswer unset, AskSave turns this into Discard, so Open may drop the unsaved level in
  // F2.
  f.dialogs.answerYes = true;  // discard
  f.dialogs.openPath = designs / "one.ostrane";
  f.ChooseMenuItem("mnuFileOpen");
  // Proves the file was really loaded; a cancelled Open would leave this level at 0.
  ASSERT_EQ(f.Level(1, 1), 255);
  EXPECT_FALSE(UndoItem(f)->isEnabled());
  EXPECT_EQ(f.window->undoStack()->count(), 0);
}

TEST(Undo, BackToTheSavedPointTheDesignIsUnmodified) {
  testsupport::TempFolder designs;
  WindowFixture f;
  f.DrawTop(1, 1);
  f.dialogs.savePath = designs / "pad.ostrane";
  // Saving after one step puts the clean point inside the history, so it can be reached by undo
  // from above and by redo from below.
  f.ChooseMenuItem("mnuFileSaveAs");
  ASSERT_FALSE(f.window->isWindowModified());
  f.DrawTop(2, 2);
  f.Click(f.Button("CmdInvert"));
  EXPECT_TRUE(f.window->isWindowModified());
  Undo(f);
  Undo(f);
  EXPECT_FALSE(f.window->isWindowModified());
  EXPECT_TRUE(f.window->undoStack()->isClean());
  Undo(f);  // before the save: changed again
  EXPECT_TRUE(f.window->isWindowModified());
  f.dialogs.asked.clear();
  Redo(f);
  EXPECT_FALSE(f.window->isWindowModified());
}

}  // namespace
}  // namespace ostrane_test
