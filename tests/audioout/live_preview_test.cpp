// The preview on a real audio system: a private JACK server with the dummy
// driver, the preview's stream recorded by a JACK client and measured.
#include "audioout/live_preview.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include "jack_recorder.h"
#include "jack_server.h"
#include "pitch.h"
#include "scoped_env.h"
#include "sendwt/control_table.h"
#include "sendwt/midi_messages.h"
#include "sendwt/sysex.h"

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testsupport::ScopedEnv;

// Stores the first half of a sine; the instrument's mirrored and negated second half completes it
// to 128 samples. The offset of 0.5 puts the zero crossing between samples 63 and 64, where the
// mirror lies. Values run from 130 at n = 0 to 228 in the middle.
mw::Wave SineWave() {
  mw::Wave w{};
  for (std::size_t n = 0; n < w.size(); ++n) {
    w[n] = static_cast<std::uint8_t>(
        128 + std::lround(100 * std::sin(2 * std::numbers::pi * (n + 0.5) / 128)));
  }
  return w;
}

// Puts four messages into one buffer, as a sender would: two waves, the table that refers to them,
// then its selection. Both waves hold the same sine, so a blend of the two is that sine as well
// and the pitch can be measured at any position.
std::vector<std::uint8_t> Upload() {
  std::vector<std::uint8_t> bytes;
  auto add = [&](const mw::Message& m) { bytes.insert(bytes.end(), m.begin(), m.end()); };
  add(mw::BuildWaveDump(mw::Model::Microwave, 0, 246, SineWave()));
  add(mw::BuildWaveDump(mw::Model::Microwave, 0, 247, SineWave()));
  add(mw::BuildWavetableDump(mw::Model::Microwave, 0, 32, mw::StartEndTable(246, 247)));
  add(mw::BuildTableSelect(mw::Model::Microwave, 0, 0, 32));
  return bytes;
}

void Send(audioout::LivePreview& p, const mw::ChannelMessage& m) {
  p.TakeShort(m[0], m[1], m[2]);
}

// Takes absolute values, so negative swings count too. An empty recording gives 0.
double Peak(const std::vector<float>& s) {
  double peak = 0;
  for (float x : s) peak = std::max(peak, static_cast<double>(std::fabs(x)));
  return peak;
}

const testjack::ServerOptions kWithSoundCard{.playback_channels = 2};

class LivePreviewOnJack : public ::testing::TestWithParam<std::optional<std::string>> {};

// Named JACK, or left to choose, where a JACK server runs.
TEST_P(LivePreviewOnJack, ANoteIsHeardAtItsPitchAndStopsOnAllNotesOff) {
  testjack::JackServer server(kWithSoundCard);
  MWT_REQUIRE_JACK(server);
  // Has to come before `Open`, so that the preview connects to this private server and not to one
  // the user is running.
  server.UseAsDefault();
  ScopedEnv api(audioout::kApiVariable, GetParam());
  const std::string name = testjack::UniqueClientName("mwt-preview");
  base::Result<std::unique_ptr<audioout::LivePreview>> opened = audioout::LivePreview::Open(name);
  ASSERT_TRUE(opened) << opened.error().text;
  audioout::LivePreview& live = **opened;
  EXPECT_THAT(live.Description(), HasSubstr("Jack"));
  EXPECT_EQ(live.SampleRate(), 48000);

  testjack::JackRecorder recorder(server.Name());
  ASSERT_TRUE(recorder.Ok()) << recorder.Error();
  const std::vector<std::string> ports = recorder.AudioOutputsOf(name);
  ASSERT_FALSE(ports.empty()) << "no audio output port of " << name;
  // The recorder is connected before the note starts; otherwise it would have nothing from the
  // preview to record.
  ASSERT_TRUE(recorder.ConnectFrom(ports.front()));

  live.TakeSysex(Upload());
  // No notices means that the preview had nothing to say against the upload.
  EXPECT_THAT(live.TakeNotices(), IsEmpty());
  Send(live, mw::NoteOn(0, 69, 127));
  // Drops what was recorded before the note. The 96000 samples that follow are two seconds at
  // 48000 Hz.
  recorder.Clear();
  ASSERT_TRUE(recorder.WaitForSamples(96000, std::chrono::seconds(30)));
  const std::vector<float> heard = recorder.Samples();
  // One cent at 440 Hz is about 0.25 Hz, so a wrong sample rate or a neighbouring note would fail
  // clearly.
  EXPECT_NEAR(testpitch::Cents(testpitch::PeakFrequency(heard, 48000), 440.0), 0.0, 1.0);
  EXPECT_GT(Peak(heard), 0.1);

  for (const mw::ChannelMessage& m : mw::AllNotesOffEveryChannel()) Send(live, m);
  // Gives the note 100 ms, or 4800 samples, to end. The recording is then cleared, so that its
  // tail does not count against the exact silence expected below.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  recorder.Clear();
  ASSERT_TRUE(recorder.WaitForSamples(4800, std::chrono::seconds(30)));
  EXPECT_EQ(Peak(recorder.Samples()), 0.0);
  // Silence alone must not look like a lost stream: the preview is still running.
  EXPECT_TRUE(live.Playing());
}

// The two spellings show that case does not matter in the variable; the empty optional covers the
// choice made without a name.
INSTANTIATE_TEST_SUITE_P(ChosenOrNamed, LivePreviewOnJack,
                         ::testing::Values(std::optional<std::string>("jack"),
                                           std::optional<std::string>("JACK"), std::nullopt));

TEST(LivePreviewOnJack, TheLossOfTheServerIsNoticedOnce) {
  testjack::JackServer server(kWithSoundCard);
  MWT_REQUIRE_JACK(server);
  server.UseAsDefault();
  ScopedEnv api(audioout::kApiVariable, "jack");
  base::Result<std::unique_ptr<audioout::LivePreview>> opened =
      audioout::LivePreview::Open(testjack::UniqueClientName("mwt-preview"));
  ASSERT_TRUE(opened) << opened.error().text;
  audioout::LivePreview& live = **opened;
  // Makes sure the stream ran at first, so that the change seen later comes from stopping the
  // server.
  ASSERT_TRUE(live.Playing());
  server.Stop();
  // The loss is noticed some time after `Stop`, so the test polls every 20 ms and gives up after
  // 20 s.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (live.Playing() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(live.Playing());
  const std::vector<std::string> notices = live.TakeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_THAT(notices[0], HasSubstr("has stopped"));
  // Taking the notices empties the list, and the loss is not reported a second time.
  EXPECT_THAT(live.TakeNotices(), IsEmpty());
  // Messages still go somewhere harmless.
  live.TakeSysex(Upload());
  // Nothing is checked after this; the test passes if the calls return.
  Send(live, mw::NoteOn(0, 60, 127));
}

TEST(LivePreviewWithoutAudio, OpeningSaysWhichSystemWasTriedAndWhy) {
  // The process ID makes a server name that nobody runs, so opening fails even on a machine with a
  // working JACK server.
  ScopedEnv server("JACK_DEFAULT_SERVER", "mwt-absent-" + std::to_string(getpid()));
  {
    ScopedEnv api(audioout::kApiVariable, "jack");
    base::Result<std::unique_ptr<audioout::LivePreview>> opened =
        audioout::LivePreview::Open("mwt-alone");
    ASSERT_FALSE(opened);
    EXPECT_THAT(opened.error().text, HasSubstr("No audio output could be opened"));
    EXPECT_THAT(opened.error().text, HasSubstr("Jack"));
  }
  {
    // An unknown name is an error that lists the accepted ones; the preview does not fall back to
    // some other system.
    ScopedEnv api(audioout::kApiVariable, "coreaudio-please");
    base::Result<std::unique_ptr<audioout::LivePreview>> opened =
        audioout::LivePreview::Open("mwt-alone");
    ASSERT_FALSE(opened);
    EXPECT_THAT(opened.error().text,
                HasSubstr("AUDIOOUT_API is \"coreaudio-please\"; use jack, pulse, alsa"));
  }
}

}  // namespace
