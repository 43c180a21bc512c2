// Velmora right after start-up: every control where and as designed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QRadioButton>

#include "support/text_fit.h"
#include "velmora_fixture.h"
#include "winparts/core/twips.h"

namespace velmora_test {
namespace {

// One row of the designed layout. The name serves both to find the widget and as the suffix of the
// test's name, so it has to be unique and made of letters, digits and underscores.
struct ControlCase {
  const char* name;
  // An empty string is not the same as nullptr: it demands that the caption be empty.
  const char* caption;  // nullptr: no caption to check
  winparts::TwipRect place;
};

// All cases look at one shared window, which saves building it for every control. A case must
// therefore not change anything in it.
class DesignedControl : public ::testing::TestWithParam<ControlCase> {
 protected:
  // A pointer filled in SetUpTestSuite rather than a static object, because widgets can be created
  // only once a QApplication exists, and static objects are usually built before main.
  static Velmora* v;
  static void SetUpTestSuite() { v = new Velmora; }
  static void TearDownTestSuite() {
    delete v;
    // Cleared so that no stale pointer is left between runs; when the suite is repeated,
    // SetUpTestSuite makes a new window.
    v = nullptr;
  }
};
Velmora* DesignedControl::v = nullptr;

// Check boxes, option buttons and push buttons all derive from QAbstractButton, so two casts cover
// every captioned control in the table. Any other widget gives a null string, which compares equal
// to an empty caption; such rows use nullptr to leave the caption unchecked.
QString CaptionOf(const QWidget* widget) {
  if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  return {};
}

TEST_P(DesignedControl, StandsAtItsPlaceWithItsCaption) {
  const ControlCase& c = GetParam();
  const QWidget* widget = v->Find<QWidget>(c.name);
  // Has to stop the test here, since the lines below dereference the widget.
  ASSERT_NE(widget, nullptr) << c.name;
  using winparts::TwipsToPixels;
  // The geometry is relative to the parent widget, so putting a control into a container with
  // another origin fails this check even if it stays at the same spot on the screen.
  EXPECT_EQ(widget->geometry(), QRect(TwipsToPixels(c.place.x), TwipsToPixels(c.place.y),
                                      TwipsToPixels(c.place.width), TwipsToPixels(c.place.height)));
  if (c.caption) {
    EXPECT_EQ(CaptionOf(widget), QString::fromUtf8(c.caption));
  }
}

// Every control has its own row because the two sides are not copies of each other: PicStartWave
// is 1725 twips high and PicEndWave 1695. The runs of spaces belong to the captions too, four
// before the number in "User Wave    1" and three in "User Wave   2".
INSTANTIATE_TEST_SUITE_P(
    MainWindow, DesignedControl,
    ::testing::Values(ControlCase{"Label3", "Start Wave", {120, 480, 1455, 240}},
                      ControlCase{"Label8", "End Wave", {3360, 480, 1455, 240}},
                      ControlCase{"lblStartWaveFile", "", {120, 720, 2655, 255}},
                      ControlCase{"lblEndWaveFile", "", {3360, 720, 2655, 255}},
                      ControlCase{"drvStartWave", nullptr, {120, 1080, 2655, 315}},
                      ControlCase{"dirEndWave", nullptr, {3360, 1560, 2655, 1380}},
                      ControlCase{"chkStartWaveType", "All Files", {120, 3000, 1215, 195}},
                      ControlCase{"Check1", "Inv", {1200, 3000, 615, 225}},
                      ControlCase{"Check2", "Inv", {4440, 3000, 615, 225}},
                      ControlCase{"chkStartWaveAdd", "Additive", {1800, 2970, 1215, 255}},
                      ControlCase{"chkEndWaveAdd", "Additive", {5040, 2970, 1020, 255}},
                      ControlCase{"fileStartWaveFiles", nullptr, {120, 3240, 2655, 1230}},
                      ControlCase{"PicStartWave", nullptr, {120, 4560, 2655, 1725}},
                      ControlCase{"PicEndWave", nullptr, {3360, 4560, 2655, 1695}},
                      ControlCase{"HScrollStartWave", nullptr, {240, 6480, 1215, 135}},
                      ControlCase{"lblStartWave", "StartWave 246", {240, 6720, 1695, 255}},
                      ControlCase{"lblUserStartWave", "User Wave    1", {240, 6960, 1935, 255}},
                      ControlCase{"HScrollEndWave", nullptr, {3480, 6480, 1215, 135}},
                      ControlCase{"lblEndWave", "EndWave 247", {3480, 6720, 1815, 255}},
                      ControlCase{"lblUserEndWave", "User Wave   2", {3480, 6960, 1695, 255}},
                      ControlCase{"optCard", "Card", {1920, 6480, 735, 255}},
                      ControlCase{"chkAutoSend", "Auto Send", {6120, 240, 1575, 375}},
                      ControlCase{"GenSyxCmd", "Generate Sysex", {6120, 720, 1695, 495}},
                      ControlCase{"UploadCmd", "Upload Sysex", {6120, 1320, 1695, 495}},
                      ControlCase{"Image6", nullptr, {6120, 1920, 1695, 1215}},
                      ControlCase{"lblID", "", {6120, 2040, 1710, 735}},
                      ControlCase{"lblOrigin", "", {6120, 2880, 1710, 255}},
                      ControlCase{"AuditionCmd", "Audition", {6240, 3360, 1455, 375}},
                      ControlCase{"ChannelScroll", nullptr, {6240, 3840, 135, 1215}},
                      ControlCase{"NoteScroll", nullptr, {6840, 3840, 135, 1215}},
                      ControlCase{"CmdNotesOff", "OFF!", {7080, 3840, 615, 375}},
                      ControlCase{"Label1", "Ch: 1", {6240, 5040, 615, 255}},
                      ControlCase{"Label2", "Note: 52", {6840, 5040, 855, 255}},
                      ControlCase{"hscrInstrument", nullptr, {6240, 5520, 1215, 135}},
                      ControlCase{"lblInstrument", "Instrument: 1", {6240, 5760, 1215, 255}},
                      ControlCase{"HScrollWaveTable", nullptr, {6240, 6480, 1215, 135}},
                      ControlCase{"lblWaveTable", "WaveTable 33", {6240, 6720, 1575, 255}},
                      ControlCase{"lblUserWaveTable", "User Table   1   ", {6240, 6960, 1575, 255}},
                      ControlCase{"Image7", nullptr, {120, 15, 5895, 480}},
                      ControlCase{"Image1", nullptr, {120, 6360, 2655, 855}},
                      ControlCase{"Image5", nullptr, {6120, 3240, 1695, 2055}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(StartUp, WindowMenusAndState) {
  Velmora v;
  EXPECT_EQ(v.w().windowTitle(), "Velmora");
  EXPECT_EQ(v.w().objectName(), "frmMain");
  EXPECT_EQ(v.w().centralWidget()->size(), QSize(530, 483));
  QStringList titles;
  for (QAction* a : v.w().menuBar()->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "MidiOut", "Equipment", "Device"}));
  // The two ports of the default fixture; tests that need other ports pass their names to the
  // constructor.
  EXPECT_EQ(v.parts().midi().PortItems().size(), 2u);

  const auto& s = v.w().velmora().session();
  EXPECT_EQ(s.model(), mw::Model::Microwave);
  EXPECT_EQ(s.device(), 0);
  EXPECT_FALSE(v.output.IsOpen());
  // Stronger than the closed port above: start-up must not even open the port and close it again.
  EXPECT_TRUE(v.output.events.empty());
  EXPECT_FALSE(v.w().autoSend()->isChecked());

  for (Side side : {Side::Start, Side::End}) {
    const auto& waves = v.state(side).waves;
    // All three waves of a side start as zeros, the one in use as well as those kept for the file
    // and the harmonics.
    for (const auto* array : {&waves.wave, &waves.fileWave, &waves.harmonicWave}) {
      EXPECT_TRUE(std::all_of(array->begin(), array->end(), [](int x) { return x == 0; }));
    }
    // Zeros in the arrays do not count as a wave: with nothing present the picture has no lines at
    // all, not a flat trace.
    EXPECT_TRUE(v.w().side(side).picture()->lines().empty());
    EXPECT_FALSE(v.state(side).Present());
    EXPECT_EQ(v.w().side(side).Pattern(), "*.wav");
    // The file list and the folder tree are set separately, so both are checked to start in the
    // same folder.
    EXPECT_EQ(v.w().side(side).FilesFolder().toStdString(), v.folder.path().string());
    EXPECT_EQ(v.w().side(side).folders()->Path().toStdString(), v.folder.path().string());
    EXPECT_EQ(v.w().editor(side), nullptr);
  }
  EXPECT_TRUE(v.dialogs.shown.empty());
}

// The window manager learns the size limits from the window (the offscreen
// platform used here has none, so asking to maximise says nothing).
TEST(StartUp, TheWindowKeepsItsDesignedSize) {
  // Equal minimum and maximum sizes fix the window. The resize below asks for 300 by 200 more and
  // is cut back to the designed size by Qt itself.
  Velmora v;
  const QSize designed = v.w().size();
  EXPECT_EQ(v.w().minimumSize(), designed);
  EXPECT_EQ(v.w().maximumSize(), designed);
  v.w().resize(designed + QSize(300, 200));
  EXPECT_EQ(v.w().size(), designed);
  // The inner area is checked as well, since a window of the right size could still give its
  // controls less room.
  EXPECT_EQ(v.w().centralWidget()->size(), QSize(530, 483));
}

TEST(StartUp, EveryCreditLineFitsItsBox) {
  Velmora v;
  QLabel* id = v.parts().credits().id();
  QLabel* origin = v.parts().credits().origin();
  // The clicks must come in this order: the one on the logo brings up the first text, and the one
  // on that text brings up the second. Each is measured while it is visible.
  QTest::mouseClick(v.parts().credits().logo(), Qt::LeftButton);
  ASSERT_TRUE(id->isVisible());
  // An empty result means that the text fits; comparing with it puts any overflow into the failure
  // message.
  EXPECT_EQ(testsupport::TextOverflow(id), "");
  QTest::mouseClick(id, Qt::LeftButton);
  ASSERT_TRUE(origin->isVisible());
  EXPECT_EQ(testsupport::TextOverflow(origin), "");
}

TEST(StartUp, TheFilesFolderIsNamedWhereTheUserLooks) {
  Velmora v;
  const QString folder = QString::fromStdString(v.folder.path().string());
  EXPECT_TRUE(v.w().generateButton()->toolTip().contains(folder));
  EXPECT_TRUE(v.w().uploadButton()->toolTip().contains(folder));
}

TEST(StartUp, ScrollBarRangesAndSteps) {
  Velmora v;
  auto& n = v.parts().numbers();
  // 246 to 306 is 61 slots. These are the limits of the Microwave, the model at start-up; the
  // Microwave II takes numbers such as 1100.
  EXPECT_EQ(n.startWave()->Minimum(), 246);
  EXPECT_EQ(n.startWave()->Maximum(), 306);
  EXPECT_EQ(n.startWave()->pageStep(), 10);
  EXPECT_EQ(n.endWave()->Value(), 247);
  EXPECT_EQ(n.waveTable()->Maximum(), 43);
  EXPECT_EQ(n.waveTable()->pageStep(), 10);
  EXPECT_EQ(n.instrument()->Maximum(), 7);
  // The reverse of the usual scroll bar: an arrow moves the note by 12 semitones, an octave, and a
  // click in the trough by a single one.
  EXPECT_EQ(v.parts().audition().note()->singleStep(), 12);
  EXPECT_EQ(v.parts().audition().note()->pageStep(), 1);
}

TEST(StartUp, OutputErrorsAreShownUnderTheProgramsTitle) {
  Velmora v;
  // Error 8 is passed over without a box, so the single box expected below must come from error 5.
  v.output.InjectError(8, "dropped");
  v.output.InjectError(5, "the interface went away");
  ASSERT_EQ(v.dialogs.shown.size(), 1u);
  EXPECT_EQ(v.dialogs.shown[0].title, "Velmora");
  EXPECT_EQ(v.dialogs.shown[0].text, "the interface went away");
}

TEST(ShutDown, ClosingTheWindowClosesThePortAndTheEditors) {
  Velmora v;
  v.ChoosePort();
  // A QPointer turns null when its object is deleted; a plain pointer would be left dangling and
  // could not show that the editor is gone.
  QPointer<wavloader::FrmAdd> editor = v.ShowEditor(Side::End);
  ASSERT_TRUE(editor);
  v.w().close();
  EXPECT_FALSE(v.output.IsOpen());
  EXPECT_EQ(v.output.events.back(), "close");
  // Objects given to deleteLater are destroyed by the event loop, which does not run in this test,
  // so the pending deletions are carried out by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(editor.isNull());
}

}  // namespace
}  // namespace velmora_test
