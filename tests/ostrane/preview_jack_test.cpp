// "Preview (this computer)" end to end: the real window sends its upload
// and its notes to the preview instrument, which plays them on a private
// JACK server's dummy sound card; a JACK client records the program's audio
// port and the pitch is measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "jack_recorder.h"
#include "jack_server.h"
#include "pitch.h"
#include "scoped_env.h"
#include "window_fixture.h"

namespace ostrane_test {
namespace {

using namespace std::chrono_literals;
constexpr auto kArrival = 30s;  // a generous limit, not a timing claim
constexpr std::size_t kTwoSeconds = 96000;

double Peak(const std::vector<float>& samples) {
  double peak = 0;
  for (float x : samples) peak = std::max(peak, static_cast<double>(std::fabs(x)));
  return peak;
}

std::vector<float> Record(testjack::JackRecorder& recorder, std::size_t count) {
  recorder.Clear();
  if (!recorder.WaitForSamples(count, kArrival)) return {};
  return recorder.Samples();
}

TEST(PreviewOverJack, AuditionOfTheUploadedDesignSoundsAtTheNotesPitch) {
  testjack::JackServer server({.playback_channels = 2});
  MWT_REQUIRE_JACK(server);
  server.UseAsDefault();
  testsupport::ScopedEnv api("AUDIOOUT_API", "jack");

  WindowFixture f;
  // Wave 1 the fundamental alone, wave 61 the second harmonic alone.
  f.DrawTop(1, 1);
  f.DrawTop(2, 61);
  f.window->Generate();

  winparts::MidiPort& port = f.window->parts().midi();
  port.FillPorts();
  ASSERT_NE(port.PreviewItem(), nullptr);
  EXPECT_EQ(port.PreviewItem()->text(), "Preview (this computer)");
  port.PreviewItem()->trigger();
  ASSERT_EQ(port.Title(), "Preview (this computer)") << f.dialogs.Texts().join("\n").toStdString();

  testjack::JackRecorder recorder(server.Name(), testjack::UniqueClientName("mwt-listener"));
  ASSERT_TRUE(recorder.Ok()) << recorder.Error();
  const std::vector<std::string> ports = recorder.AudioOutputsOf("Ostrane");
  ASSERT_FALSE(ports.empty()) << "Ostrane has no audio port on the server";
  ASSERT_TRUE(recorder.ConnectFrom(ports.front()));

  f.window->Upload();
  // The note bar plays as it moves; OFF! ends that note.
  f.window->parts().audition().note()->SetValue(69);
  ASSERT_GT(Peak(Record(recorder, 4800)), 0.05) << "the note bar's note is not heard";
  f.Click(f.Button("CmdNotesOff"));
  QTest::qWait(100);
  EXPECT_EQ(Peak(Record(recorder, 4800)), 0.0) << "OFF! left a note sounding";

  QTest::mousePress(f.window->parts().audition().button(), Qt::LeftButton);
  const std::vector<float> heard = Record(recorder, kTwoSeconds);
  ASSERT_GE(heard.size(), kTwoSeconds) << "nothing recorded";
  EXPECT_NEAR(testpitch::Cents(testpitch::PeakFrequency(heard, 48000), 440.0), 0.0, 1.0);
  EXPECT_GT(Peak(heard), 0.1);
  QTest::mouseRelease(f.window->parts().audition().button(), Qt::LeftButton);

  // At position 60 the same note plays wave 61, an octave up.
  f.window->parts().previewControls()->position()->setValue(60);
  QTest::mousePress(f.window->parts().audition().button(), Qt::LeftButton);
  const std::vector<float> octave = Record(recorder, kTwoSeconds);
  ASSERT_GE(octave.size(), kTwoSeconds) << "nothing recorded";
  EXPECT_NEAR(testpitch::Cents(testpitch::PeakFrequency(octave, 48000), 880.0), 0.0, 1.0);
  QTest::mouseRelease(f.window->parts().audition().button(), Qt::LeftButton);

  // None of it went to MIDI, and nothing needed telling.
  EXPECT_TRUE(f.output.handed.empty());
  QTest::qWait(static_cast<int>(3 * winparts::MidiPort::kWatchInterval.count()));
  EXPECT_TRUE(f.dialogs.shown.empty()) << f.dialogs.Texts().join("\n").toStdString();

  // A MIDI port again: the notes go there, and the preview leaves the server.
  f.ChoosePort(1);
  QTest::mousePress(f.window->parts().audition().button(), Qt::LeftButton);
  QTest::mouseRelease(f.window->parts().audition().button(), Qt::LeftButton);
  EXPECT_EQ(f.output.handed.size(), 2u);
  EXPECT_TRUE(recorder.AudioOutputsOf("Ostrane").empty());
}

}  // namespace
}  // namespace ostrane_test
