// The File menu through the real window: designs saved, reopened and
// generated again give the same bytes; the title follows the design; work is
// not lost without a question; bad files leave the open design as it is.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QSettings>
#include <fstream>
#include <map>

#include "designer/file/design_file.h"
#include "window_fixture.h"

namespace ostrane_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using ostrane::SaveAnswer;

// A design of three drawn levels for the Microwave II, start wave 1100,
// table 120, device 2, instrument 4.
void MakeADesign(WindowFixture& f) {
  f.ChooseMenuItem("mnuEquipMWII");
  f.ChooseMenuItem("mnuDevice02");
  f.window->parts().numbers().startWave()->SetValue(1100);
  f.window->parts().numbers().waveTable()->SetValue(120);
  f.window->parts().numbers().instrument()->SetValue(4);
  // DrawTop takes the harmonic, then the wave, and leaves level 255 there. The first and last
  // points are the two ends of the grid of 62 harmonics and 61 waves, so a shifted index in the
  // file would show.
  f.DrawTop(1, 1);
  f.DrawTop(3, 30);
  f.DrawTop(62, 61);
}

// The first window lives in an inner scope and is gone before the second one opens the file, so
// the design can only come back from disk. The controls and labels are checked as well as the
// bytes, because a reopened design must also reach the window.
TEST(DesignFiles, SavedQuitAndReopenedGeneratesTheSameBytes) {
  testsupport::TempFolder designs;
  const fs::path file = designs / "bells.ostrane";
  std::map<std::string, Bytes> before;
  {
    WindowFixture f;
    MakeADesign(f);
    f.dialogs.savePath = file;
    f.ChooseMenuItem("mnuFileSaveAs");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(f.dialogs.shown.empty()) << f.dialogs.Texts().join("\n").toStdString();
    before = f.Generated();
    // Only questions asked by Quit should count below, so earlier ones are dropped first.
    f.dialogs.asked.clear();
    f.ChooseMenuItem("mnuFileQuit");
    EXPECT_TRUE(f.dialogs.asked.empty()) << "nothing was left unsaved";
    EXPECT_FALSE(f.window->isVisible());
  }
  WindowFixture g;
  g.dialogs.openPath = file;
  g.ChooseMenuItem("mnuFileOpen");
  EXPECT_TRUE(g.dialogs.shown.empty()) << g.dialogs.Texts().join("\n").toStdString();
  EXPECT_EQ(g.window->designFile(), file);
  EXPECT_EQ(g.window->parts().numbers().startWave()->Value(), 1100);
  EXPECT_EQ(g.LabelText("lblStartWave"), "StartWave 1100");
  EXPECT_EQ(g.Find<QMenu>("mnuEquipment")->title(), "Microwave II");
  EXPECT_EQ(g.Find<QMenu>("mnuDeviceNumber")->title(), "02");
  EXPECT_EQ(g.Level(3, 30), 255);
  // Checked before the comparison, so that two empty results cannot pass as equal.
  ASSERT_EQ(before.size(), 62u);
  EXPECT_EQ(g.Generated(), before);
}

TEST(DesignFiles, TheTitleNamesTheDesignAndMarksUnsavedWork) {
  testsupport::TempFolder designs;
  WindowFixture f;
  // [*] is Qt's placeholder for the modified mark. windowTitle() returns it as it stands whether
  // or not there is unsaved work, so the mark itself is tested through isWindowModified().
  EXPECT_EQ(f.window->windowTitle(), "Untitled[*] - Ostrane");
  EXPECT_FALSE(f.window->isWindowModified());
  f.DrawTop(2, 5);
  EXPECT_TRUE(f.window->isWindowModified());
  f.dialogs.savePath = designs / "pad.ostrane";
  f.ChooseMenuItem("mnuFileSave");  // untitled: Save asks where
  // saveProposals grows by one each time the window asks for a file name. It is still 1 after the
  // second Save, which shows that the known path was used.
  EXPECT_EQ(f.dialogs.saveProposals.size(), 1u);
  EXPECT_EQ(f.window->windowTitle(), "pad.ostrane[*] - Ostrane");
  EXPECT_EQ(f.window->windowFilePath().toStdString(), (designs / "pad.ostrane").string());
  EXPECT_FALSE(f.window->isWindowModified());
  // A number of the design counts too, once it has a name.
  f.window->parts().numbers().waveTable()->SetValue(40);
  EXPECT_TRUE(f.window->isWindowModified());
  f.ChooseMenuItem("mnuFileSave");
  EXPECT_EQ(f.dialogs.saveProposals.size(), 1u) << "a named design is saved in place";
  EXPECT_FALSE(f.window->isWindowModified());
  // Read back from disk, since a cleared modified mark alone would not prove that the new number
  // was written.
  EXPECT_EQ(ostrane::ReadDesignFile(designs / "pad.ostrane")->waveTable, 40);
}

// The same edit and Generate are done twice. Without a file name, generating clears the modified
// mark; once the design is a.ostrane, the mark stays and closing asks about that file by name.
TEST(DesignFiles, GenerateStandsForSavingOnlyWhileUntitled) {
  testsupport::TempFolder designs;
  WindowFixture f;
  f.DrawTop(2, 5);
  f.Click(f.Button("GenSyxCmd"));
  EXPECT_FALSE(f.window->isWindowModified());
  f.dialogs.savePath = designs / "a.ostrane";
  f.ChooseMenuItem("mnuFileSaveAs");
  f.DrawTop(2, 6);
  f.Click(f.Button("GenSyxCmd"));
  EXPECT_TRUE(f.window->isWindowModified());
  f.dialogs.saveAnswer = SaveAnswer::Cancel;
  EXPECT_FALSE(f.window->close());
  ASSERT_EQ(f.dialogs.asked.size(), 1u);
  EXPECT_TRUE(f.dialogs.asked[0].text.contains("a.ostrane"));
}

// Shares its name with the struct of the close tests. Both sit in unnamed namespaces, so they are
// separate types even when linked into one program.
struct CloseCase {
  const char* name;
  SaveAnswer answer;
  bool closed;
  bool saved;
};

class ClosingANamedDesign : public ::testing::TestWithParam<CloseCase> {};

// The empty design is saved first to give it a name, so the file starts with level 0 at harmonic
// 7, wave 7. The later edit to 255 exists only in the window until the answer decides: Save puts
// 255 on disk, Discard and Cancel leave the 0.
TEST_P(ClosingANamedDesign, AsksSaveDiscardOrCancel) {
  testsupport::TempFolder designs;
  const fs::path file = designs / "d.ostrane";
  WindowFixture f;
  f.dialogs.savePath = file;
  f.ChooseMenuItem("mnuFileSaveAs");
  f.DrawTop(7, 7);
  f.dialogs.saveAnswer = GetParam().answer;
  EXPECT_EQ(f.window->close(), GetParam().closed);
  EXPECT_EQ(f.dialogs.asked.size(), 1u);
  EXPECT_EQ(ostrane::ReadDesignFile(file)->levels.at(7, 7), GetParam().saved ? 255 : 0);
  // Only the Cancel row gets here.
  if (!GetParam().closed) {
    // The design is still there to work on.
    EXPECT_EQ(f.Level(7, 7), 255);
    EXPECT_TRUE(f.window->isWindowModified());
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, ClosingANamedDesign,
                         ::testing::Values(CloseCase{"Save", SaveAnswer::Save, true, true},
                                           CloseCase{"Discard", SaveAnswer::Discard, true, false},
                                           CloseCase{"Cancel", SaveAnswer::Cancel, false, false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Answering Save on an untitled design leads on to the file chooser. Cancelling there has to count
// as cancelling the close too, or the drawn level would be gone.
TEST(DesignFiles, ASaveGivenUpKeepsTheWindowOpen) {
  WindowFixture f;
  f.DrawTop(7, 7);
  f.dialogs.saveAnswer = SaveAnswer::Save;
  f.dialogs.savePath = std::nullopt;  // the file chooser is cancelled
  EXPECT_FALSE(f.window->close());
  EXPECT_EQ(f.Level(7, 7), 255);
}

TEST(DesignFiles, ASaveThatFailsSaysSoAndKeepsTheWork) {
  testsupport::TempFolder designs;
  WindowFixture f;
  f.DrawTop(7, 7);
  // The parent folder does not exist, so the file cannot be created.
  f.dialogs.savePath = designs / "no-such-folder" / "d.ostrane";
  f.ChooseMenuItem("mnuFileSaveAs");
  ASSERT_EQ(f.dialogs.shown.size(), 1u);
  EXPECT_TRUE(f.dialogs.shown[0].text.contains("not saved"));
  EXPECT_TRUE(f.dialogs.shown[0].text.contains("no-such-folder"));
  // A failed save must not adopt the new path: the design stays untitled and modified.
  EXPECT_TRUE(f.window->designFile().empty());
  EXPECT_TRUE(f.window->isWindowModified());
}

TEST(DesignFiles, NewAsksFirstThenStartsEmpty) {
  WindowFixture f;
  f.DrawTop(7, 7);
  f.dialogs.saveAnswer = SaveAnswer::Cancel;
  f.ChooseMenuItem("mnuFileNew");
  EXPECT_EQ(f.Level(7, 7), 255) << "cancelled";
  f.dialogs.saveAnswer = SaveAnswer::Discard;
  f.ChooseMenuItem("mnuFileNew");
  EXPECT_EQ(f.Level(7, 7), 0);
  // An editor with nothing drawn and one whose drawing holds no lines both count as cleared.
  EXPECT_TRUE(f.Editor()->drawing().empty() || LinesOf(f.Editor()).empty());
  EXPECT_EQ(f.window->windowTitle(), "Untitled[*] - Ostrane");
  EXPECT_FALSE(f.window->isWindowModified());
}

// A bad file, as the table of the file library has them, through the window.
struct BadFileCase {
  // text is the whole content of the file; problem is a piece of the message that must be shown
  // for it.
  const char* name;
  std::string text;
  const char* problem;
};

class OpeningABadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(OpeningABadFile, NamesItAndLeavesTheOpenDesignAlone) {
  testsupport::TempFolder designs;
  const fs::path bad = designs / "bad.ostrane";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the window reads it.
  std::ofstream(bad, std::ios::binary) << GetParam().text;
  WindowFixture f;
  f.DrawTop(5, 9);
  // A copy of the whole design, so that a half-loaded file would show up in any of its parts and
  // not just in the drawn level.
  const ostrane::Design before = f.Core().design();
  // The drawn level is unsaved work. Discard keeps a question about it from stopping the opening.
  f.dialogs.saveAnswer = SaveAnswer::Discard;
  f.dialogs.openPath = bad;
  f.ChooseMenuItem("mnuFileOpen");
  ASSERT_EQ(f.dialogs.shown.size(), 1u);
  EXPECT_TRUE(f.dialogs.shown[0].text.contains(QString::fromStdString(bad.string())));
  EXPECT_TRUE(f.dialogs.shown[0].text.contains(GetParam().problem))
      << f.dialogs.shown[0].text.toStdString();
  EXPECT_EQ(f.Core().design(), before);
  EXPECT_TRUE(f.window->designFile().empty());
  EXPECT_EQ(f.window->windowTitle(), "Untitled[*] - Ostrane");
}

// Each row gets one step further than the one before: the first does not parse, the second parses
// but names another format, the third has the right format with too high a version.
INSTANTIATE_TEST_SUITE_P(
    Files, OpeningABadFile,
    ::testing::Values(BadFileCase{"NotJson", "levels: 1", "not JSON"},
                      BadFileCase{"OtherFormat", "{\"format\": \"x\"}", "not a design file"},
                      BadFileCase{"Newer", "{\"format\": \"ostrane-design\", \"version\": 9}",
                                  "newer"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(DesignFiles, TheFileMenuComesFirstWithItsShortcuts) {
  WindowFixture f;
  EXPECT_EQ(f.window->menuBar()->actions().front()->menu(), f.window->fileMenu());
  const std::map<std::string, QString> keys{{"mnuFileNew", "Ctrl+N"},
                                            {"mnuFileOpen", "Ctrl+O"},
                                            {"mnuFileSave", "Ctrl+S"},
                                            {"mnuFileSaveAs", "Ctrl+Shift+S"},
                                            {"mnuFileQuit", "Ctrl+Q"}};
  // toString() gives Qt's portable text by default, so the expected keys do not depend on the
  // language of the system.
  for (const auto& [name, key] : keys) {
    EXPECT_EQ(f.Find<QAction>(name.c_str())->shortcut().toString(), key) << name;
  }
  EXPECT_NE(f.Find<QMenu>("mnuFileRecent"), nullptr);
}

TEST(DesignFiles, OpenRecentListsDesignsRememberedInTheSettings) {
  testsupport::TempFolder tmp;
  // An ini file in the temporary folder keeps the user's own settings out of the test. Both
  // windows get a pointer to this object, so it is declared before them and outlives them.
  QSettings settings(QString::fromStdString((tmp / "settings.ini").string()), QSettings::IniFormat);
  const fs::path file = tmp / "r.ostrane";
  ostrane::Design design;
  // The row is indexed from 0 and at() counts waves from 1, so this is the level read as at(9, 1)
  // at the end.
  design.levels.row(9)[0] = 99;
  ASSERT_TRUE(ostrane::WriteDesignFile(file, design));
  testsupport::RecordingOutput output({"Own port"});
  RecordingDesignerDialogs dialogs;
  dialogs.saveAnswer = SaveAnswer::Discard;
  {
    DesignerWindow first({tmp.path(), false, &settings}, output, dialogs);
    ASSERT_TRUE(first.OpenDesignFile(file));
  }
  DesignerWindow second({tmp.path(), false, &settings}, output, dialogs);
  QMenu* recent = second.findChild<QMenu*>("mnuFileRecent");
  // Stands for the user opening the submenu, without putting a popup on the screen.
  emit recent->aboutToShow();
  const QList<QAction*> items = recent->actions();
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0]->text().toStdString(), file.string());
  items[0]->trigger();
  EXPECT_EQ(second.designer().harmonicLevels().at(9, 1), 99);
}

}  // namespace
}  // namespace ostrane_test
