// The designer with real modal boxes: a click on the note bar whose every
// note is refused gives one report once the button is up, and one step; a
// generation that writes none of its 62 files reports them in one box that
// fits a 1024 x 768 screen.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <filesystem>

#include "designer/designer_window.h"
#include "support/box_answerer.h"
#include "support/recording_output.h"
#include "support/scroll_bar_points.h"
#include "support/temp_folder.h"

namespace ostrane_test {
namespace {

namespace fs = std::filesystem;

// Runs the designer with real modal message boxes, which BoxAnswerer records and answers while the
// test's own call may still be waiting inside them. RealBoxesWindow joins the window to a
// temporary folder and a recording MIDI output; one test makes the output refuse a note, the other
// blocks every file the generator writes. The answerer has to exist before the click that leads to
// a box, or nobody would close it.
constexpr int kSettle = 10000;  // ms: a generous limit for a slow machine, not a timing claim

// The window is declared last and so destroyed first, while the folder, output and dialogs it was
// built with still exist.
struct RealBoxesWindow {
  RealBoxesWindow() {
    window = std::make_unique<ostrane::DesignerWindow>(
        ostrane::DesignerWindowOptions{folder.path(), false}, output, dialogs);
    // The window takes the dialogs in its constructor, so they can get it as their parent only
    // afterwards.
    dialogs.SetParent(window.get());
    // With the timer stopped and one tick given by hand, the title area does not change at moments
    // the test has not chosen.
    window->titleArea().timer()->stop();
    window->show();
    window->titleArea().Tick();
  }

  testsupport::TempFolder folder;
  testsupport::RecordingOutput output;
  ostrane::MessageBoxDesignerDialogs dialogs;
  std::unique_ptr<ostrane::DesignerWindow> window;
};

TEST(HeldNoteBar, OneClickSoundsOneStepAndGivesOneReport) {
  RealBoxesWindow f;
  f.window->parts().midi().PortItems()[1]->trigger();
  // Sending starts to fail only after the port has been chosen, so the refusal meets the note and
  // not the choice of port.
  f.output.FailSending(midiout::kSendFailed, "the synth refused the note");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window.get()));

  winparts::NumberScrollBar* note = f.window->parts().audition().note();
  const int before = note->Value();
  // The mouse events go to the top-level QWindow, so the point on the bar's step-down arrow is
  // converted to window coordinates.
  const QPoint at =
      note->mapTo(f.window.get(), testsupport::ScrollBarPart(note, QStyle::SC_ScrollBarSubLine));
  QWindow* pressed = f.window->windowHandle();
  bool released = false;
  // Two callers may let the button go: the answerer, if a box opens during the press, or the test
  // right after it. The flag lets only the first one send the event.
  const auto release = [&] {
    if (released) return;
    released = true;
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, at);
  };
  testsupport::BoxAnswerer answerer;
  answerer.whileOpen = release;

  QTest::mousePress(pressed, Qt::LeftButton, {}, at);
  release();
  // The report may come only when the event loop runs again after the release, so it is waited for
  // and not expected at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.seen.empty(); }, kSettle));

  EXPECT_FALSE(testsupport::Repeating(note)) << "the note bar is still stepping";
  EXPECT_EQ(note->Value(), before + note->singleStep());
  EXPECT_EQ(f.output.handed.size(), 1u) << "one note for one step";
  ASSERT_EQ(answerer.seen.size(), 1u) << answerer.Texts().join("\n").toStdString();
  EXPECT_EQ(answerer.seen[0].text, "the synth refused the note");
  EXPECT_EQ(answerer.seen[0].title, "Ostrane");
}

TEST(UnwritableDesign, TheReportFitsTheScreenWithEveryFileUnderDetails) {
  RealBoxesWindow f;
  std::vector<std::string> names;
  // Wave order with the table last, not sorted by name: the loop at the end compares line i of the
  // details with names[i].
  for (int w = 1; w <= 61; ++w) names.push_back("wavd" + std::to_string(w) + ".syx");
  names.push_back("WCOD.syx");
  for (const std::string& name : names) fs::create_directory(f.folder / name);
  testsupport::BoxAnswerer answerer;

  QTest::mouseClick(f.window->findChild<QPushButton*>("GenSyxCmd"), Qt::LeftButton);

  ASSERT_EQ(answerer.seen.size(), 1u) << answerer.Texts().join("\n").toStdString();
  const testsupport::SeenBox& box = answerer.seen[0];
  EXPECT_LE(box.size.width(), 1024);
  EXPECT_LE(box.size.height(), 768);
  const QString first = QString::fromStdString((f.folder / "wavd1.syx").string());
  EXPECT_TRUE(box.text.contains("62 files")) << box.text.toStdString();
  EXPECT_TRUE(box.text.contains(first)) << box.text.toStdString();
  const QStringList lines = box.details.split('\n');
  // Exactly 62 lines also means that no line break follows the last entry, since split would
  // return an empty string for it.
  ASSERT_EQ(lines.size(), 62) << box.details.toStdString();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const QString path = QString::fromStdString((f.folder / names[i]).string());
    EXPECT_TRUE(lines[static_cast<int>(i)].startsWith(path + ": "))
        << lines[static_cast<int>(i)].toStdString();
  }
}

}  // namespace
}  // namespace ostrane_test
