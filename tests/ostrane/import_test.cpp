// "Import Wavetable..." through the real window: a table Ostrane made comes
// back byte for byte, as one undo step; a bad source is named and changes
// nothing.
#include <gtest/gtest.h>

#include <QTableWidget>
#include <QUndoStack>
#include <map>

#include "support/clm_wav.h"
#include "window_fixture.h"

namespace ostrane_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Makes a design in one window, brings its output into a second through the import menu, and
// compares what both windows generate byte for byte. ImportSource does this for a folder of dumps
// and for one joined stream, and a further test for a WAV file. Undo and redo are judged the same
// way, by generating again after each step. The last two tests cover a broken file and a chooser
// left without a choice, where the design and the undo stack must stay as they were.
struct SourceCase {
  const char* name;
  bool folder;  // a folder of dumps, else one stream
};

class ImportSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(ImportSource, AnOstraneTableComesBackByteForByteAndUndoGoesBack) {
  std::map<std::string, Bytes> made;
  std::map<std::string, Bytes> empty;
  {
    WindowFixture maker;
    // Taken before anything is drawn: this is what the second window must generate again once the
    // import is undone.
    empty = maker.Generated();
    // The strokes touch the first and the last wave as well as the middle, so a shift by one wave
    // would show in the comparison.
    maker.DrawTop(1, 1);
    maker.DrawTop(3, 30);
    maker.Draw(maker.WaveBottom(31));
    maker.DrawTop(9, 61);
    maker.Amplitude()->SetValue(-60);
    made = maker.Generated();
  }
  ASSERT_EQ(made.size(), 62u);
  testsupport::TempFolder source;
  std::filesystem::path path = source.path();
  if (GetParam().folder) {
    for (const auto& [name, bytes] : made) source.Write(name, bytes);
  } else {
    // The table goes first and the waves follow by number. Walking the map instead would put
    // wavd10.syx before wavd2.syx.
    Bytes stream = made["WCOD.syx"];
    for (int w = 1; w <= 61; ++w) {
      const Bytes& dump = made["wavd" + std::to_string(w) + ".syx"];
      stream.insert(stream.end(), dump.begin(), dump.end());
    }
    source.Write("table.syx", stream);
    path = source / "table.syx";
  }

  WindowFixture f;
  f.SelectHarmonic(3);
  f.dialogs.importPath = path;
  f.ChooseMenuItem(GetParam().folder ? "mnuFileImportFolder" : "mnuFileImport");
  EXPECT_TRUE(f.dialogs.shown.empty()) << f.dialogs.Texts().join("\n").toStdString();
  // Exactly one question was asked, and for the right kind of source, a folder or a file.
  EXPECT_EQ(f.dialogs.importWantedFolder, std::vector<bool>{GetParam().folder});
  EXPECT_EQ(f.Find<QAction>("mnuEditUndo")->text(),
            QStringLiteral("Undo Import %1").arg(QString::fromStdString(path.filename().string())));
  EXPECT_EQ(f.Harmonic(2)->text(), "3");
  EXPECT_TRUE(f.StatusLine().startsWith("Imported")) << f.StatusLine().toStdString();
  QTableWidget* fit = f.window->fitErrorsTable();
  ASSERT_NE(fit, nullptr);
  EXPECT_TRUE(fit->isVisible());
  EXPECT_EQ(fit->rowCount(), 61);
  // The levels of a table made here can be found again exactly, so each wave must show an error of
  // 0. Row w belongs to wave w + 1.
  for (int w = 0; w < 61; ++w) EXPECT_EQ(fit->item(w, 0)->text(), "0") << "wave " << w + 1;
  EXPECT_EQ(f.Generated(), made);

  // A single undo has to take back the whole import: the error table is hidden, the drawn level is
  // 0 again and the files match those of an empty design.
  f.Find<QAction>("mnuEditUndo")->trigger();
  EXPECT_FALSE(fit->isVisible());
  EXPECT_EQ(f.Level(3, 30), 0);
  EXPECT_EQ(f.Generated(), empty);
  f.Find<QAction>("mnuEditRedo")->trigger();
  EXPECT_EQ(f.Generated(), made);
}

INSTANTIATE_TEST_SUITE_P(Sources, ImportSource,
                         ::testing::Values(SourceCase{"FolderOfDumps", true},
                                           SourceCase{"Stream", false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ImportWavetable, AWavWavetableOfADesignComesBackByteForByteAsOneStep) {
  std::map<std::string, Bytes> made;
  std::map<std::string, Bytes> empty;
  std::vector<mw::Wave> waves;
  {
    WindowFixture maker;
    empty = maker.Generated();
    maker.DrawTop(2, 1);
    maker.DrawTop(5, 40);
    maker.Draw(maker.WaveBottom(20));
    made = maker.Generated();
    const ostrane::DesignedWaves& designed = maker.Core().designedWaves();
    // Copied because designed refers into the maker's core, which is gone after this block.
    waves.assign(designed.begin(), designed.end());
  }
  testsupport::TempFolder source;
  // The WAV is built from the synthesised samples, not from the dumps, yet importing it must lead
  // to the same dumps.
  source.Write("table.wav",
               testsupport::ClmWav(testsupport::PlayedFrames(waves), "<!>128 10000000 wt"));
  WindowFixture f;
  f.dialogs.importPath = source / "table.wav";
  f.ChooseMenuItem("mnuFileImport");
  EXPECT_TRUE(f.dialogs.shown.empty()) << f.dialogs.Texts().join("\n").toStdString();
  EXPECT_EQ(f.Find<QAction>("mnuEditUndo")->text(), "Undo Import table.wav");
  EXPECT_EQ(f.Generated(), made);
  f.Find<QAction>("mnuEditUndo")->trigger();
  EXPECT_EQ(f.Generated(), empty);
}

TEST(ImportWavetable, ABadFileIsNamedAndTheDesignStays) {
  testsupport::TempFolder source;
  // Starts like a SysEx message but stops after five bytes with no closing F7.
  source.Write("broken.syx", {0xF0, 0x3E, 0x00, 0x00, 0x0C});
  WindowFixture f;
  // Gives the design something to lose; with an empty one, an import that wiped it would go
  // unnoticed.
  f.DrawTop(2, 10);
  const ostrane::EditState before = f.Core().editState();
  const int steps = f.window->undoStack()->count();
  EXPECT_FALSE(f.window->ImportWavetableFrom(source / "broken.syx"));
  ASSERT_EQ(f.dialogs.shown.size(), 1u);
  EXPECT_TRUE(f.dialogs.shown[0].text.contains("broken.syx"))
      << f.dialogs.shown[0].text.toStdString();
  EXPECT_TRUE(f.dialogs.shown[0].text.contains("stays as it is"));
  EXPECT_EQ(f.Core().editState(), before);
  EXPECT_EQ(f.window->undoStack()->count(), steps);
}

TEST(ImportWavetable, GivingUpTheChooserDoesNothing) {
  WindowFixture f;
  f.ChooseMenuItem("mnuFileImport");
  // importPath was left unset, so the chooser returns no choice. The count shows that it was
  // really opened and the menu item did not simply do nothing.
  EXPECT_EQ(f.dialogs.importAskedIn.size(), 1u);
  EXPECT_EQ(f.window->undoStack()->count(), 0);
  EXPECT_TRUE(f.dialogs.shown.empty());
}

}  // namespace
}  // namespace ostrane_test
