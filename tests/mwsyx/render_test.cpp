// `mwsyx render` run as a user runs it: a note of the table played on the
// preview instrument into a WAV file, measured.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>

#include "../tavrine/process.h"
#include "fixtures.h"
#include "pitch.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using mwsyxtest::Append;
using mwsyxtest::Bytes;
using mwsyxtest::SineWave;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Renders small SysEx streams to WAV files with the mwsyx program and checks what can be heard in
// them. Each test writes a stream built from sine waves into a temporary folder, runs the program
// there, reads the file back and compares its strongest frequency with the expected one. Since a
// wave with n periods per cycle sounds at n times the note's frequency, the measured pitch also
// tells which wave was played. The last tests cover input that cannot be played and wrong
// arguments, told apart by status 1 and 2.
struct Sound {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;
};

class Render : public ::testing::Test {
 protected:
  // folder_ is already constructed when this body runs, as members are initialised before it.
  Render() { fs::create_directories(folder_ / "scratch"); }

  process::Result Run(const std::vector<std::string>& args) {
    return process::Run(MWSYX_PATH, args, folder_.path(), folder_ / "scratch");
  }
  void Write(const std::string& name, const Bytes& bytes) { folder_.Write(name, bytes); }

  Sound ReadSound(const std::string& name) {
    Sound s;
    // libsndfile wants the format field to be zero when it opens a file for reading, hence the
    // braces.
    SF_INFO info{};
    SNDFILE* f = sf_open((folder_ / name).c_str(), SFM_READ, &info);
    if (f == nullptr) {
      // ADD_FAILURE and not FAIL, because FAIL returns without a value and this method returns a
      // Sound. The caller goes on with an empty one whose rate is 0.
      ADD_FAILURE() << name << ": " << sf_strerror(nullptr);
      return s;
    }
    s.rate = info.samplerate;
    s.channels = info.channels;
    // sf_readf_float counts in frames but writes one float per channel for each, so the buffer
    // needs frames times channels.
    s.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    EXPECT_EQ(sf_readf_float(f, s.samples.data(), info.frames), info.frames);
    sf_close(f);
    return s;
  }

  testsupport::TempFolder folder_;
};

// What Velmora uploads: a start and an end wave, a table naming them at 0
// and 60, the table select.
Bytes StartEnd(const mw::Wave& start, const mw::Wave& end, bool select = true) {
  // Both waves hold the numbers that the table below refers to, 246 and 247. The table itself is
  // number 32, which the select must repeat.
  Bytes b = mw::BuildWaveDump(mw::Model::Microwave, 0, 246, start);
  Append(b, mw::BuildWaveDump(mw::Model::Microwave, 0, 247, end));
  Append(b, mw::BuildWavetableDump(mw::Model::Microwave, 0, 32, mw::StartEndTable(246, 247)));
  // Without the select the stream ends with the control dump. One test plays it like that, another
  // appends a select for a different table.
  if (select) Append(b, mw::BuildTableSelect(mw::Model::Microwave, 0, 0, 32));
  return b;
}

// The result is signed and 100 cents make a semitone, so a check against 0 bounds the error on
// both sides. One cent at 440 Hz is about 0.25 Hz.
double CentsOff(std::span<const float> part, double rate, double expected_hz) {
  return testpitch::Cents(testpitch::PeakFrequency(part, rate), expected_hz);
}

TEST_F(Render, ANoteOfTheTableAtItsPitchForTheGivenTime) {
  Write("waves.syx", StartEnd(SineWave(1), SineWave(1)));
  // The notes are 110, 440 and about 1046.5 Hz. Both waves have one period per cycle, so the
  // strongest frequency is the note itself.
  for (const int note : {45, 69, 84}) {
    process::Result r = Run({"render", "waves.syx", "--note", std::to_string(note), "--seconds",
                             "3", "-o", "note.wav"});
    ASSERT_EQ(r.status, 0) << r.err;
    // A complete stream must give no remark at all on stderr.
    EXPECT_THAT(r.err, IsEmpty());
    const Sound s = ReadSound("note.wav");
    EXPECT_EQ(s.rate, 48000);
    EXPECT_EQ(s.channels, 1);
    // Exactly 144000 samples, the fade at the end included. As an ASSERT it also keeps back()
    // below from being called on an empty vector.
    ASSERT_EQ(s.samples.size(), 3u * 48000);
    EXPECT_NEAR(CentsOff(s.samples, s.rate, testpitch::MidiNoteHz(note)), 0.0, 1.0)
        << "note " << note;
    // Let go before the end: the file ends in silence, not with a click.
    EXPECT_EQ(s.samples.back(), 0.0f);
  }
}

TEST_F(Render, PositionPicksTheWaveAndSweepTravelsTheTable) {
  // Start: one period per cycle; end: three. Note 57 is 220 Hz.
  Write("waves.syx", StartEnd(SineWave(1), SineWave(3)));
  const double f = testpitch::MidiNoteHz(57);
  struct Case {
    std::vector<std::string> args;
    double first_hz;  // strongest in the first half second
    double last_hz;   // strongest in the last half second
  };
  // With no option the start wave plays, as at position 0. Position 63 lies past the last named
  // one, 60, and must still sound like the end wave. The two waves lie about 1902 cents apart, so
  // the tolerance of 5 cannot mistake one for the other.
  const std::vector<Case> cases = {
      {{}, f, f},
      {{"--position", "60"}, 3 * f, 3 * f},
      {{"--position", "63"}, 3 * f, 3 * f},
      {{"--sweep"}, f, 3 * f},
      {{"--sweep", "--smooth"}, f, 3 * f},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"render", "waves.syx", "--note", "57", "--seconds",
                                     "4",      "--rate",    "44100",  "-o", "out.wav"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    process::Result r = Run(args);
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    ASSERT_EQ(r.status, 0) << line << r.err;
    const Sound s = ReadSound("out.wav");
    ASSERT_EQ(s.rate, 44100);
    const std::span<const float> all(s.samples);
    // Half a second at 44100 Hz, an eighth of the four-second sound. In a sweep this keeps each
    // window close to its own end of the table.
    const std::size_t half = 22050;
    EXPECT_NEAR(CentsOff(all.first(half), s.rate, c.first_hz), 0.0, 5.0) << line;
    // Takes the half second that ends 200 samples, about 4.5 ms, before the end of the file, which
    // leaves out the last of the fade to silence. Of 176400 samples these are 154150 up to 176200.
    EXPECT_NEAR(CentsOff(all.last(half + 200).first(half), s.rate, c.last_hz), 0.0, 5.0) << line;
  }
}

TEST_F(Render, WithoutATableSelectTheControlDumpPlaysAndWithoutOneTheWavesInOrder) {
  Write("table.syx", StartEnd(SineWave(2), SineWave(2), false));
  process::Result r = Run({"render", "table.syx", "--note", "69", "--seconds", "2", "-o", "a.wav"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, IsEmpty());
  // Two periods per cycle at 440 Hz give 880. The span points into the temporary Sound, which
  // lives until the end of this full expression, so it must not be stored.
  EXPECT_NEAR(CentsOff(ReadSound("a.wav").samples, 48000, 880), 0.0, 1.0);

  // Two waves and nothing that places them: the program puts them at positions 0 and 1 and says so
  // in a note. Their different harmonics, 1320 and 440 Hz, show which one sits where.
  Bytes waves = mw::BuildWaveDump(mw::Model::MicrowaveII, 0, 1000, SineWave(3));
  Append(waves, mw::BuildWaveDump(mw::Model::MicrowaveII, 0, 1001, SineWave(1)));
  Write("waves.syx", waves);
  r = Run(
      {"render", "waves.syx", "--note", "69", "--seconds", "2", "--position", "0", "-o", "b.wav"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("note: no wavetable control dump"));
  EXPECT_NEAR(CentsOff(ReadSound("b.wav").samples, 48000, 3 * 440), 0.0, 1.0);
  r = Run(
      {"render", "waves.syx", "--note", "69", "--seconds", "2", "--position", "1", "-o", "c.wav"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NEAR(CentsOff(ReadSound("c.wav").samples, 48000, 440), 0.0, 1.0);
}

TEST_F(Render, AWaveTheTableNamesButTheInputLacksIsSilentAndSaidOnce) {
  // Position 0 names wave 5, one of the instrument's own.
  Bytes b = mw::BuildWaveDump(mw::Model::Microwave, 0, 247, SineWave(1));
  // Only position 60 has its wave in the input. The run uses no --position, so it plays position
  // 0, where the wave is missing; that costs a remark but not the exit status.
  Append(b, mw::BuildWavetableDump(mw::Model::Microwave, 0, 32, mw::StartEndTable(5, 247)));
  Write("waves.syx", b);
  process::Result r =
      Run({"render", "waves.syx", "--note", "69", "--seconds", "1", "-o", "silent.wav"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("wave 5 at position 0"));
  const Sound s = ReadSound("silent.wav");
  // all_of is also true for an empty vector; a file that cannot be opened is reported by ReadSound
  // instead.
  EXPECT_TRUE(std::all_of(s.samples.begin(), s.samples.end(), [](float x) { return x == 0; }));
}

TEST_F(Render, NothingToPlayIsAnErrorThatSaysWhy) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* says;
  };
  Bytes damaged = mw::BuildWaveDump(mw::Model::Microwave, 0, 246, SineWave(1));
  damaged[137] ^= 1;
  // Carries table 32 but selects 40. The program must not fall back on the table it has, as it
  // does when no select is present.
  Bytes other_table = StartEnd(SineWave(1), SineWave(1), false);
  Append(other_table, mw::BuildTableSelect(mw::Model::Microwave, 0, 0, 40));
  const std::vector<Case> cases = {
      {"damaged", damaged, "nothing rendered: the input has damaged messages"},
      {"a table it does not carry", other_table,
       "nothing to render: the input selects wavetable 40 (User Table 9), which it does not carry"},
      {"no waves", mw::BuildTableSelect(mw::Model::Microwave, 0, 0, 32),
       "nothing to render: the input holds no wave dump"},
  };
  for (const Case& c : cases) {
    Write("in.syx", c.bytes);
    process::Result r = Run({"render", "in.syx", "--note", "60", "--seconds", "1", "-o", "x.wav"});
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_THAT(r.err, HasSubstr(c.says)) << c.name;
    // The name x.wav is shared by all cases, so this holds only as long as none of them writes it.
    EXPECT_FALSE(fs::exists(folder_ / "x.wav")) << c.name;
  }
}

TEST_F(Render, UsageMistakesExitWithTwo) {
  Write("w.syx", StartEnd(SineWave(1), SineWave(1)));
  // Each line has one mistake, and w.syx is playable, so the status must come from the arguments.
  // In order: no note, no length, no output file, a note above 127, a length of zero, a position
  // above 63, a position together with a sweep, and a rate of 1000.
  const std::vector<std::vector<std::string>> mistakes = {
      {"render", "w.syx", "--seconds", "1", "-o", "x.wav"},
      {"render", "w.syx", "--note", "60", "-o", "x.wav"},
      {"render", "w.syx", "--note", "60", "--seconds", "1"},
      {"render", "w.syx", "--note", "128", "--seconds", "1", "-o", "x.wav"},
      {"render", "w.syx", "--note", "60", "--seconds", "0", "-o", "x.wav"},
      {"render", "w.syx", "--note", "60", "--seconds", "1", "--position", "64", "-o", "x.wav"},
      {"render", "w.syx", "--note", "60", "--seconds", "1", "--position", "3", "--sweep", "-o",
       "x.wav"},
      {"render", "w.syx", "--note", "60", "--seconds", "1", "--rate", "1000", "-o", "x.wav"},
  };
  for (const auto& args : mistakes) {
    process::Result r = Run(args);
    std::string line;
    for (const auto& a : args) line += a + " ";
    EXPECT_EQ(r.status, 2) << line << "\n" << r.err;
    EXPECT_THAT(r.err, Not(IsEmpty())) << line;
  }
  // Help that was asked for is no mistake: it exits with 0 and goes to stdout, while the
  // complaints above go to stderr.
  process::Result help = Run({"render", "--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--note", "--seconds", "--position", "--sweep", "--smooth", "--rate"})
    EXPECT_THAT(help.out, HasSubstr(option));
}

}  // namespace
