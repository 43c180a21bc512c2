// What Velmora remembers: a restart brings back the last session, a file
// that went away leaves its side empty with one line in the status bar, and
// Auto Send never comes back ticked.
#include <gtest/gtest.h>

#include <QSettings>
#include <QStatusBar>
#include <map>

#include "velmora_fixture.h"

namespace velmora_test {
namespace {

// Each test gets its own ini file in a temporary folder. Two Velmora objects given the same
// settings object stand for the program before and after a restart.
class Remembered : public ::testing::Test {
 protected:
  // The explicit path and IniFormat keep the tests away from the settings of the user who runs
  // them.
  Remembered()
      : settings(QString::fromStdString((config / "velmora.conf").string()), QSettings::IniFormat) {
  }

  // A session worth keeping, on `v`.
  void MakeASession(Velmora& v) {
    // The ASSERT lines below return from this helper, not from the test that called it, so a
    // failure here is followed by further ones in the test.
    v.AddFile("a.wav", WavOfSamples(Ramp(10, 3)));
    ASSERT_TRUE(v.ClickFile(Side::Start, "a.wav"));
    v.Click(v.w().side(Side::Start).invert());
    wavloader::FrmAdd* editor = v.ShowEditor(Side::End);
    ASSERT_NE(editor, nullptr);
    editor->slider(2)->SetValue(77);  // harmonic 3
    v.Click(editor->exclusive());
    // The model has to change before the numbers: 1100, 1200 and 110 lie outside the ranges of the
    // Microwave, whose start wave ends at 306 and wavetable at 43.
    v.Find<QAction>("mnuEquipMWII")->trigger();
    v.Find<QAction>("mnuDevice01")->trigger();
    v.parts().numbers().startWave()->SetValue(1100);
    v.parts().numbers().endWave()->SetValue(1200);
    v.parts().numbers().waveTable()->SetValue(110);
    v.parts().audition().note()->SetValue(60);
    v.ChoosePort(1);
    // Ticked here so that the restart has a tick to leave out.
    v.Click(v.w().autoSend());
  }

  // Must stay declared before settings, because members are initialised in declaration order and
  // the path of settings is built from config.
  testsupport::TempFolder config;
  QSettings settings;
};

TEST_F(Remembered, ARestartBringsBackTheLastSession) {
  Velmora first({"Own port", "Synth A"}, &settings);
  MakeASession(first);
  // Taken while the first window is still open, as the measure for what the second one generates.
  const auto before = first.Generated();
  first.w().close();

  // The first object stays in scope to the end of the test, since its folder holds the a.wav that
  // the second one loads again.
  Velmora second({"Own port", "Synth A"}, &settings);
  second.w().RestoreSession();
  EXPECT_EQ(second.state(Side::Start).file, (first.folder / "a.wav").string());
  EXPECT_TRUE(second.state(Side::Start).inverted);
  EXPECT_TRUE(second.w().side(Side::Start).invert()->isChecked());
  ASSERT_TRUE(second.state(Side::End).editor.has_value());
  // Amplitudes count from 0, so index 2 is harmonic 3, set to 77 through slider(2).
  EXPECT_EQ(second.state(Side::End).editor->amplitudes[2], 77);
  EXPECT_TRUE(second.state(Side::End).editor->exclusive);
  EXPECT_EQ(second.w().velmora().session().model(), mw::Model::MicrowaveII);
  EXPECT_EQ(second.Find<QMenu>("mnuDeviceNumber")->title(), "01");
  EXPECT_EQ(second.parts().numbers().startWave()->Value(), 1100);
  EXPECT_EQ(second.parts().numbers().endWave()->Value(), 1200);
  EXPECT_EQ(second.parts().numbers().waveTable()->Value(), 110);
  EXPECT_EQ(second.parts().audition().note()->Value(), 60);
  EXPECT_EQ(second.parts().midi().Title(), "Synth A");
  EXPECT_TRUE(second.output.IsOpen());
  // Never restored ticked, and nothing was sent on the way.
  EXPECT_FALSE(second.w().autoSend()->isChecked());
  // The port is open by now, so an empty list shows that restoring the waves and numbers sent
  // nothing.
  EXPECT_TRUE(second.output.handed.empty());
  EXPECT_TRUE(second.dialogs.shown.empty());
  EXPECT_EQ(second.Generated(), before);
}

TEST_F(Remembered, AFileThatWentAwayLeavesItsSideEmptyAndSaysSoOnce) {
  Velmora first({"Own port", "Synth A"}, &settings);
  MakeASession(first);
  first.w().close();
  // Removed after the session ended and before the next begins, so the remembered path points at
  // nothing when RestoreSession reads it.
  std::filesystem::remove(first.folder / "a.wav");

  Velmora second({"Own port", "Synth A"}, &settings);
  second.w().RestoreSession();
  EXPECT_FALSE(second.state(Side::Start).Loaded());
  // The session was left with the start side inverted; that flag has to go together with the wave.
  EXPECT_FALSE(second.state(Side::Start).inverted) << "no wave to turn over";
  EXPECT_TRUE(second.dialogs.shown.empty()) << "said in the status bar, not in a box";
  const QString status = second.w().statusBar()->currentMessage();
  EXPECT_TRUE(status.contains(QString::fromStdString((first.folder / "a.wav").string())))
      << status.toStdString();
  // The rest still comes back.
  EXPECT_EQ(second.parts().numbers().startWave()->Value(), 1100);
}

// A port is found again by its name. The second list also has a port at index 1, so going by
// position would open Synth B instead.
TEST_F(Remembered, AGonePortIsLeftAtMidiOutSilently) {
  Velmora first({"Own port", "Synth A"}, &settings);
  first.ChoosePort(1);
  first.w().close();
  Velmora second({"Own port", "Synth B"}, &settings);
  second.w().RestoreSession();
  EXPECT_EQ(second.parts().midi().Title(), "MidiOut");
  EXPECT_FALSE(second.output.IsOpen());
  EXPECT_TRUE(second.dialogs.shown.empty());
}

// Each value is judged by itself: the model, device, start wave and note fall back to Microwave,
// 0, 246 and 51, while the channel beside them is taken over.
TEST_F(Remembered, ValuesChangedByHandArePassedOver) {
  settings.setValue("session/model", "Microwave XT");
  settings.setValue("session/device", 9);
  settings.setValue("session/startWave", 5000);
  settings.setValue("session/note", "high");
  settings.setValue("session/channel", 4);
  Velmora v({"Own port", "Synth A"}, &settings);
  v.w().RestoreSession();
  EXPECT_EQ(v.w().velmora().session().model(), mw::Model::Microwave);
  EXPECT_EQ(v.w().velmora().session().device(), 0);
  EXPECT_EQ(v.parts().numbers().startWave()->Value(), 246);
  EXPECT_EQ(v.parts().audition().note()->Value(), 51);
  EXPECT_EQ(v.parts().audition().channel()->Value(), 4) << "the good one still counts";
}

// The same kind of changes as in the tests above, but with no settings object passed, so the
// second window must come up with its defaults.
TEST(NotRemembered, WithoutSettingsNothingIsKept) {
  Velmora first;
  first.ChoosePort(1);
  first.Find<QAction>("mnuEquipMWII")->trigger();
  first.w().close();
  Velmora second;
  second.w().RestoreSession();
  EXPECT_EQ(second.parts().midi().Title(), "MidiOut");
  EXPECT_EQ(second.w().velmora().session().model(), mw::Model::Microwave);
}

}  // namespace
}  // namespace velmora_test
