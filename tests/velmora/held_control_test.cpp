// A click on a harmonic slider while "Auto Send" is ticked and every step
// ends in a box: the box waits for the mouse button, so the click moves the
// slider one step and gives one box. Real modal boxes, answered as a user
// would, with the release coming while the press's box (if any) is up.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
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
                      HeldCase{"ArrowIntoAnUnwritableFile", Side::End, QStyle::SC_ScrollBarSubLine,
                               1, true, false, "could not be written"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace velmora_test
