// Recovery after a crash: a real process with unsaved work is killed with
// SIGKILL, and the next window offers its autosave, which a window running
// beside it left alone. The process is this test program itself, run again
// for the one disabled test below.
#include <gtest/gtest.h>
#include <signal.h>

#include <QStandardPaths>
#include <chrono>
#include <thread>

#include "tavrine/process.h"
#include "window_fixture.h"

namespace ostrane_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Carries the autosave folder from KilledWorkComesBack to its child process, which has no other
// way to learn the parent's temporary path.
constexpr char kFolderVariable[] = "MWT_AUTOSAVE_FOLDER";

// Because of the error code, a folder that does not exist yet gives an empty list instead of an
// exception. The parent relies on this, as it starts polling before the child may have created the
// folder.
std::vector<fs::path> Autosaves(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".ostrane") files.push_back(entry.path());
  }
  return files;
}

// A window with a design folder of its own and an autosave folder chosen by the caller, so that
// several windows and processes can meet in the same autosave folder.
struct Window {
  explicit Window(const fs::path& autosaves) : output({"Own port"}) {
    ostrane::DesignerWindowOptions options{folder.path(), false, nullptr};
    options.autosaveFolder = autosaves;
    options.autosaveInterval = 20ms;
    window = std::make_unique<DesignerWindow>(options, output, dialogs);
    // The timer is stopped so that the tick below is the only one. It plays the title, and until
    // that has happened the editor takes no mouse input.
    window->titleArea().timer()->stop();
    window->show();
    window->titleArea().Tick();
  }
  // The body runs before the members are destroyed, so any question about unsaved work raised
  // while the window goes is answered with Discard.
  ~Window() { dialogs.saveAnswer = ostrane::SaveAnswer::Discard; }

  void DrawTop(int h, int w) {
    QTest::mouseClick(window->harmonicButtons().button(h - 1), Qt::LeftButton);
    const int column = static_cast<int>(window->levelEditor()->InnerWidth()) / 60;
    // Harmonics and waves count from 1. With a column of 150 twips, wave 20 starts at 19 * 150 =
    // 2850 twips, pixel 190, and the click lands on 191, just inside the column. Row 0 is the top,
    // which sets the level to 255.
    const QPoint at = window->levelEditor()->contentsRect().topLeft() +
                      QPoint(static_cast<int>(std::ceil((w - 1) * column / 15.0)) + 1, 0);
    QTest::mouseClick(window->levelEditor(), Qt::LeftButton, {}, at);
  }

  testsupport::TempFolder folder;
  // The window is built with references to output and dialogs, so it is declared after them and
  // destroyed first.
  testsupport::RecordingOutput output;
  RecordingDesignerDialogs dialogs;
  std::unique_ptr<DesignerWindow> window;
};

// Run only as the child of KilledWorkComesBack: draws, then waits for its
// end.
TEST(Recovery, DISABLED_ChildDrawsAndWaits) {
  const QString folder = qEnvironmentVariable(kFolderVariable);
  ASSERT_FALSE(folder.isEmpty());
  Window w(folder.toStdString());
  w.DrawTop(6, 20);
  // qWait keeps the event loop running, which the autosave timer needs. The 60 s limit outlasts
  // the parent's 30 s wait, yet ends a child that nobody kills.
  for (int i = 0; i < 600; ++i) QTest::qWait(100);
}

TEST(Recovery, KilledWorkComesBack) {
  testsupport::TempFolder tmp;
  const fs::path autosaves = tmp / "autosave";
  // The child is this same executable; the filter alone would not run a disabled test, so both
  // flags are needed.
  const pid_t child = process::Start(
      fs::read_symlink("/proc/self/exe").string(),
      {"--gtest_also_run_disabled_tests", "--gtest_filter=Recovery.DISABLED_ChildDrawsAndWaits"},
      tmp.path(), tmp.path(), {std::string(kFolderVariable) + "=" + autosaves.string()});
  ASSERT_GT(child, 0);
  bool written = false;
  for (int i = 0; i < 600 && !written; ++i) {
    written = !Autosaves(autosaves).empty();
    if (!written) std::this_thread::sleep_for(50ms);
  }
  {
    // While the other program runs, its autosave is its own.
    Window alive(autosaves);
    // This window's scope closes before the kill, so it is gone by the time the next one looks for
    // work left behind.
    alive.window->OfferRecovery();
    EXPECT_TRUE(alive.dialogs.asked.empty());
  }
  // SIGKILL cannot be caught, so the child gets no chance to remove its autosave. The result of
  // the wait is checked only after the kill, so a child that never wrote does not keep running.
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  const process::Result ended = process::Finish(child, tmp.path());
  ASSERT_TRUE(written) << "no autosave within 30 s: " << ended.err;
  EXPECT_EQ(ended.status, -1) << "killed, not ended";

  Window next(autosaves);
  next.dialogs.answerYes = true;
  next.window->OfferRecovery();
  ASSERT_EQ(next.dialogs.asked.size(), 1u);
  EXPECT_TRUE(next.dialogs.asked[0].text.startsWith("Restore the unsaved design from "))
      << next.dialogs.asked[0].text.toStdString();
  EXPECT_EQ(next.window->designer().harmonicLevels().at(6, 20), 255);
  EXPECT_TRUE(next.window->designFile().empty());
  EXPECT_TRUE(next.window->isWindowModified()) << "brought back as unsaved work";
  // The dead program's autosave is gone; only this window's own may follow.
  for (const fs::path& file : Autosaves(autosaves)) {
    // The loop may find no file at all. A file can appear because the restored design is unsaved
    // work and the interval is only 20 ms.
    EXPECT_EQ(file, next.window->autosave()->file());
  }
}

TEST(Recovery, ACleanSaveOrCloseRemovesTheAutosave) {
  testsupport::TempFolder tmp;
  Window w(tmp / "autosave");
  w.DrawTop(3, 3);
  // Called directly, so the test does not depend on when the timer fires.
  w.window->KeepAutosave();
  const fs::path file = w.window->autosave()->file();
  ASSERT_TRUE(fs::exists(file));
  w.dialogs.savePath = tmp / "kept.ostrane";
  w.window->SaveAs();
  EXPECT_FALSE(fs::exists(file)) << "saved cleanly";
  // A new edit after the save makes the work unsaved again, and the autosave is expected back
  // under the same path.
  w.DrawTop(3, 4);
  w.window->KeepAutosave();
  ASSERT_TRUE(fs::exists(file));
  w.dialogs.saveAnswer = ostrane::SaveAnswer::Discard;
  EXPECT_TRUE(w.window->close());
  EXPECT_FALSE(fs::exists(file)) << "closed cleanly";
}

TEST(Recovery, NothingIsOfferedWithoutAnAutosave) {
  testsupport::TempFolder tmp;
  Window w(tmp.path());
  w.window->OfferRecovery();
  EXPECT_TRUE(w.dialogs.asked.empty());
}

}  // namespace
}  // namespace ostrane_test
