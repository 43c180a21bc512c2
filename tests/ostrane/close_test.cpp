// Closing the window: a design edited since its last complete generation is
// not lost without a question; shut-down closes the MIDI port.
#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>

#include "window_fixture.h"

namespace ostrane_test {
namespace {

// Brings a real window into some state, tries to close it, and checks whether the question came,
// whether the window went and whether the output port followed it. Each row of the table carries a
// work function that makes the state. The answer is set before close() because the question comes
// up inside that call. Two plain tests follow: one goes on drawing after a refused close, the
// other closes from a timer while the title's frame loop is running.
struct CloseCase {
  const char* name;
  std::function<void(WindowFixture&)> work;
  // Counts only where asked is true. Rows that expect no question hold false here, so an
  // unexpected question would be answered No.
  bool answerYes;
  bool asked;
  bool closed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CloseCase. Failures then show the row's name.
void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

class Closing : public ::testing::TestWithParam<CloseCase> {};

TEST_P(Closing, AsksOnlyWhenLevelsWouldBeLost) {
  const CloseCase& c = GetParam();
  WindowFixture f;
  f.ChoosePort();
  ASSERT_TRUE(f.output.IsOpen());
  c.work(f);
  f.dialogs.answerYes = c.answerYes;
  const bool closed = f.window->close();
  EXPECT_EQ(f.dialogs.asked.size(), c.asked ? 1u : 0u);
  EXPECT_EQ(closed, c.closed);
  EXPECT_EQ(f.window->isVisible(), !c.closed);
  // Shut-down closes the port; a window kept open keeps it.
  EXPECT_EQ(f.output.IsOpen(), !c.closed);
  if (c.asked) {
    EXPECT_EQ(f.dialogs.asked[0].title, "Ostrane");
    EXPECT_TRUE(f.dialogs.asked[0].text.contains("Generate Sysex"));
  }
}

void Edit(WindowFixture& f) {
  f.DrawTop(4, 10);
}
void EditAndGenerate(WindowFixture& f) {
  Edit(f);
  f.Click(f.Button("GenSyxCmd"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Closing,
    ::testing::Values(CloseCase{"Untouched", [](WindowFixture&) {}, false, false, true},
                      CloseCase{"EditedAnswerNo", Edit, false, true, false},
                      CloseCase{"EditedAnswerYes", Edit, true, true, true},
                      CloseCase{"EditedThenGenerated", EditAndGenerate, false, false, true},
                      CloseCase{"GeneratedThenEditedAgain",
                                [](WindowFixture& f) {
                                  EditAndGenerate(f);
                                  f.DrawTop(4, 11);
                                },
                                false, true, false},
                      CloseCase{"EditedBackToTheGeneratedLevels",
                                [](WindowFixture& f) {
                                  // What counts is the levels, not the number of edits: with the
                                  // slider back at 0 the curve equals the generated one, so no
                                  // question is due.
                                  EditAndGenerate(f);
                                  f.Click(f.Button("CmdWipeHarmonic"));
                                  f.Amplitude()->SetValue(1);  // brings the baseline back, shifted
                                  f.Amplitude()->SetValue(0);
                                },
                                false, false, true},
                      CloseCase{"GenerationWithAnUnwritableFile",
                                [](WindowFixture& f) {
                                  Edit(f);
                                  // A folder with the output file's name makes writing that file
                                  // fail, so this generation is not complete and the edit still
                                  // counts as unsaved.
                                  std::filesystem::create_directory(f.folder / "wavd3.syx");
                                  f.Click(f.Button("GenSyxCmd"));
                                },
                                false, true, false},
                      CloseCase{"SliderShiftedOnly",
                                [](WindowFixture& f) {
                                  // No mouse edit here: the slider alone lifts the row from 0 to
                                  // 5, and that is a change worth asking about.
                                  f.SelectHarmonic(2);
                                  f.Amplitude()->SetValue(5);
                                },
                                false, true, false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Closing, AnsweringNoKeepsTheDesignUsable) {
  WindowFixture f;
  Edit(f);
  f.dialogs.answerYes = false;
  EXPECT_FALSE(f.window->close());
  f.DrawTop(4, 12);
  EXPECT_EQ(f.Level(4, 10), 255);
  EXPECT_EQ(f.Level(4, 12), 255);
}

// The program ends when its window closes, also while the title plays: the
// title's frame loop would otherwise hold the application's quit until the
// animation's end, up to two seconds later.
TEST(Closing, WhileTheTitlePlaysStopsItWhereItIs) {
  WindowFixture f({.pace = true, .playTitle = false});
  ostrane::TitlePicture& title = f.window->titleArea();
  bool playingAtClose = false;
  bool closed = false;
  // -1 means not measured yet; the wait below relies on it.
  int framesAtClose = -1;
  int framesAfterClose = -1;
  QTimer::singleShot(0, [&] {  // runs inside the title's frame loop
    playingAtClose = title.playing();
    closed = f.window->close();
    framesAtClose = title.animation().framesPlayed();
    QTimer::singleShot(50, [&] { framesAfterClose = title.animation().framesPlayed(); });
  });
  title.Tick();
  EXPECT_TRUE(playingAtClose);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(title.stopped());
  EXPECT_FALSE(title.timer()->isActive());
  // The second timer writes to locals of this test, so the test waits for it before it compares
  // the counts.
  ASSERT_TRUE(QTest::qWaitFor([&] { return framesAfterClose >= 0; }, 10000));
  EXPECT_EQ(framesAfterClose, framesAtClose) << "frames went on after the window closed";
  EXPECT_LT(framesAtClose, ostrane::kAnimationFrames);
}

}  // namespace
}  // namespace ostrane_test
