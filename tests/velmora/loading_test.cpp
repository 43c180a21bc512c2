// Choosing wave files on both sides, inverting, and the plots drawn.
#include <gtest/gtest.h>

#include <QComboBox>
#include <set>

#include "velmora_fixture.h"
#include "wavloader/core/wave_plot.h"

namespace velmora_test {
namespace {

namespace fs = std::filesystem;
using wavloader::WaveArray;

// Runs each test once for the start side and once for the end side. The opposite side is kept at
// hand so that a test can check that nothing spilled over to it.
class SideLoading : public ::testing::TestWithParam<Side> {
 protected:
  Side side = GetParam();
  Side other = GetParam() == Side::Start ? Side::End : Side::Start;
};

TEST_P(SideLoading, ClickedFileBecomesTheWaveAndItsLoadedCopy) {
  Velmora v;
  // Ramp takes the first value and the step, so this wave is 0, 1, 2 up to 63, and each sample
  // equals its index.
  v.AddFile("ramp.wav", WavOfSamples(Ramp(0, 1)));
  ASSERT_TRUE(v.ClickFile(side, "ramp.wav"));
  const auto& waves = v.state(side).waves;
  EXPECT_EQ(waves.wave, Ramp(0, 1));
  EXPECT_EQ(waves.wave[0], 0);
  EXPECT_EQ(waves.wave[63], 63);
  // A load fills both the working wave and the copy kept of the file. Later edits such as
  // inverting change only the first.
  EXPECT_EQ(waves.fileWave, waves.wave);
  EXPECT_EQ(v.w().side(side).pathLabel()->text().toStdString(), (v.folder / "ramp.wav").string());
  EXPECT_TRUE(v.state(side).Loaded());
  EXPECT_FALSE(v.state(other).Loaded());
  EXPECT_EQ(v.state(other).waves.wave, Flat(0));
  EXPECT_TRUE(v.dialogs.shown.empty());
  EXPECT_TRUE(v.output.handed.empty()) << "no upload without Auto Send";
  EXPECT_TRUE(v.folder.Names() == std::vector<std::string>{"ramp.wav"}) << "nothing generated";
}

// The second argument of WavOfSamples sets the byte just before the samples. Two files that differ
// only there must load as the same wave, which shows that the reading starts at offset 45.
TEST_P(SideLoading, TheByteAtOffset44IsNotPartOfTheWave) {
  Velmora v;
  v.AddFile("a.wav", WavOfSamples(Ramp(10, 3), 0x00));
  v.AddFile("b.wav", WavOfSamples(Ramp(10, 3), 0xFF));
  v.ClickFile(side, "a.wav");
  const WaveArray first = v.state(side).waves.wave;
  v.ClickFile(side, "b.wav");
  EXPECT_EQ(v.state(side).waves.wave, first);
  // Equal waves alone could both be shifted by the same amount, so the samples themselves are
  // checked as well.
  EXPECT_EQ(first, Ramp(10, 3));
}

TEST_P(SideLoading, PlotIsTheTraceThenTheCentreLineInThePicturesUnits) {
  Velmora v;
  v.AddFile("ramp.wav", WavOfSamples(Ramp(0, 4)));
  v.ClickFile(side, "ramp.wav");
  const winparts::Picture* picture = v.w().side(side).picture();
  const auto lines = picture->lines();
  // 64 samples are joined by 63 segments, at indexes 0 to 62, and the centre line follows as
  // number 63.
  ASSERT_EQ(lines.size(), 64u);
  const double w = picture->InnerWidth(), h = picture->InnerHeight();
  // Makes sure the picture has a real size. With a width of zero, the comparisons of the x
  // positions below would hold for any drawing.
  EXPECT_GT(w, 100);
  EXPECT_DOUBLE_EQ(lines[0].x1, 0);
  // Height is counted from the top, and a sample s lies at (255 - s) / 259 of it. Sample 0 is at
  // 255/259, a little above the bottom edge, and the last sample, 63 * 4 = 252, is at 3/259, close
  // to the top.
  EXPECT_DOUBLE_EQ(lines[0].y1, 255.0 / 259 * h);  // sample 0
  EXPECT_DOUBLE_EQ(lines[62].x2, w);
  EXPECT_DOUBLE_EQ(lines[62].y2, (255.0 - 252) / 259 * h);  // sample 252
  EXPECT_EQ(lines[63].colour, winparts::kCentreLineColour);
  EXPECT_DOUBLE_EQ(lines[63].y1, h / 2);
  EXPECT_TRUE(v.w().side(other).picture()->lines().empty());
}

TEST_P(SideLoading, InvertTwiceRestoresAndLeavesTheLoadedCopy) {
  Velmora v;
  v.AddFile("ramp.wav", WavOfSamples(Ramp(0, 2)));
  v.ClickFile(side, "ramp.wav");
  QCheckBox* inv = v.w().side(side).invert();
  v.Click(inv);
  // Inverting replaces each sample s by 255 - s, so the first goes from 0 to 255 and the last from
  // 126 to 129. Doing it twice gives the old value back without needing the loaded copy.
  EXPECT_EQ(v.state(side).waves.wave[0], 255);
  EXPECT_EQ(v.state(side).waves.wave[63], 255 - 126);
  EXPECT_EQ(v.state(side).waves.fileWave, Ramp(0, 2));
  v.Click(inv);
  EXPECT_EQ(v.state(side).waves.wave, Ramp(0, 2));
  EXPECT_FALSE(inv->isChecked());
  // Loading again leaves the tick alone.
  v.Click(inv);
  v.ClickFile(side, "ramp.wav");
  EXPECT_TRUE(inv->isChecked());
  // The box is still ticked, yet the wave is the file's own: loading does not apply the inversion
  // again. The tick records clicks and does not tell whether the current wave is inverted.
  EXPECT_EQ(v.state(side).waves.wave, Ramp(0, 2));
}

// An empty side holds 64 zeros, which invert to 255, and (255 - 255) / 259 puts the trace at
// height 0. The side must still count as not loaded, since no file stands behind this wave.
TEST_P(SideLoading, InvertingNothingLoadedDrawsAlongTheTop) {
  Velmora v;
  v.Click(v.w().side(side).invert());
  EXPECT_EQ(v.state(side).waves.wave, Flat(255));
  const auto lines = v.w().side(side).picture()->lines();
  ASSERT_EQ(lines.size(), 64u);
  for (int i = 0; i < 63; ++i) {
    EXPECT_DOUBLE_EQ(lines[i].y1, 0);
    EXPECT_DOUBLE_EQ(lines[i].y2, 0);
  }
  EXPECT_FALSE(v.state(side).Loaded());
}

// One way a file can fail to load: its content, whether it disappears between being listed and
// being clicked, and the words the error box must then contain.
struct BadCase {
  const char* name;
  Bytes bytes;
  bool removeBeforeClick;
  const char* reason;
};

TEST_P(SideLoading, UnreadableOrShortFileIsNamedAndTheSideKeepsItsWave) {
  for (const BadCase& c :
       {BadCase{"short.wav", Bytes(108, 7), false, "holds only 108 bytes"},
        BadCase{"gone.wav", WavOfSamples(Ramp(0, 1)), true, "cannot be opened"}}) {
    // Each case gets a window of its own, so the count of one box below cannot include a box from
    // the case before.
    Velmora v;
    v.AddFile("good.wav", WavOfSamples(Ramp(5, 1)));
    v.AddFile(c.name, c.bytes);
    v.ClickFile(side, "good.wav");
    // After inverting, the working wave and the loaded copy differ. A failed load that rebuilt one
    // from the other would therefore be caught by the two comparisons below.
    v.Click(v.w().side(side).invert());
    const auto before = v.state(side).waves;
    const QString path = v.w().side(side).pathLabel()->text();
    // Removed only after the list has shown it, so there is still an item to click while the file
    // itself is gone.
    if (c.removeBeforeClick) fs::remove(v.folder / c.name);
    ASSERT_TRUE(v.ClickFile(side, c.name));
    ASSERT_EQ(v.dialogs.shown.size(), 1u) << c.name;
    const QString text = v.dialogs.shown[0].text;
    EXPECT_TRUE(text.contains(QString::fromStdString((v.folder / c.name).string())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
    EXPECT_EQ(v.dialogs.shown[0].title, "Velmora");
    EXPECT_EQ(v.state(side).waves.wave, before.wave);
    EXPECT_EQ(v.state(side).waves.fileWave, before.fileWave);
    EXPECT_EQ(v.w().side(side).pathLabel()->text(), path);
  }
}

// Here there is no earlier wave to fall back on: the failed load must leave the side not loaded
// and its path label empty, so that no unread file appears to be in use.
TEST_P(SideLoading, ShortFileOnAFreshSideLeavesItNotLoaded) {
  Velmora v;
  v.AddFile("short.wav", Bytes(50, 1));
  v.ClickFile(side, "short.wav");
  EXPECT_EQ(v.dialogs.shown.size(), 1u);
  EXPECT_FALSE(v.state(side).Loaded());
  EXPECT_TRUE(v.w().side(side).pathLabel()->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sides, SideLoading, ::testing::Values(Side::Start, Side::End),
                         [](const auto& param_info) {
                           return std::string(param_info.param == Side::Start ? "Start" : "End");
                         });

QStringList ListedFiles(Velmora& v, Side side) {
  QStringList names;
  QListWidget* list = v.w().side(side).files();
  // Keeps the order of the rows, so the comparisons in the tests check the sorting as well as the
  // names.
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  return names;
}

TEST(FileList, WavInAnyCaseAndAllFilesShowsEveryFile) {
  Velmora v;
  v.AddFile("b.wav", WavOfSamples(Flat(1)));
  v.AddFile("A.WAV", WavOfSamples(Flat(2)));
  v.AddFile("notes.txt", {1});
  EXPECT_EQ(ListedFiles(v, Side::Start), (QStringList{"A.WAV", "b.wav"}));
  // The box is a toggle: the first click widens this side's pattern to "*.*" and the next one
  // brings back the WAV files only.
  v.Click(v.w().side(Side::Start).allFiles());
  EXPECT_EQ(v.w().side(Side::Start).Pattern(), "*.*");
  EXPECT_EQ(ListedFiles(v, Side::Start), (QStringList{"A.WAV", "b.wav", "notes.txt"}));
  EXPECT_EQ(ListedFiles(v, Side::End), (QStringList{"A.WAV", "b.wav"})) << "sides are separate";
  v.Click(v.w().side(Side::Start).allFiles());
  EXPECT_EQ(ListedFiles(v, Side::Start), (QStringList{"A.WAV", "b.wav"}));
  // Any file can be chosen with "All Files"; its bytes are taken the same way.
  v.AddFile("any.bin", WavOfSamples(Ramp(1, 1)));
  v.Click(v.w().side(Side::Start).allFiles());
  v.ClickFile(Side::Start, "any.bin");
  EXPECT_EQ(v.state(Side::Start).waves.wave, Ramp(1, 1));
}

// Names that are not UTF-8 (here Latin-1) show their undecodable bytes as
// replacement marks, and each loads its own file, even where two look alike.
TEST(FileList, NamesThatAreNotUtf8AreMarkedAndLoadTheirOwnFile) {
  Velmora v;
  const std::string acute = "latin1-\xE9t\xE9.wav";
  const std::string grave = "latin1-\xE8t\xE8.wav";
  // The two names differ in the bytes E9 and E8, neither of which is valid UTF-8 here, so both are
  // shown with the same marks. Their waves differ, which tells afterwards which file was really
  // read.
  v.AddFile(acute, WavOfSamples(Ramp(2, 3)));
  v.AddFile(grave, WavOfSamples(Ramp(5, 1)));
  v.AddFile("plain.wav", WavOfSamples(Flat(7)));
  const QString marked = QStringLiteral("latin1-\uFFFDt\uFFFD.wav");
  EXPECT_EQ(ListedFiles(v, Side::Start), (QStringList{marked, marked, "plain.wav"}));

  QListWidget* list = v.w().side(Side::Start).files();
  EXPECT_TRUE(list->item(0)->toolTip().contains("not UTF-8")) << "the marks are explained";
  EXPECT_TRUE(list->item(2)->toolTip().isEmpty());
  std::set<std::string> loaded;
  // The rows are clicked by position, since a search by text could not tell the two items apart.
  // The test does not assume which file comes first; it takes that from the path stored in the
  // state.
  for (int row : {0, 1}) {
    QListWidgetItem* item = list->item(row);
    // The click goes to a point in the viewport, so the item has to be scrolled into view first.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    ASSERT_TRUE(v.dialogs.shown.empty()) << v.dialogs.Texts().join("\n").toStdString();
    const std::string& file = v.state(Side::Start).file;
    const bool isAcute = file == (v.folder / acute).string();
    EXPECT_TRUE(isAcute || file == (v.folder / grave).string()) << file;
    loaded.insert(file);
    EXPECT_EQ(v.state(Side::Start).waves.wave, isAcute ? Ramp(2, 3) : Ramp(5, 1));
    EXPECT_TRUE(v.w().side(Side::Start).pathLabel()->text().endsWith(marked));
  }
  // Without this, both rows could load the same file and still pass the checks in the loop.
  EXPECT_EQ(loaded.size(), 2u) << "each item loads its own file";
}

TEST(FolderList, OpeningAFolderMovesTheFileListOnly) {
  Velmora v;
  // The folder is made after the window has filled its lists, so the folder list does not know it
  // yet. That is why the test has to refill it before it can look for "sub".
  fs::create_directory(v.folder / "sub");
  v.folder.Write("sub/inner.wav", WavOfSamples(Ramp(3, 2)));
  wavloader::WaveSide& start = v.w().side(Side::Start);
  start.folders()->SetPath(start.folders()->Path());  // unchanged: nothing happens
  // Refill by showing the parent and back, then open "sub" as a user would.
  start.folders()->SetPath(QString::fromStdString(v.folder.path().parent_path().string()));
  start.folders()->SetPath(QString::fromStdString(v.folder.path().string()));
  const auto items = start.folders()->findItems("sub", Qt::MatchEndsWith);
  ASSERT_EQ(items.size(), 1);
  start.folders()->setCurrentItem(items[0]);
  // Selecting the item is not enough to open it; the Return key does that, and the file list then
  // follows to the new folder.
  QTest::keyClick(start.folders(), Qt::Key_Return);
  EXPECT_EQ(start.FilesFolder().toStdString(), (v.folder / "sub").string());
  EXPECT_EQ(ListedFiles(v, Side::Start), QStringList{"inner.wav"});
  v.ClickFile(Side::Start, "inner.wav");
  EXPECT_EQ(start.pathLabel()->text().toStdString(), (v.folder / "sub" / "inner.wav").string());
  EXPECT_EQ(v.state(Side::Start).waves.wave, Ramp(3, 2));
  // The end side must stay in the first folder, since each side keeps a folder of its own.
  EXPECT_EQ(v.w().side(Side::End).FilesFolder().toStdString(), v.folder.path().string());
  // The .syx files stay in the working folder.
  v.Click(v.w().generateButton());
  EXPECT_TRUE(fs::exists(v.folder / "WAVD1.syx"));
}

// The list starts at the root and leads down to the current folder, which is the selected item.
// ItemPath gives an item's full path, so the selected one must match the whole working folder.
TEST(FolderList, ShowsTheAncestorsFromTheRoot) {
  Velmora v;
  wavloader::FolderList* list = v.w().side(Side::End).folders();
  ASSERT_GT(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "/");
  EXPECT_EQ(wavloader::FolderList::ItemPath(list->item(0)), "/");
  EXPECT_EQ(wavloader::FolderList::ItemPath(list->currentItem()).toStdString(),
            v.folder.path().string());
}

TEST(DriveList, RootIsOfferedAndAnUnreadableDriveIsPassedOver) {
  Velmora v;
  wavloader::WaveSide& side = v.w().side(Side::Start);
  EXPECT_EQ(side.drives()->itemText(0), "/");
  const QString before = side.folders()->Path();
  // This path does not exist, so it stands for a drive that cannot be read. The side keeps its
  // folder and no box is shown.
  side.ChooseDrive(QString::fromStdString((v.folder / "no-such-drive").string()));
  EXPECT_EQ(side.folders()->Path(), before);
  EXPECT_TRUE(v.dialogs.shown.empty());
  side.ChooseDrive("/");
  // A readable drive moves the folder list and the file list together.
  EXPECT_EQ(side.folders()->Path(), "/");
  EXPECT_EQ(side.FilesFolder(), "/");
}

}  // namespace
}  // namespace velmora_test
