// A click on a harmonic slider while "Auto Send" is ticked and every step
// ends in a box: the box waits for the mouse button, so the click moves the
// slider one step and gives one box. Real modal boxes, answered as a user
// would, with the release coming while the press's box (if any) is up. And
// boxes never stack.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <filesystem>

#include "support/box_answerer.h"
#include "support/scroll_bar_points.h"
#include "velmora_fixture.h"

namespace velmora_test {
namespace {

namespace fs = std::filesystem;

constexpr int kSettle = 10000;  // ms: a generous limit for a slow machine, not a timing claim

struct HeldCase {
  const char* name;
  Side side;
  QStyle::SubControl part;
  int valueAfter;
  bool portChosen;
  bool writable;
  const char* boxText;
};

void PrintTo(const HeldCase& c, std::ostream* os) {
  *os << c.name;
}

class HeldSlider : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldSlider, OneClickMovesOneStepAndGivesOneBox) {
  const HeldCase& c = GetParam();
  testsupport::TempFolder folder;
  testsupport::RecordingOutput output;
  winparts::MessageBoxDialogs dialogs;
  wavloader::FrmMain window(output, dialogs, folder.path());
  dialogs.SetParent(&window);
  window.show();
  if (c.portChosen) window.parts().midi().PortItems()[1]->trigger();
  if (!c.writable) fs::create_directory(folder / "WCOD.syx");

  // Load a wave on both sides, tick one side's "Additive" and "Auto Send".
  folder.Write("w.wav", WavOfSamples(Ramp(0, 2)));
  for (Side s : {Side::Start, Side::End}) {
    window.side(s).ShowFolder(window.side(s).FilesFolder());
    window.side(s).LoadFile("w.wav");
  }
  QTest::mouseClick(window.side(c.side).additive(), Qt::LeftButton);
  QTest::mouseClick(window.autoSend(), Qt::LeftButton);
  wavloader::FrmAdd* editor = window.editor(c.side);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));

  winparts::NumberScrollBar* slider = editor->slider(7);
  const QPoint at = slider->mapTo(editor, testsupport::ScrollBarPart(slider, c.part));
  QWindow* pressed = editor->windowHandle();
  bool released = false;
  const auto release = [&] {
    if (released) return;
    released = true;
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, at);
  };
  testsupport::BoxAnswerer answerer;
  answerer.whileOpen = release;

  QTest::mousePress(pressed, Qt::LeftButton, {}, at);
  release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.seen.empty() && dialogs.Waiting().empty(); },
                              kSettle));

  EXPECT_FALSE(testsupport::Repeating(slider)) << "the slider is still stepping";
  EXPECT_EQ(slider->Value(), c.valueAfter);
  ASSERT_EQ(answerer.seen.size(), 1u) << answerer.Texts().join("\n").toStdString();
  EXPECT_TRUE(answerer.seen[0].text.contains(c.boxText)) << answerer.seen[0].text.toStdString();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldSlider,
    ::testing::Values(HeldCase{"ArrowWithoutPort", Side::Start, QStyle::SC_ScrollBarSubLine, 1,
                               false, true, "Please select MidiOut port."},
                      HeldCase{"TrackWithoutPort", Side::Start, QStyle::SC_ScrollBarSubPage, 32,
                               false, true, "Please select MidiOut port."},
                      HeldCase{"EndTrackWithoutPort", Side::End, QStyle::SC_ScrollBarSubPage, 32,
                               false, true, "Please select MidiOut port."},
                      HeldCase{"ArrowIntoAnUnwritableFile", Side::End, QStyle::SC_ScrollBarSubLine,
                               1, true, false, "could not be written"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Every way a click on a harmonic slider can meet the sides, the port and the
// folder: the clicked editor's side has a wave by its "Additive" tick, the
// other side when a file is loaded on it. One click gives at most one box,
// and the upload sends the dumps of the sides with a wave.
struct OneClickCase {
  Side editor;
  bool otherLoaded;
  bool portChosen;
  bool writable;
};

std::string OneClickName(const OneClickCase& c) {
  return std::string(c.editor == Side::Start ? "StartEditor" : "EndEditor") +
         (c.otherLoaded ? "OtherLoaded" : "OtherEmpty") + (c.portChosen ? "Port" : "NoPort") +
         (c.writable ? "Writable" : "Unwritable");
}

void PrintTo(const OneClickCase& c, std::ostream* os) {
  *os << OneClickName(c);
}

class OneClick : public ::testing::TestWithParam<OneClickCase> {};

// How many message boxes are on screen.
int BoxesShown() {
  int shown = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible()) ++shown;
  }
  return shown;
}

TEST_P(OneClick, GivesAtMostOneBox) {
  const OneClickCase& c = GetParam();
  const Side other = c.editor == Side::Start ? Side::End : Side::Start;
  testsupport::TempFolder folder;
  testsupport::RecordingOutput output;
  winparts::MessageBoxDialogs dialogs;
  wavloader::FrmMain window(output, dialogs, folder.path());
  dialogs.SetParent(&window);
  window.show();
  if (c.portChosen) window.parts().midi().PortItems()[1]->trigger();
  if (!c.writable) fs::create_directory(folder / "WCOD.syx");
  if (c.otherLoaded) {
    folder.Write("w.wav", WavOfSamples(Ramp(0, 2)));
    window.side(other).ShowFolder(window.side(other).FilesFolder());
    window.side(other).LoadFile("w.wav");
  }
  QTest::mouseClick(window.side(c.editor).additive(), Qt::LeftButton);
  QTest::mouseClick(window.autoSend(), Qt::LeftButton);
  wavloader::FrmAdd* editor = window.editor(c.editor);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));

  winparts::NumberScrollBar* slider = editor->slider(3);
  const QPoint at =
      slider->mapTo(editor, testsupport::ScrollBarPart(slider, QStyle::SC_ScrollBarSubLine));
  testsupport::BoxAnswerer answerer;
  int mostBoxes = 0;
  answerer.whileOpen = [&] { mostBoxes = std::max(mostBoxes, BoxesShown()); };
  QTest::mousePress(editor->windowHandle(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(editor->windowHandle(), Qt::LeftButton, {}, at);

  const bool boxWanted = !c.writable || !c.portChosen;
  const std::size_t present = c.otherLoaded ? 2 : 1;
  const std::size_t messages = c.writable ? present + 2 : 0;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return output.handed.size() == messages && answerer.seen.size() == (boxWanted ? 1u : 0u) &&
               dialogs.Waiting().empty() && !dialogs.BoxOpen();
      },
      kSettle))
      << answerer.Texts().join("\n").toStdString();
  QTest::qWait(50);  // a late box would come with the next events

  EXPECT_EQ(slider->Value(), 1);
  ASSERT_EQ(answerer.seen.size(), boxWanted ? 1u : 0u) << answerer.Texts().join("\n").toStdString();
  if (boxWanted) {
    EXPECT_TRUE(answerer.seen[0].text.contains(!c.writable ? "could not be written"
                                                           : "Please select MidiOut port."))
        << answerer.seen[0].text.toStdString();
    EXPECT_EQ(mostBoxes, 1);
  }
  ASSERT_EQ(output.handed.size(), messages);
  if (c.writable) {
    // The present sides' dumps in side order, then the table and the select.
    std::vector<std::vector<std::uint8_t>> want;
    for (Side s : {Side::Start, Side::End}) {
      if (s == c.editor || c.otherLoaded) {
        want.push_back(folder.Read(s == Side::Start ? "WAVD1.syx" : "WAVD2.syx"));
      }
    }
    want.push_back(folder.Read("WCOD.syx"));
    want.push_back(window.parts().TableSelect());
    EXPECT_EQ(output.HandedBytes(), want);
    for (const auto& h : output.handed) EXPECT_EQ(h.delivered, c.portChosen);
    const QString note = window.statusBar()->currentMessage();
    // With a port, what went comes first.
    EXPECT_EQ(note.startsWith("Sent "), c.portChosen) << note.toStdString();
    if (c.otherLoaded) {
      EXPECT_FALSE(note.contains("keeps what the instrument holds")) << note.toStdString();
    } else {
      EXPECT_TRUE(note.contains(other == Side::Start ? "No start wave" : "No end wave"))
          << note.toStdString();
      EXPECT_TRUE(note.endsWith("keeps what the instrument holds.")) << note.toStdString();
    }
  }
  EXPECT_FALSE(fs::exists(folder / (other == Side::Start ? "WAVD1.syx" : "WAVD2.syx")) &&
               !c.otherLoaded)
      << "a side without a wave has no file";
}

std::vector<OneClickCase> EveryOneClickCase() {
  std::vector<OneClickCase> cases;
  for (Side editor : {Side::Start, Side::End}) {
    for (bool otherLoaded : {false, true}) {
      for (bool port : {false, true}) {
        for (bool writable : {false, true}) cases.push_back({editor, otherLoaded, port, writable});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, OneClick, ::testing::ValuesIn(EveryOneClickCase()),
                         [](const auto& param_info) { return OneClickName(param_info.param); });

// A report that comes while a box is open (the port went away while the
// user reads why the upload stopped) waits until that box is closed.
TEST(Boxes, AReportWhileABoxIsOpenWaitsForIt) {
  testsupport::TempFolder folder;
  testsupport::RecordingOutput output;
  winparts::MessageBoxDialogs dialogs;
  wavloader::FrmMain window(output, dialogs, folder.path());
  dialogs.SetParent(&window);
  window.show();
  window.parts().midi().PortItems()[1]->trigger();

  testsupport::BoxAnswerer answerer;
  int mostBoxes = 0;
  bool lost = false;
  answerer.whileOpen = [&] {
    mostBoxes = std::max(mostBoxes, BoxesShown());
    if (lost) return;
    lost = true;
    output.LosePortQuietly(midiout::kPortLost, "Synth A: the port went away");
    // The port watch notices it while the box is up.
    QTest::qWait(4 * static_cast<int>(winparts::MidiPort::kWatchInterval.count()));
    mostBoxes = std::max(mostBoxes, BoxesShown());
  };
  QTest::mouseClick(window.uploadButton(), Qt::LeftButton);  // no files: the upload stops
  ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.seen.size() >= 2; }, kSettle))
      << answerer.Texts().join("\n").toStdString();
  EXPECT_TRUE(answerer.seen[0].text.startsWith("Upload stopped"))
      << answerer.seen[0].text.toStdString();
  EXPECT_TRUE(answerer.seen[1].text.contains("the port went away"))
      << answerer.seen[1].text.toStdString();
  EXPECT_EQ(mostBoxes, 1);
  EXPECT_EQ(window.parts().midi().Title(), "MidiOff");
}

}  // namespace
}  // namespace velmora_test
