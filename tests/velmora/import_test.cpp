// "Import Wave..." through the real window, and the hint a file-list click
// gives for a WAV it reads raw.
#include <gtest/gtest.h>

#include <QSettings>
#include <QStatusBar>
#include <QUndoStack>

#include "audio/played_cycle.h"
#include "audio/wav_bytes.h"
#include "support/clm_wav.h"
#include "velmora_fixture.h"
#include "wavloader/frame_choice.h"

namespace velmora_test {
namespace {

// A wave whose played cycle, written as a 128-sample float WAV, imports as
// the wave itself: the cycle needs no resampling and is odd already.
wavloader::WaveArray Shape() {
  wavloader::WaveArray w{};
  // The values run from 10 to 239, so each fits the byte it is later cast to. 37 shares no factor
  // with 230, so the 64 samples all differ, and a shifted or swapped sample shows up: k = 6 gives
  // 10 + 222 = 232, while k = 7 gives 10 + 259 % 230 = 39.
  for (int k = 0; k < 64; ++k) w[k] = static_cast<std::int16_t>(10 + (k * 37) % 230);
  return w;
}

// Goes the opposite way to an import: the 64 stored samples become bytes, PlayedCycleOf expands
// them to the cycle, and each cycle value is divided by 128 to make a float sample. Importing the
// result should therefore give back the wave that was passed in.
Bytes PlayedCycleWav(const wavloader::WaveArray& wave) {
  mw::Wave stored{};
  for (int k = 0; k < 64; ++k) stored[k] = static_cast<std::uint8_t>(wave[k]);
  const audio::PlayedCycle cycle = audio::PlayedCycleOf(stored);
  std::vector<float> samples;
  for (const int v : cycle) samples.push_back(static_cast<float>(v) / 128.0f);
  return *audio::FloatWavBytes(samples, 44100);
}

// Compares two routes to the same dump. The first window clicks an 8-bit file holding the samples
// and generates, which gives the reference bytes. The second imports the played cycle of the same
// samples and must generate an identical WAVD2.syx. Both use the end side, because the dump's name
// depends on the side.
TEST(ImportWave, ASoundFileBecomesTheSidesWaveAsOneStep) {
  Velmora raw;
  raw.AddFile("shape.wav", WavOfSamples(Shape()));
  raw.ClickFile(Side::End, "shape.wav");
  raw.Click(raw.w().generateButton());
  const Bytes expected = raw.folder.Read("WAVD2.syx");

  Velmora v;
  v.folder.Write("cycle.wav", PlayedCycleWav(Shape()));
  // Taken before the import so that the single undo at the end can be compared with the whole edit
  // state, not just the wave.
  const wavloader::VelmoraState before = v.w().velmora().editState();
  // The recording dialogs hand this path back when the menu action opens the chooser, so it has to
  // be set before the trigger.
  v.dialogs.fileAnswer = v.folder / "cycle.wav";
  v.Find<QAction>("mnuImportEnd")->trigger();
  ASSERT_EQ(v.dialogs.files.size(), 1u);
  EXPECT_EQ(v.dialogs.files[0].title, "Import End Wave");
  EXPECT_TRUE(std::filesystem::equivalent(v.dialogs.files[0].folder, v.folder.path()))
      << "the chooser starts in the side's folder";
  EXPECT_TRUE(v.dialogs.shown.empty());
  EXPECT_EQ(v.state(Side::End).waves.wave, Shape());
  EXPECT_EQ(v.Find<QAction>("mnuEditUndo")->text(), "Undo Import cycle.wav (end)");
  EXPECT_TRUE(v.w().side(Side::End).pathLabel()->text().endsWith("cycle.wav"));
  v.Click(v.w().generateButton());
  EXPECT_EQ(v.folder.Read("WAVD2.syx"), expected);

  v.Find<QAction>("mnuEditUndo")->trigger();
  EXPECT_EQ(v.w().velmora().editState(), before);
  EXPECT_EQ(v.w().side(Side::End).pathLabel()->text(), "");
}

// No fileAnswer is set here, so the chooser comes back without a file. The ramp loaded first gives
// the side something to lose; on an empty side, a wrongly cleared wave would go unnoticed.
TEST(ImportWave, GivingUpTheChooserChangesNothing) {
  Velmora v;
  v.AddFile("ramp.wav", WavOfSamples(Ramp(0, 4)));
  v.ClickFile(Side::Start, "ramp.wav");
  const wavloader::VelmoraState before = v.w().velmora().editState();
  // Clicking the ramp already put a step on the undo stack, so the count is compared with this
  // value and not with zero.
  const int steps = v.w().undoStack()->count();
  v.Find<QAction>("mnuImportStart")->trigger();
  ASSERT_EQ(v.dialogs.files.size(), 1u);
  EXPECT_EQ(v.dialogs.files[0].title, "Import Start Wave");
  EXPECT_EQ(v.w().velmora().editState(), before);
  EXPECT_EQ(v.w().undoStack()->count(), steps);
  EXPECT_TRUE(v.dialogs.shown.empty());
}

TEST(ImportWave, AFileThatIsNoSoundIsNamedAndTheSideKeepsItsWave) {
  Velmora v;
  v.AddFile("ramp.wav", WavOfSamples(Ramp(0, 3)));
  v.ClickFile(Side::Start, "ramp.wav");
  // At 200 bytes the file is long enough for the raw reading, which ends at byte 108. The import
  // must refuse it for its content, not its length.
  v.folder.Write("notes.wav", Bytes(200, 'x'));
  const wavloader::VelmoraState before = v.w().velmora().editState();
  EXPECT_FALSE(v.w().ImportWaveFile(Side::Start, v.folder / "notes.wav"));
  ASSERT_EQ(v.dialogs.shown.size(), 1u);
  EXPECT_TRUE(v.dialogs.shown[0].text.contains("notes.wav"))
      << v.dialogs.shown[0].text.toStdString();
  EXPECT_TRUE(v.dialogs.shown[0].text.contains("keeps its wave"));
  EXPECT_EQ(v.w().velmora().editState(), before);
  EXPECT_EQ(v.w().undoStack()->count(), 1) << "only the click";
}

// A click on a file list takes the bytes as they are, even from a float WAV, and only puts a hint
// in the status bar; no box opens. The hint names the side and points to the import command.
TEST(ImportWave, AClickedWavThatIsNotEightBitMonoIsReadRawWithAHint) {
  Velmora v;
  const Bytes file = PlayedCycleWav(Shape());
  v.AddFile("float.wav", file);
  v.ClickFile(Side::Start, "float.wav");
  EXPECT_TRUE(v.dialogs.shown.empty());
  const QString hint = v.w().statusBar()->currentMessage();
  EXPECT_TRUE(hint.startsWith("Start wave: This WAV holds")) << hint.toStdString();
  EXPECT_TRUE(hint.contains("Import Wave"));
  // The raw reading: bytes 45 to 108 of the file.
  for (int k = 0; k < 64; ++k) EXPECT_EQ(v.state(Side::Start).waves.wave[k], file[45 + k]);

  v.AddFile("eight.wav", WavOfSamples(Ramp(0, 1)));
  // Clears the hint left by the float file. Otherwise the empty message expected after the 8-bit
  // file could not show that this click gave no hint.
  v.w().statusBar()->clearMessage();
  v.ClickFile(Side::Start, "eight.wav");
  EXPECT_EQ(v.w().statusBar()->currentMessage(), "");
}

TEST(ImportWave, AnImportedSideIsImportedAgainWhenTheSessionComesBack) {
  testsupport::TempFolder config;
  // The settings live in an INI file in a temporary folder, and both windows share this one
  // object. That is how the second window learns what the first one had loaded.
  QSettings settings(QString::fromStdString((config / "velmora.conf").string()),
                     QSettings::IniFormat);
  // The sound gets a folder that outlives both windows, because the second window has to read the
  // file again from the same path.
  testsupport::TempFolder sounds;
  sounds.Write("cycle.wav", PlayedCycleWav(Shape()));
  {
    Velmora first({"Own port", "Synth A"}, &settings);
    ASSERT_TRUE(first.w().ImportWaveFile(Side::Start, sounds / "cycle.wav"));
    // The first window is closed and destroyed before the second is built, so RestoreSession can
    // rely only on the settings and the file on disk.
    first.w().close();
  }
  Velmora second({"Own port", "Synth A"}, &settings);
  second.w().RestoreSession();
  EXPECT_EQ(second.state(Side::Start).waves.wave, Shape());
  EXPECT_TRUE(second.state(Side::Start).imported);
  EXPECT_EQ(second.w().undoStack()->count(), 0) << "what came back is no step";
}

// Three frames of 128 samples whose played cycles map back to these waves.
std::vector<mw::Wave> ThreeWaves() {
  // The three waves differ clearly, so taking the wrong frame cannot pass: the first rises from 20
  // to 209, the second falls from 200 to 137, and the third jumps about between 10 and 239. All
  // values fit in a byte.
  std::vector<mw::Wave> waves(3);
  for (std::size_t k = 0; k < 64; ++k) {
    waves[0][k] = static_cast<std::uint8_t>(20 + k * 3);
    waves[1][k] = static_cast<std::uint8_t>(200 - k);
    waves[2][k] = static_cast<std::uint8_t>(10 + (k * 37) % 230);
  }
  return waves;
}

// Widens the byte samples into the array type the window's state uses, so the two can be compared
// directly.
wavloader::WaveArray ArrayOf(const mw::Wave& wave) {
  wavloader::WaveArray array{};
  std::copy(wave.begin(), wave.end(), array.begin());
  return array;
}

Bytes ThreeFrameTable() {
  return testsupport::ClmWav(testsupport::PlayedFrames(ThreeWaves()), "<!>128 10000000 wt");
}

TEST(ImportWave, AWavetableAsksWhichFrameShowingEachAndTakesThatOne) {
  Velmora v;
  v.folder.Write("table.wav", ThreeFrameTable());
  // Frames are numbered from zero, so the answer 2 picks the third and last one. The question's
  // range of 0 to 2 below says the same.
  v.dialogs.numberAnswer = 2;
  ASSERT_TRUE(v.w().ImportWaveFile(Side::End, v.folder / "table.wav"));
  EXPECT_TRUE(v.dialogs.shown.empty()) << v.dialogs.Texts().join("\n").toStdString();
  ASSERT_EQ(v.dialogs.asked.size(), 1u);
  const winparts::NumberQuestion& asked = v.dialogs.asked[0];
  EXPECT_TRUE(asked.label.contains("table.wav is a wavetable of 3 frames"))
      << asked.label.toStdString();
  EXPECT_TRUE(asked.label.contains("end wave"));
  EXPECT_EQ(asked.low, 0);
  EXPECT_EQ(asked.high, 2);
  // Stops the test here if the question has no picture function, since the loop below calls it.
  ASSERT_TRUE(asked.picture);
  // Each frame's picture is that frame as it will play.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(asked.picture(i), wavloader::FramePicture(ThreeWaves()[static_cast<std::size_t>(i)]))
        << "frame " << i;
  }
  // If FramePicture drew the same image for different waves, the loop above would pass without
  // proving anything. This check rules that out for the first two frames.
  EXPECT_NE(asked.picture(0), asked.picture(1));

  EXPECT_EQ(v.state(Side::End).waves.wave, ArrayOf(ThreeWaves()[2]));
  EXPECT_EQ(v.state(Side::End).frame, 2);
  EXPECT_EQ(v.Find<QAction>("mnuEditUndo")->text(), "Undo Import table.wav frame 2 (end)");
  // The side was empty before the import, so undoing must leave it not loaded, rather than loaded
  // with a flat wave.
  v.Find<QAction>("mnuEditUndo")->trigger();
  EXPECT_FALSE(v.state(Side::End).Loaded());
}

// With no numberAnswer set, the frame question is given up. It is still asked once, but the import
// then returns false without an error box and without an undo step.
TEST(ImportWave, GivingUpTheFrameQuestionChangesNothing) {
  Velmora v;
  v.folder.Write("table.wav", ThreeFrameTable());
  const wavloader::VelmoraState before = v.w().velmora().editState();
  EXPECT_FALSE(v.w().ImportWaveFile(Side::Start, v.folder / "table.wav"));
  EXPECT_EQ(v.dialogs.asked.size(), 1u);
  EXPECT_TRUE(v.dialogs.shown.empty());
  EXPECT_EQ(v.w().velmora().editState(), before);
  EXPECT_EQ(v.w().undoStack()->count(), 0);
}

TEST(ImportWave, AWavetableThatIsNoWholeNumberOfFramesIsNamed) {
  Velmora v;
  // 300 samples make two frames of 128 with 44 left over, so the table is refused. That happens
  // before the frame question, which is why nothing may have been asked.
  v.folder.Write("odd.wav", testsupport::ClmWav(std::vector<float>(300, 0.25f), "<!>128 1 wt"));
  const wavloader::VelmoraState before = v.w().velmora().editState();
  EXPECT_FALSE(v.w().ImportWaveFile(Side::Start, v.folder / "odd.wav"));
  ASSERT_EQ(v.dialogs.shown.size(), 1u);
  EXPECT_TRUE(v.dialogs.shown[0].text.contains(
      "odd.wav': its 300 samples are not a whole number of 128-sample frames"))
      << v.dialogs.shown[0].text.toStdString();
  EXPECT_TRUE(v.dialogs.asked.empty());
  EXPECT_EQ(v.w().velmora().editState(), before);
}

TEST(ImportWave, AFrameOfAWavetableComesBackAsThatFrameWithTheSession) {
  testsupport::TempFolder config;
  QSettings settings(QString::fromStdString((config / "velmora.conf").string()),
                     QSettings::IniFormat);
  testsupport::TempFolder sounds;
  sounds.Write("table.wav", ThreeFrameTable());
  {
    Velmora first({"Own port", "Synth A"}, &settings);
    // Frame 1 is used because a restore that fell back to frame 0 would then give a different wave
    // and fail. The second window gets no answer at all, so the frame number can only come from
    // the saved session.
    first.dialogs.numberAnswer = 1;
    ASSERT_TRUE(first.w().ImportWaveFile(Side::Start, sounds / "table.wav"));
    first.w().close();
  }
  Velmora second({"Own port", "Synth A"}, &settings);
  second.w().RestoreSession();
  EXPECT_TRUE(second.dialogs.asked.empty()) << "the frame is remembered, not asked again";
  EXPECT_EQ(second.state(Side::Start).waves.wave, ArrayOf(ThreeWaves()[1]));
  EXPECT_EQ(second.state(Side::Start).frame, 1);
}

}  // namespace
}  // namespace velmora_test
