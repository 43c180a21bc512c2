// The preview instrument on its own: what it plays for the messages our
// programs send, measured on rendered audio.
#include "preview/player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <random>
#include <vector>

#include "pitch.h"
#include "sendwt/control_table.h"
#include "sendwt/midi_messages.h"
#include "sendwt/sysex.h"

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Used where a test measures pitch or silence and needs no whole number of samples per period. At
// this rate note 69 lasts about 109.1 samples, so its samples can't be checked against the cycle
// one by one.
constexpr double kRate = 48000;
// Rates at which note 69 (440 Hz) lasts exactly 128 and 64 samples.
constexpr double kRate128 = 440.0 * 128;
// At 28160 samples a second note 69 steps 440 * 128 / 28160 = 2 cycle samples for each output
// sample.
constexpr double kRate64 = 440.0 * 64;

// One period of a sine over the 128 played samples: the mirror of the
// stored half continues it, because it is sampled half a step off zero.
mw::Wave SineWave() {
  // The phase (n + 0.5) / 128 covers half a turn over the 64 stored samples, so they stay above
  // the midpoint: w[0] = 128 + lround(3.12) = 131, w[31] = 255, w[63] = 131. Nothing leaves the
  // byte range, and the played mirror runs on from +3/128 to -3/128 without a jump.
  mw::Wave w{};
  for (std::size_t n = 0; n < w.size(); ++n) {
    w[n] = static_cast<std::uint8_t>(
        128 + std::lround(127 * std::sin(2 * std::numbers::pi * (n + 0.5) / 128)));
  }
  return w;
}

// The same seed gives the same bytes on every platform, because the standard fixes the output of
// mt19937. Noise has no symmetry to hide behind: a sample taken from the wrong place, or from the
// wrong wave, shows up as a mismatch.
mw::Wave RandomWave(std::uint32_t seed) {
  std::mt19937 rng(seed);
  mw::Wave w{};
  for (auto& s : w) s = static_cast<std::uint8_t>(rng() % 256);
  return w;
}

// The instrument's 128 samples, full scale 1.0, spelled out from the rule:
// the stored samples, then Wave[64 + n] = -Wave[63 - n], around 128.
std::vector<double> PlayedCycle(const mw::Wave& w) {
  std::vector<double> c(128);
  for (int n = 0; n < 64; ++n) {
    // Byte 0 becomes -1.0 and byte 255 becomes 127/128, so the stored half never quite reaches
    // +1.0.
    c[static_cast<std::size_t>(n)] = (w[static_cast<std::size_t>(n)] - 128) / 128.0;
    // The second half runs backwards with its sign turned: c[64] comes from w[63] and c[127] from
    // w[0]. A stored 131 gives 3/128 in the first half and -3/128 here.
    c[static_cast<std::size_t>(64 + n)] = -(w[static_cast<std::size_t>(63 - n)] - 128) / 128.0;
  }
  return c;
}

// Where a test upload goes in one model's user memory. StartEndUpload also fills first_wave + 1,
// so both numbers must be user waves of that model.
struct Slots {
  mw::Model model;
  int first_wave;
  int table;
  // GoogleTest finds this friend by argument lookup and prints the model name for the parameter
  // instead of its raw bytes.
  friend void PrintTo(const Slots& s, std::ostream* os) {
    *os << (s.model == mw::Model::Microwave ? "Microwave" : "MicrowaveII");
  }
};
constexpr Slots kMicrowave{mw::Model::Microwave, 246, 32};
constexpr Slots kMicrowaveII{mw::Model::MicrowaveII, 1000, 96};

// What Velmora uploads: two wave dumps, a start/end table, the select.
std::vector<std::uint8_t> StartEndUpload(const Slots& s, const mw::Wave& start,
                                         const mw::Wave& end) {
  // The four messages end up in one buffer, so a single TakeSysex call has to split them again at
  // their boundaries.
  std::vector<std::uint8_t> bytes;
  auto add = [&](const mw::Message& m) { bytes.insert(bytes.end(), m.begin(), m.end()); };
  add(mw::BuildWaveDump(s.model, 0, s.first_wave, start));
  add(mw::BuildWaveDump(s.model, 0, s.first_wave + 1, end));
  add(mw::BuildWavetableDump(s.model, 0, s.table,
                             mw::StartEndTable(s.first_wave, s.first_wave + 1)));
  // The select comes last, when the waves and the table it refers to have been handed over.
  // Selecting a table that has not arrived leaves a notice, and tests using this upload expect
  // none.
  add(mw::BuildTableSelect(s.model, 0, 0, s.table));
  return bytes;
}

void Send(preview::Player& p, const mw::ChannelMessage& m) {
  p.TakeShort(m[0], m[1], m[2]);
}

// The length is cut to whole samples and the last block may be short: 3 s at 48000 is 144000
// samples, that is 562 blocks of 256 and one of 128. Voice phase, fade and sweep therefore have to
// carry over from block to block.
std::vector<float> Render(preview::Player& p, double seconds, double rate) {
  std::vector<float> out(static_cast<std::size_t>(seconds * rate));
  // In blocks, as an audio output asks for them.
  for (std::size_t at = 0; at < out.size(); at += 256) {
    p.Render(std::span(out).subspan(at, std::min<std::size_t>(256, out.size() - at)));
  }
  return out;
}

// Renders everything in one call, for tests that count in samples. Successive calls continue the
// same sound, so calling it and dropping the result moves the player forward in time.
std::vector<float> RenderSamples(preview::Player& p, std::size_t count) {
  std::vector<float> out(count);
  p.Render(out);
  return out;
}

// The length of a fade in samples at this rate. Tests comparing exact levels start after it, and
// tests of released notes render this much before they expect silence.
std::size_t RampSamples(double rate) {
  return static_cast<std::size_t>(std::lround(preview::kRampSeconds * rate));
}

// The largest absolute sample, and 0 for an empty span, so a caller has to make sure that there is
// something to measure.
double Peak(std::span<const float> s) {
  double peak = 0;
  for (float x : s) peak = std::max(peak, static_cast<double>(std::fabs(x)));
  return peak;
}

class PlayerPitch : public ::testing::TestWithParam<int> {};

// A cent is a hundredth of a semitone. At note 24, about 32.7 Hz, it is only some 0.02 Hz, which
// is why three seconds are rendered. Start and end are the same sine, so the table position has no
// influence and the fundamental is the one strong peak.
TEST_P(PlayerPitch, NoteSoundsWithinACentOfItsEqualTemperedPitch) {
  const int note = GetParam();
  preview::Player player(kRate);
  player.TakeSysex(StartEndUpload(kMicrowave, SineWave(), SineWave()));
  Send(player, mw::NoteOn(0, note, 127));
  const std::vector<float> sound = Render(player, 3.0, kRate);
  const double hz = testpitch::PeakFrequency(sound, kRate);
  EXPECT_NEAR(testpitch::Cents(hz, testpitch::MidiNoteHz(note)), 0.0, 1.0)
      << "note " << note << " sounded at " << hz << " Hz";
}

INSTANTIATE_TEST_SUITE_P(AcrossTheKeyboard, PlayerPitch, ::testing::Values(24, 45, 60, 69, 83, 96));

// A rate and note for which the step through the cycle, frequency * 128 / rate, is exactly num /
// den. Note 57 is 220 Hz, so at kRate128 it steps 220 * 128 / 56320 = 1/2.
struct WholePeriod {
  double rate;
  int note;
  // Output sample j plays cycle sample (j * num / den) % 128.
  int num;
  int den;
  friend void PrintTo(const WholePeriod& c, std::ostream* os) {
    *os << "note" << c.note << "_at_" << c.rate;
  }
};

class PlayerWaveform : public ::testing::TestWithParam<WholePeriod> {};

// Only the start wave is expected, so this also pins down that a new player stands at position 0:
// any share of the differently seeded end wave would break the comparison.
TEST_P(PlayerWaveform, PlaysThe128SampleCycleSampleForSample) {
  const WholePeriod c = GetParam();
  const mw::Wave start = RandomWave(11);
  preview::Player player(c.rate);
  player.TakeSysex(StartEndUpload(kMicrowave, start, RandomWave(12)));
  Send(player, mw::NoteOn(0, c.note, 127));
  const std::vector<float> out = RenderSamples(player, 2048);
  const std::vector<double> cycle = PlayedCycle(start);
  // The index keeps counting from the note's first sample although the fade is skipped, because
  // the cycle already runs during the fade.
  for (std::size_t j = RampSamples(c.rate); j < out.size(); ++j) {
    // Multiplying before dividing keeps the fraction, and the division rounds down: with 1/2, j =
    // 5 plays sample 2, and j = 256 has wrapped to sample 0 again.
    const std::size_t k =
        (j * static_cast<std::size_t>(c.num) / static_cast<std::size_t>(c.den)) % 128;
    ASSERT_FLOAT_EQ(out[j], static_cast<float>(preview::kVoiceGain * cycle[k])) << "sample " << j;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Periods, PlayerWaveform,
    ::testing::Values(WholePeriod{kRate128, 69, 1, 1},  // 128 samples a period
                      WholePeriod{kRate64, 69, 2, 1},   // 64: every other sample
                      WholePeriod{kRate128, 57, 1, 2},  // 256: each sample twice
                      WholePeriod{kRate128, 81, 2, 1}));

// 512 samples are four periods of the note at this rate. The ramp must be shorter than that, with
// enough left after it to contain a full peak, or the last comparison means nothing.
TEST(PlayerWaveform, FadesInOverTheRampInsteadOfClicking) {
  preview::Player player(kRate128);
  player.TakeSysex(StartEndUpload(kMicrowave, SineWave(), SineWave()));
  Send(player, mw::NoteOn(0, 69, 127));
  const std::vector<float> out = RenderSamples(player, 512);
  const std::size_t ramp = RampSamples(kRate128);
  // With a ramp of 0 or 1 samples the first half below would be empty, its peak 0, and the
  // comparison would pass without any fade.
  ASSERT_GT(ramp, 10u);
  // The sine starts near zero and the fade keeps the first cycle below the
  // full level it reaches once the ramp is over.
  EXPECT_LT(std::fabs(out[0]), 0.01);
  EXPECT_LT(Peak(std::span(out).first(ramp / 2)), 0.5 * Peak(std::span(out).subspan(ramp)));
}

class PlayerTable : public ::testing::TestWithParam<Slots> {};

// Position p plays the blend (1 - p/60) start + (p/60) end; past 60 the end
// wave holds.
TEST_P(PlayerTable, EmptyPositionsBlendTheDefinedWavesOnEachSide) {
  const Slots slots = GetParam();
  const mw::Wave a = RandomWave(21), b = RandomWave(22);
  const std::vector<double> ca = PlayedCycle(a), cb = PlayedCycle(b);
  // The end shares are 0, 0.5, 0.75, 1 and 1: both named positions, two empty ones between them,
  // and one past the last named wave. Each gets a new player, so no earlier voice mixes in.
  for (const int position : {0, 30, 45, 60, 63}) {
    preview::Player player(kRate128);
    player.TakeSysex(StartEndUpload(slots, a, b));
    // A notice here would mean that a dump was refused or a wave not found, and the sample
    // comparison below would then fail for a less obvious reason.
    ASSERT_THAT(player.TakeNotices(), IsEmpty());
    player.voices().SetPosition(position);
    Send(player, mw::NoteOn(3, 69, 127));
    const std::vector<float> out = RenderSamples(player, 1024);
    // Position 63 is held to 60, which makes t exactly 1 and removes the start wave altogether.
    const double t = std::min(position, 60) / 60.0;
    for (std::size_t j = RampSamples(kRate128); j < out.size(); ++j) {
      // At position 45 this is a quarter of the start wave and three quarters of the end wave,
      // blended sample by sample at the same place in the cycle.
      const double expected = preview::kVoiceGain * ((1 - t) * ca[j % 128] + t * cb[j % 128]);
      ASSERT_NEAR(out[j], expected, 1e-6) << "position " << position << ", sample " << j;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothModels, PlayerTable, ::testing::Values(kMicrowave, kMicrowaveII));

// The position moves in whole steps, not as a glide: within one step the blend stays constant,
// which is what lets 128 samples be compared with a single t.
TEST(PlayerTable, SweepMovesThePositionFromTheStartToSixtyAndHolds) {
  const mw::Wave a = RandomWave(31), b = RandomWave(32);
  const std::vector<double> ca = PlayedCycle(a), cb = PlayedCycle(b);
  preview::Player player(kRate128);
  player.TakeSysex(StartEndUpload(kMicrowave, a, b));
  // Set before the note, so that the sweep and the output index both count from the note's first
  // sample.
  player.voices().SetSweep(1.0);
  Send(player, mw::NoteOn(0, 69, 127));
  const std::vector<float> out = Render(player, 1.2, kRate128);
  // Position p holds from p/60 of a second until (p+1)/60.
  const auto rate = static_cast<std::size_t>(kRate128);
  for (const int position : {10, 30, 59}) {
    const double t = position / 60.0;
    // The first sample that is surely inside the step. Position 10 begins at 56320 * 10 / 60 =
    // 9386.67, so checking starts at 9387. A step lasts about 938 samples, so the 128 checked stay
    // within it.
    const std::size_t from = rate * static_cast<std::size_t>(position) / 60 + 1;
    for (std::size_t j = from; j < from + 128; ++j) {
      const double expected = preview::kVoiceGain * ((1 - t) * ca[j % 128] + t * cb[j % 128]);
      ASSERT_NEAR(out[j], expected, 1e-6) << "position " << position << ", sample " << j;
    }
  }
  // From one second on the end wave plays alone for the remaining 0.2 s. A sweep that started over
  // or turned back would bring the start wave in again.
  for (std::size_t j = rate; j < out.size(); ++j) {
    ASSERT_NEAR(out[j], preview::kVoiceGain * cb[j % 128], 1e-6) << "sample " << j;
  }
}

// The dump arrives while the note is held, with no new select and no new note, so a voice has to
// pick up replaced wave data by itself.
TEST(PlayerTable, AWaveSentAgainChangesTheSoundingNote) {
  const mw::Wave a = RandomWave(41), b = RandomWave(42), c = RandomWave(43);
  preview::Player player(kRate128);
  player.TakeSysex(StartEndUpload(kMicrowave, a, b));
  Send(player, mw::NoteOn(0, 69, 127));
  (void)RenderSamples(player, 1024);
  player.TakeSysex(mw::BuildWaveDump(mw::Model::Microwave, 0, 246, c));
  const std::vector<float> out = RenderSamples(player, 1024);
  const std::vector<double> cc = PlayedCycle(c);
  // Checked from the very first sample: the new wave takes over at full level without another
  // fade-in. The 1024 samples before it are eight whole periods, so index 0 is again the start of
  // the cycle.
  for (std::size_t j = 0; j < out.size(); ++j) {
    ASSERT_NEAR(out[j], preview::kVoiceGain * cc[j % 128], 1e-6) << "sample " << j;
  }
}

TEST(PlayerNotes, NoteOffFadesTheNoteToSilence) {
  struct Case {
    const char* name;
    mw::ChannelMessage off;
  };
  // Both ways MIDI has of ending a note. A note on at velocity 0 must release the held voice and
  // not start a silent one.
  for (const Case& c : {Case{"note off", mw::NoteOff(2, 64, 127)},
                        Case{"note on at velocity 0", mw::NoteOn(2, 64, 0)}}) {
    preview::Player player(kRate);
    player.TakeSysex(StartEndUpload(kMicrowave, SineWave(), SineWave()));
    Send(player, mw::NoteOn(2, 64, 127));
    EXPECT_GT(Peak(RenderSamples(player, 4800)), 0.2) << c.name;
    Send(player, mw::NoteOff(2, 65, 127));  // another note: nothing happens
    Send(player, mw::NoteOff(3, 64, 127));  // another channel: nothing happens
    EXPECT_GT(Peak(RenderSamples(player, 4800)), 0.2) << c.name;
    Send(player, c.off);
    (void)RenderSamples(player, RampSamples(kRate));
    // The fade has to end in exact zeros within the ramp, not in a tail that merely gets quieter.
    // The voice count then shows that the voice was freed as well.
    EXPECT_EQ(Peak(RenderSamples(player, 4800)), 0.0) << c.name;
    EXPECT_EQ(player.voices().Sounding(), 0) << c.name;
  }
}

// Notes are held on two channels at once, and the controller message must release the three on its
// own channel while the other keeps sounding.
TEST(PlayerNotes, AllNotesOffSilencesItsChannelOnly) {
  preview::Player player(kRate);
  player.TakeSysex(StartEndUpload(kMicrowave, SineWave(), SineWave()));
  for (int note : {60, 64, 67}) Send(player, mw::NoteOn(0, note, 127));
  Send(player, mw::NoteOn(5, 81, 127));
  (void)RenderSamples(player, 4800);
  Send(player, mw::AllNotesOff(0));
  (void)RenderSamples(player, RampSamples(kRate));
  // Only the note on channel 6 is left.
  const std::vector<float> left = Render(player, 1.5, kRate);
  // The pitch tells which note is left, and the voice count after it tells that it is the only
  // one; a peak alone would not rule out quieter notes beneath it.
  EXPECT_NEAR(testpitch::Cents(testpitch::PeakFrequency(left, kRate), testpitch::MidiNoteHz(81)),
              0.0, 1.0);
  EXPECT_EQ(player.voices().Sounding(), 1);
  // What OFF! sends: All Notes Off on every channel.
  for (const mw::ChannelMessage& m : mw::AllNotesOffEveryChannel()) Send(player, m);
  (void)RenderSamples(player, RampSamples(kRate));
  EXPECT_EQ(Peak(RenderSamples(player, 4800)), 0.0);
}

TEST(PlayerNotes, ANinthNoteTakesTheVoiceOfTheFirst) {
  preview::Player player(kRate);
  player.TakeSysex(StartEndUpload(kMicrowave, SineWave(), SineWave()));
  // One note more than there are voices. Rendering 480 samples, 10 ms, after each note gives every
  // voice a distinct age, so that the oldest is clearly note 60.
  for (int note = 60; note < 60 + preview::kVoices + 1; ++note) {
    Send(player, mw::NoteOn(0, note, 127));
    (void)RenderSamples(player, 480);
  }
  // The extra note replaced a voice, so the count stays at the limit.
  EXPECT_EQ(player.voices().Sounding(), preview::kVoices);
  // Releasing notes 61..67 leaves the ninth alone: the first was taken.
  for (int note = 61; note < 60 + preview::kVoices; ++note) Send(player, mw::NoteOff(0, note, 0));
  (void)RenderSamples(player, RampSamples(kRate));
  const std::vector<float> left = Render(player, 1.5, kRate);
  EXPECT_NEAR(testpitch::Cents(testpitch::PeakFrequency(left, kRate),
                               testpitch::MidiNoteHz(60 + preview::kVoices)),
              0.0, 1.0);
  // No note off is ever sent for note 60. Silence after this release therefore proves that its
  // voice was really reused.
  Send(player, mw::NoteOff(0, 60 + preview::kVoices, 0));
  (void)RenderSamples(player, RampSamples(kRate));
  EXPECT_EQ(Peak(RenderSamples(player, 4800)), 0.0) << "the first note still sounds";
}

// Age decides only between sounding voices; one that is already released goes first, even when
// older ones are held.
TEST(PlayerNotes, AVoiceFadingOutIsTakenBeforeASoundingOne) {
  preview::Player player(kRate);
  player.TakeSysex(StartEndUpload(kMicrowave, SineWave(), SineWave()));
  for (int note = 60; note < 60 + preview::kVoices; ++note) Send(player, mw::NoteOn(0, note, 127));
  (void)RenderSamples(player, 480);
  Send(player, mw::NoteOff(0, 63, 0));
  // Nothing is rendered between the release and this note, so the voice of 63 has only begun its
  // fade and is still taken up. The new note has to choose between it and the seven held ones.
  Send(player, mw::NoteOn(0, 80, 127));
  // Note 60, the oldest, still sounds: release all but it.
  for (int note : {61, 62, 64, 65, 66, 67, 80}) Send(player, mw::NoteOff(0, note, 0));
  (void)RenderSamples(player, RampSamples(kRate));
  const std::vector<float> left = Render(player, 1.5, kRate);
  // Had the new note taken the oldest voice instead, all sounding notes would now be released and
  // there would be no pitch of note 60 to find.
  EXPECT_NEAR(testpitch::Cents(testpitch::PeakFrequency(left, kRate), testpitch::MidiNoteHz(60)),
              0.0, 1.0);
}

TEST(PlayerMemory, AWaveTheTableNamesButThePreviewLacksIsSilentAndReportedOnce) {
  // Position 0 names wave 5, one of the instrument's own; position 60 a
  // user wave that was sent.
  const mw::Wave b = RandomWave(51);
  mw::ControlTable table = mw::StartEndTable(5, 247);
  std::vector<std::uint8_t> bytes;
  for (const mw::Message& m : {mw::BuildWaveDump(mw::Model::Microwave, 0, 247, b),
                               mw::BuildWavetableDump(mw::Model::Microwave, 0, 33, table),
                               mw::BuildTableSelect(mw::Model::Microwave, 0, 0, 33)}) {
    bytes.insert(bytes.end(), m.begin(), m.end());
  }
  preview::Player player(kRate128);
  player.TakeSysex(bytes);
  // The notice comes from the select, before any note is played. Taking the notices also empties
  // the list, which the last check of this test relies on.
  const std::vector<std::string> notices = player.TakeNotices();
  ASSERT_THAT(notices, SizeIs(1));
  EXPECT_THAT(notices[0], HasSubstr("wave 5 at position 0"));
  EXPECT_THAT(notices[0], HasSubstr("silent"));

  const std::vector<double> cb = PlayedCycle(b);
  // Position 0 must be silent, and position 30 plays the sent wave at half level. The missing wave
  // keeps its share of the blend as zeros; it is not skipped in favour of the wave that is there.
  for (const int position : {0, 30}) {
    player.voices().SetPosition(position);
    Send(player, mw::NoteOn(0, 69, 127));
    const std::vector<float> out = RenderSamples(player, 1024);
    for (std::size_t j = RampSamples(kRate128); j < out.size(); ++j) {
      ASSERT_NEAR(out[j], preview::kVoiceGain * position / 60.0 * cb[j % 128], 1e-6)
          << "position " << position << ", sample " << j;
    }
    // Both rounds use one player, so the first note has to be gone before the next is measured, or
    // the two would add up.
    Send(player, mw::AllNotesOff(0));
    (void)RenderSamples(player, 4096);
  }
  // Selected again: nothing new to say.
  player.TakeSysex(mw::BuildTableSelect(mw::Model::Microwave, 0, 0, 33));
  EXPECT_THAT(player.TakeNotices(), IsEmpty());
}

// The same two notes stay held through the whole test while the selection changes under them;
// silence and sound depend only on which table is selected.
TEST(PlayerMemory, NothingPlaysUntilATableIsSelected) {
  const mw::Wave a = RandomWave(61);
  preview::Player player(kRate);
  player.TakeSysex(mw::BuildWaveDump(mw::Model::Microwave, 0, 246, a));
  // The table names wave 246 at both ends and is stored completely, yet storing a table does not
  // select it.
  player.TakeSysex(
      mw::BuildWavetableDump(mw::Model::Microwave, 0, 32, mw::StartEndTable(246, 246)));
  Send(player, mw::NoteOn(0, 60, 127));
  EXPECT_EQ(Peak(RenderSamples(player, 4800)), 0.0);
  std::vector<std::string> notices = player.TakeNotices();
  ASSERT_THAT(notices, SizeIs(1));
  EXPECT_THAT(notices[0], HasSubstr("no wavetable selected"));
  // Taking the notices cleared the list but not the memory of having said it: a second note
  // without a table adds nothing.
  Send(player, mw::NoteOn(0, 62, 127));
  EXPECT_THAT(player.TakeNotices(), IsEmpty());
  // A table that never arrived: silent, and said.
  player.TakeSysex(mw::BuildTableSelect(mw::Model::Microwave, 0, 0, 40));
  EXPECT_EQ(Peak(RenderSamples(player, 4800)), 0.0);
  notices = player.TakeNotices();
  ASSERT_THAT(notices, SizeIs(1));
  // The notice gives both numbers: 40 is the ninth user table because the Microwave's user tables
  // begin at 32.
  EXPECT_THAT(notices[0], HasSubstr("wavetable 40 (User Table 9)"));
  // The other model's table 32 is another table.
  player.TakeSysex(mw::BuildTableSelect(mw::Model::MicrowaveII, 0, 0, 32));
  // Tables are kept per model, so the stored Microwave table 32 must not answer for this select.
  EXPECT_EQ(Peak(RenderSamples(player, 4800)), 0.0);
  player.TakeSysex(mw::BuildTableSelect(mw::Model::Microwave, 0, 0, 32));
  // No note on was sent since the select. The notes held from before start to sound as soon as a
  // stored table is selected.
  EXPECT_GT(Peak(RenderSamples(player, 4800)), 0.05);
}

TEST(PlayerMemory, ADamagedDumpIsIgnoredWithANotice) {
  const mw::Wave a = RandomWave(71), b = RandomWave(72);
  preview::Player player(kRate128);
  player.TakeSysex(StartEndUpload(kMicrowave, a, a));
  mw::Message damaged = mw::BuildWaveDump(mw::Model::Microwave, 0, 246, b);
  // The checksum is the byte before the closing F7. Flipping its lowest bit makes it wrong but
  // leaves bit 7 clear, so the message is still well formed and only the sum can give it away.
  damaged[damaged.size() - 2] ^= 0x01;  // checksum
  player.TakeSysex(damaged);
  const std::vector<std::string> notices = player.TakeNotices();
  ASSERT_THAT(notices, SizeIs(1));
  EXPECT_THAT(notices[0], HasSubstr("checksum"));
  // The slot must still hold the earlier wave. Hearing any of the damaged dump's samples would
  // mean they were stored before the sum was checked.
  Send(player, mw::NoteOn(0, 69, 127));
  const std::vector<float> out = RenderSamples(player, 1024);
  const std::vector<double> ca = PlayedCycle(a);
  for (std::size_t j = RampSamples(kRate128); j < out.size(); ++j) {
    ASSERT_NEAR(out[j], preview::kVoiceGain * ca[j % 128], 1e-6) << "sample " << j;
  }
}

// Energy in the bins further than `width` bins from every multiple of the
// fundamental, relative to all of it.
double OffHarmonicShare(std::span<const float> sound, double fundamental, double rate) {
  const std::vector<double> m = testpitch::Spectrum(sound);
  // A spectrum of N samples has N/2 + 1 bins, so (size - 1) * 2 recovers N and the rate divided by
  // it is the width of a bin.
  const double bin_hz = rate / static_cast<double>((m.size() - 1) * 2);
  double off = 0, all = 0;
  // Bin 0 is left out, so a constant offset counts neither as harmonic nor as stray energy.
  for (std::size_t b = 1; b < m.size(); ++b) {
    const double hz = static_cast<double>(b) * bin_hz;
    // The nearest multiple of the fundamental: with 100 Hz, a bin at 260 Hz is measured against
    // 300 and lies 40 Hz off.
    const double harmonic = std::round(hz / fundamental) * fundamental;
    const double e = m[b] * m[b];
    all += e;
    // Six bins on each side are allowed for a partial's own spread in the spectrum.
    if (std::fabs(hz - harmonic) > 6 * bin_hz) off += e;
  }
  // For silence this is 0 / 0, a NaN that satisfies neither bound in the test below, so a silent
  // player can't pass.
  return off / all;
}

TEST(PlayerSmooth, SmoothModeLeavesNoAliasesWherePlainLookupHasThem) {
  // A saw: every harmonic strong, so a high note folds many back.
  mw::Wave saw{};
  // The stored half climbs from 128 to 254 and its mirror from -126/128 back to 0, so the cycle
  // has one large jump in the middle, which makes the high harmonics strong.
  for (std::size_t n = 0; n < saw.size(); ++n) saw[n] = static_cast<std::uint8_t>(128 + n * 2);
  // Note 100 is about 2637 Hz. Its ninth harmonic, 23733 Hz, still fits below 24000; the tenth,
  // 26370 Hz, folds back to about 21630 Hz, well away from any harmonic, where it can be measured.
  const int note = 100;
  const double f = testpitch::MidiNoteHz(note);
  // Indexed by the bool itself: 0 is plain lookup, 1 is smooth.
  double share[2];
  for (const bool smooth : {false, true}) {
    preview::Player player(kRate);
    player.TakeSysex(StartEndUpload(kMicrowave, saw, saw));
    player.voices().SetSmooth(smooth);
    Send(player, mw::NoteOn(0, note, 127));
    (void)RenderSamples(player, 480);
    const std::vector<float> sound = Render(player, 1.5, kRate);
    share[smooth] = OffHarmonicShare(sound, f, kRate);
    EXPECT_NEAR(testpitch::Cents(testpitch::PeakFrequency(sound, kRate), f), 0.0, 1.0);
  }
  // Without this the smooth result would prove little, since a sound with no aliases to remove
  // would pass too.
  EXPECT_GT(share[false], 1e-3) << "plain lookup should alias at this pitch";
  EXPECT_LT(share[true], 1e-6);
}

TEST(PlayerSmooth, AtALowNoteSmoothFollowsTheSameCycle) {
  const mw::Wave a = SineWave();
  preview::Player player(kRate128);
  player.TakeSysex(StartEndUpload(kMicrowave, a, a));
  player.voices().SetSmooth(true);
  Send(player, mw::NoteOn(0, 69, 127));
  const std::vector<float> out = RenderSamples(player, 1024);
  // The stored sine is rounded to 8 bits; band-limiting removes only that
  // rounding's highest harmonic, and the smooth cycle is sampled at the
  // same points here.
  const std::vector<double> c = PlayedCycle(a);
  for (std::size_t j = RampSamples(kRate128); j < out.size(); ++j) {
    // The tolerance is two steps of the 8-bit wave data at voice level, far tighter than a wrong
    // phase or a wrong gain would need to stay unnoticed.
    ASSERT_NEAR(out[j], preview::kVoiceGain * c[j % 128], preview::kVoiceGain * 2.0 / 128)
        << "sample " << j;
  }
}

}  // namespace
