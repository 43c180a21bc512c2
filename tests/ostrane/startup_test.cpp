// The window as it starts, the controls that do nothing, and the model
// switch that leaves the design alone.
#include <gtest/gtest.h>

#include <QMenuBar>

#include "support/text_fit.h"
#include "window_fixture.h"

namespace ostrane_test {
namespace {

// Everything a click could change, gathered for comparison.
struct Snapshot {
  ostrane::LevelTable levels;
  ostrane::DesignedWaves waves;
  int selected;
  int amplitude;
  // The texts of the 62 harmonic buttons, in index order.
  QStringList captions;
  QStringList texts;
  std::vector<ostrane::DrawOp> editor;
  std::vector<ostrane::DrawOp> display;
  // Only the number of messages handed to the output and, below, of dialog boxes shown is kept.
  // Both lists only need to stay the same length for a click to count as without effect.
  std::size_t handed;
  std::size_t boxes;
  std::vector<std::string> files;

  // The defaulted comparison covers each member, so a member added here is compared without
  // further work, provided Take fills it.
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const WindowFixture& f) {
  // The initialisers are positional and must follow the order of the members in Snapshot. The two
  // empty braces are captions and texts, which are filled below.
  Snapshot s{f.Core().harmonicLevels(),
             f.Core().designedWaves(),
             f.Core().selectedHarmonic(),
             f.Amplitude()->Value(),
             {},
             {},
             f.Editor()->drawing(),
             f.Display()->drawing(),
             f.output.handed.size(),
             f.dialogs.shown.size(),
             f.folder.Names()};
  for (int i = 0; i < 62; ++i) s.captions << f.Harmonic(i)->text();
  s.texts << f.StatusLine() << f.LabelText("lblHarmonic") << f.LabelText("lblInfo")
          << f.Button("CmdWipeHarmonic")->text() << f.Button("GenSyxCmd")->text()
          << f.Button("UploadCmd")->text() << f.LabelText("lblStartWave")
          << f.LabelText("lblWaveTable");
  return s;
}

// With playTitle off the fixture leaves the title unplayed, so these are the values the controls
// are built with.
TEST(StartUp, DesignedStateBeforeTheFirstTick) {
  WindowFixture f({.playTitle = false});
  // [*] is Qt's placeholder for the modified mark. windowTitle() returns it as written, whether or
  // not the mark is showing.
  EXPECT_EQ(f.window->windowTitle(), "Untitled[*] - Ostrane");
  EXPECT_FALSE(f.window->isWindowModified());
  EXPECT_EQ(f.window->objectName(), "frmWaveAddMain");
  // -1 stands for no harmonic selected; harmonics themselves count from 1.
  EXPECT_EQ(f.Core().selectedHarmonic(), -1);
  EXPECT_TRUE(f.Editor()->drawing().empty());
  EXPECT_TRUE(f.Display()->drawing().empty());
  EXPECT_EQ(f.StatusLine(), "");
  EXPECT_EQ(f.LabelText("lblHarmonic"), "");
  EXPECT_EQ(f.LabelText("lblInfo"), "");
  EXPECT_EQ(f.Button("CmdWipeHarmonic")->text(), "Wipe ");
  EXPECT_EQ(f.Button("GenSyxCmd")->text(), "Generate Sysex");
  EXPECT_EQ(f.Button("UploadCmd")->text(), "Upload Sysex");
  EXPECT_EQ(f.LabelText("lblStartWave"), "StartWave 246");
  // The run of spaces is part of the expected text, and it differs by model: four before the
  // number here, two once the Microwave II is chosen.
  EXPECT_EQ(f.LabelText("lblUserStartWave"), "User Wave    1");
  EXPECT_EQ(f.LabelText("lblWaveTable"), "WaveTable 32");
  EXPECT_EQ(f.LabelText("lblUserWaveTable"), "User Table   1   ");
  EXPECT_EQ(f.LabelText("lblInstrument"), "Instrument: 1");
  EXPECT_EQ(f.LabelText("Label1"), "Ch: 1");
  EXPECT_EQ(f.LabelText("Label2"), "Note: 52");
  EXPECT_EQ(f.window->designer().session().model(), mw::Model::Microwave);
  EXPECT_EQ(f.window->parts().midi().Title(), "MidiOut");
  EXPECT_FALSE(f.output.IsOpen());
  EXPECT_EQ(f.Find<QMenu>("mnuEquipment")->title(), "Equipment");
  EXPECT_EQ(f.Find<QMenu>("mnuDeviceNumber")->title(), "Device");
  EXPECT_TRUE(f.LabelText("lblTitle").isEmpty());
  EXPECT_TRUE(f.Find<QLabel>("lblTitle")->isVisible());
  // The client area: 9645 x 5565 twips.
  EXPECT_EQ(f.Find<QWidget>("client")->size(), QSize(643, 371));
}

TEST(StartUp, MenusStandInDesignedOrder) {
  WindowFixture f;
  QStringList titles;
  // Object names are compared, not titles, because titles change in use: the equipment menu takes
  // the name of the model chosen.
  for (QAction* a : f.window->menuBar()->actions()) titles << a->menu()->objectName();
  EXPECT_EQ(titles, (QStringList{"mnuFile", "mnuEdit", "mnuView", "MnuMidiOutPort", "mnuEquipment",
                                 "mnuDeviceNumber"}));
  // "Off" and one item per port, port -1 first, then the preview; then the
  // settings.
  QStringList items;
  for (QAction* a : f.Find<QMenu>("MnuMidiOutPort")->actions()) items << a->text();
  EXPECT_EQ(items,
            (QStringList{"Off", "Own port", "Synth A", "Preview (this computer)", "",
                         "SysEx Pause...", "Back up the slots this upload overwrites first"}));
}

TEST(StartUp, HarmonicButtonsStandInOneRowInHarmonicOrder) {
  WindowFixture f;
  for (int i = 0; i < 62; ++i) {
    QPushButton* b = f.Harmonic(i);
    EXPECT_EQ(b->text(), " ") << i;
    EXPECT_EQ(b->property("index").toInt(), i);
    EXPECT_EQ(b->y(), f.Harmonic(0)->y());
    if (i > 0) {
      // Strictly increasing positions, together with the equal y above, rule out both a wrapped
      // row and two buttons on the same spot.
      EXPECT_GT(b->x(), f.Harmonic(i - 1)->x()) << i;
    }
    // Button 0 grey, the others magenta.
    EXPECT_EQ(b->styleSheet().contains("#ff00ff"), i != 0) << i;
  }
  EXPECT_EQ(f.Harmonic(5)->x(), 40);  // 600 twips
  // The row must end within the editor's right edge and start no higher than its bottom, so that
  // it neither sticks out nor covers the picture.
  EXPECT_LE(f.Harmonic(61)->geometry().right(), f.Editor()->geometry().right());
  EXPECT_GE(f.Harmonic(0)->y(), f.Editor()->geometry().bottom());
}

TEST(StartUp, TheEditorWaitsForTheFirstAnimation) {
  WindowFixture f({.playTitle = false});
  EXPECT_FALSE(f.Editor()->isEnabled());
  EXPECT_FALSE(f.Harmonic(0)->isEnabled());
  f.Press(Qt::LeftButton, f.Corner());  // a disabled widget gets no mouse events
  f.Release(Qt::LeftButton, f.Corner());
  EXPECT_EQ(f.Core().selectedHarmonic(), -1);
  // Without pacing the whole animation has played by the time Tick returns, so the controls can be
  // checked at once.
  f.window->titleArea().Tick();
  EXPECT_TRUE(f.Editor()->isEnabled());
  EXPECT_TRUE(f.Harmonic(61)->isEnabled());
  EXPECT_TRUE(f.Button("CmdWipeAll")->isEnabled());
}

class ButtonsRightAfterStartUp : public ::testing::TestWithParam<const char*> {};

// Right after the start no harmonic is selected and nothing has been copied, so these buttons have
// nothing to work on. The snapshots on both sides of the click must be equal.
TEST_P(ButtonsRightAfterStartUp, ChangeNothing) {
  WindowFixture f;
  const Snapshot before = Take(f);
  f.Click(f.Button(GetParam()));
  EXPECT_EQ(Take(f), before);
}

// The values are object names, by which the fixture looks up the buttons.
INSTANTIATE_TEST_SUITE_P(EditButtons, ButtonsRightAfterStartUp,
                         ::testing::Values("CmdCopyHarmonic", "CmdPasteHarmonic", "CmdInvert",
                                           "CmdFlat", "CmdWipeHarmonic"));

class ControlsWithoutBehaviour : public ::testing::TestWithParam<const char*> {};

TEST_P(ControlsWithoutBehaviour, ChangeNothingInAnEditedDesign) {
  WindowFixture f;
  // A drawn level and a moved amplitude bar give the click something to disturb; on an empty
  // design a wipe, for example, could go unnoticed.
  f.DrawTop(5, 12);
  f.Amplitude()->SetValue(-20);
  const Snapshot before = Take(f);
  QAbstractButton* control = f.Find<QAbstractButton>(GetParam());
  // A hidden control would pass the comparison without having been clicked in any real sense.
  ASSERT_TRUE(control->isVisible());
  QTest::mouseClick(control, Qt::LeftButton);
  // The check box may change its own tick: Snapshot does not hold that state, only what the rest
  // of the window shows and stores.
  EXPECT_EQ(Take(f), before);
}

INSTANTIATE_TEST_SUITE_P(EvenOctOddView, ControlsWithoutBehaviour,
                         ::testing::Values("cmdEven", "cmdOctave", "cmdOdd", "chkView"));

TEST(Equipment, MicrowaveIIMovesTheNumbersAndLeavesTheDesign) {
  WindowFixture f;
  f.DrawTop(2, 10);
  f.Press(Qt::RightButton, f.WaveTop(10));
  f.Release(Qt::RightButton, f.WaveTop(10));
  // Copies, not references: they must keep the values from before the switch for the comparison at
  // the end.
  const ostrane::LevelTable levels = f.Core().harmonicLevels();
  const ostrane::DesignedWaves waves = f.Core().designedWaves();
  f.ChooseMenuItem("mnuEquipMWII");
  EXPECT_EQ(f.Find<QMenu>("mnuEquipment")->title(), "Microwave II");
  EXPECT_EQ(f.window->parts().numbers().startWave()->Value(), 1000);
  // The table's value counts from 0 and its label from 1, so 96 reads "WaveTable 97". The start
  // wave is shown as it is, 1000 in both places.
  EXPECT_EQ(f.window->parts().numbers().waveTable()->Value(), 96);
  EXPECT_EQ(f.LabelText("lblStartWave"), "StartWave 1000");
  EXPECT_EQ(f.LabelText("lblUserStartWave"), "User Wave  1");
  EXPECT_EQ(f.LabelText("lblWaveTable"), "WaveTable 97");
  EXPECT_EQ(f.LabelText("lblUserWaveTable"), "User Table  1");
  EXPECT_EQ(f.Core().harmonicLevels(), levels);
  EXPECT_EQ(f.Core().designedWaves(), waves);
}

TEST(Credits, OstraneShowsItsOwnCredits) {
  WindowFixture f;
  QTest::mousePress(f.Find<QLabel>("Image6"), Qt::LeftButton);
  QTest::mouseRelease(f.Find<QLabel>("Image6"), Qt::LeftButton);
  QLabel* id = f.Find<QLabel>("lblID");
  EXPECT_TRUE(id->isVisible());
  EXPECT_TRUE(id->text().startsWith("Ostrane")) << id->text().toStdString();
  // One press and release moves the credits by a single step.
  EXPECT_EQ(f.window->parts().credits().step(), 1);
}

// Both credit boxes, as the two clicks show them: every line whole.
TEST(Credits, EveryLineFitsItsBox) {
  WindowFixture f;
  QLabel* id = f.Find<QLabel>("lblID");
  QLabel* origin = f.Find<QLabel>("lblOrigin");
  QTest::mouseClick(f.Find<QLabel>("Image6"), Qt::LeftButton);
  ASSERT_TRUE(id->isVisible());
  // TextOverflow describes what does not fit, so an empty answer is the pass. The box is asserted
  // visible first, so it is measured as the user sees it.
  EXPECT_EQ(testsupport::TextOverflow(id), "");
  // The second click goes to the first credit box itself, which brings up the other one.
  QTest::mouseClick(id, Qt::LeftButton);
  ASSERT_TRUE(origin->isVisible());
  EXPECT_EQ(testsupport::TextOverflow(origin), "");
  // Keeps the fit from being reached by shrinking the font: letters must still rise at least 6
  // pixels above the baseline.
  EXPECT_GE(QFontMetrics(origin->font()).ascent(), 6) << "too small to read";
}

}  // namespace
}  // namespace ostrane_test
