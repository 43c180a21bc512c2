// mwsyx build and import run as a user runs them: single cycles and WAV
// wavetables made here with libsndfile, the table read back and checked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

#include "../tavrine/process.h"
#include "audio/cycle_import.h"
#include "fixtures.h"
#include "sendwt/sysex_reader.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using mwsyxtest::Bytes;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// sin(2 pi h n / length + phase) times `amplitude`, over one period.
std::vector<double> Sine(std::size_t length, int h, double amplitude, double phase = 0) {
  std::vector<double> x(length);
  for (std::size_t n = 0; n < length; ++n) {
    x[n] = amplitude *
           std::sin(2 * M_PI * h * static_cast<double>(n) / static_cast<double>(length) + phase);
  }
  return x;
}

// The wave a sine of harmonic h and phase p should give, worked out by hand:
// the played cycle is odd about the point between samples 63 and 64, and
// the odd part of the sine about it is cos(p - pi h / 128) sin(2 pi h (k + 1/2) / 128);
// the rest, sin^2(p - pi h / 128) of the energy, is even and dropped.
double ExpectedSample(std::size_t k, int h, double amplitude, double phase = 0) {
  // For h = 1, amplitude 0.5 and phase 0, sample 31 is 128 + 64 * 0.9997 * 0.9997, about 192.
  // Samples 63 and 64 give about 129.6 and 126.4, mirrored about the centre 128.
  return 128 + 128 * amplitude * std::cos(phase - M_PI * h / 128) *
                   std::sin(2 * M_PI * h * (static_cast<double>(k) + 0.5) / 128);
}

// The share runs from 0 to 1. With h = 1 and phase 0 it is sin^2(pi / 128), about 0.0006, which a
// report with one decimal shows as 0.1%.
double ExpectedEvenShare(int h, double phase) {
  const double s = std::sin(phase - M_PI * h / 128);
  return s * s;
}

// Every test starts with an empty temp folder of its own, so names such as t.syx can be used again
// from test to test.
class Table : public ::testing::Test {
 protected:
  Table() { fs::create_directories(folder_ / "scratch"); }

  // The program runs inside the temp folder, so arguments and the file names in its report stay
  // relative, and the tests can compare them as plain text.
  process::Result Run(const std::vector<std::string>& args) {
    return process::Run(MWSYX_PATH, args, folder_.path(), folder_ / "scratch");
  }
  std::string Path(const std::string& name) { return (folder_ / name).string(); }
  bool Exists(const std::string& name) { return fs::exists(folder_ / name); }

  // `samples` interleaved for `channels`, full scale 1.0; a `clm ` chunk
  // when `clm` is given.
  void WriteSound(const std::string& name, const std::vector<double>& samples, int channels = 1,
                  int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                  const std::optional<std::string>& clm = std::nullopt) {
    // Names may carry a folder, as in 'cycles/cycle1 sine.wav', which libsndfile would not create.
    // For a bare name the parent is the temp folder, and creating that again does no harm.
    fs::create_directories(fs::path(Path(name)).parent_path());
    // For writing, libsndfile takes rate, channels and format from this struct; the other fields
    // start at zero.
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(Path(name).c_str(), SFM_WRITE, &info);
    // No handle exists after a failed open, so the null argument asks libsndfile for the error of
    // the last open.
    ASSERT_NE(f, nullptr) << name << ": " << sf_strerror(nullptr);
    if (clm) {
      // A copy, because the chunk's data pointer is not const and the string passed in is.
      std::string data = *clm;
      SF_CHUNK_INFO chunk{};
      // The id is four characters including the trailing space; memcpy leaves out the terminator,
      // which would not belong to it.
      std::memcpy(chunk.id, "clm ", 4);
      chunk.id_size = 4;
      chunk.data = data.data();
      chunk.datalen = static_cast<unsigned>(data.size());
      // libsndfile wants custom chunks set before any audio is written, so this stays ahead of the
      // write below.
      ASSERT_EQ(sf_set_chunk(f, &chunk), SF_ERR_NO_ERROR);
    }
    // A frame holds one sample per channel: 4096 interleaved stereo values are 2048 frames. An
    // empty vector gives 0 frames and so a valid sound file without samples, which the refusal
    // tests use.
    const auto frames = static_cast<sf_count_t>(samples.size()) / channels;
    EXPECT_EQ(sf_writef_double(f, samples.data(), frames), frames);
    // Closing completes the file, so the program started next finds a finished header.
    sf_close(f);
  }

  // The messages of a written table, which mwsyx check must pass.
  std::vector<mw::ReadMessage> ReadTable(const std::string& name) {
    // The table is judged twice, by the program's own check command and by the reader linked into
    // the test. These are EXPECTs because gtest's ASSERT needs a function that returns void.
    const process::Result check = Run({"check", name});
    EXPECT_EQ(check.status, 0) << check.err;
    const mw::SysexRead read = mw::ReadSysex(folder_.Read(name));
    EXPECT_TRUE(read.ok());
    // In the tables read here the control table comes first, at index 0 with its entries, and the
    // waves follow from index 1 with their samples.
    return read.messages;
  }

  testsupport::TempFolder folder_;
};

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search goes on one character after each match, so overlapping matches count too: 'aa' is
  // found twice in 'aaa'. The tests pass a newline to count report lines.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// The largest distance from the centre 128, on either side. The subtraction is done in int, so a
// sample of 1 gives 127 instead of wrapping round.
int Peak(const mw::Wave& wave) {
  int peak = 0;
  for (std::uint8_t s : wave) peak = std::max(peak, std::abs(s - 128));
  return peak;
}

// A folder of made cycles: the kinds of file a library holds.
struct MadeCycle {
  std::string file;
  // When unset, the wave is compared only with what ImportCycle gives, and amplitude and phase are
  // not looked at.
  std::optional<int> harmonic;  // a sine whose wave is known
  double amplitude = 0;
  double phase = 0;
};

std::vector<double> Stereo(const std::vector<double>& mono) {
  // Left at twice the level, right silent: the mix is `mono` again.
  std::vector<double> both;
  for (double x : mono) {
    // The one caller passes an amplitude of 0.4, so the doubled left channel peaks at 0.8 and
    // still fits the 24-bit file without clipping.
    both.push_back(2 * x);
    both.push_back(0);
  }
  return both;
}

TEST_F(Table, BuildFromAFolderGivesEachCycleAsAWaveSpreadOverTheTable) {
  // Natural order: cycle2 before cycle10.
  const double quarter = M_PI / 6 + 3 * M_PI / 128;  // 25% of a harmonic-3 sine is even
  // The list is in the order the table should have. Plain text order would put 'cycle10 stereo'
  // right after 'cycle1 sine', because a space sorts before a digit and '0' before the '2' of
  // cycle2.
  const std::vector<MadeCycle> made = {
      {"cycles/cycle1 sine.wav", 1, 0.5},          {"cycles/cycle2 saw.wav", std::nullopt},
      {"cycles/cycle3 square.flac", std::nullopt}, {"cycles/cycle4 600.wav", 3, 0.6, quarter},
      {"cycles/cycle10 stereo.wav", 2, 0.4},
  };
  {
    std::vector<double> saw(2048), square(2048);
    for (std::size_t n = 0; n < 2048; ++n) {
      // Rises from -0.8 to just under 0.8 over the period, so 16-bit storage does not clip it.
      saw[n] = 0.8 * (2.0 * static_cast<double>(n) / 2048 - 1);
      square[n] = n < 1024 ? 0.5 : -0.5;
    }
    WriteSound(made[0].file, Sine(2048, 1, 0.5));
    WriteSound(made[1].file, saw, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    WriteSound(made[2].file, square, 1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    // 600 samples do not divide evenly into the 128 of a wave, so this cycle also tests the
    // conversion at a ratio that is not whole.
    WriteSound(made[3].file, Sine(600, 3, 0.6, quarter), 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    WriteSound(made[4].file, Stereo(Sine(2048, 2, 0.4)), 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
  }
  WriteSound("cycles/.hidden.wav", Sine(64, 1, 0.1));  // passed over, as a hidden file

  const process::Result r = Run({"build", "cycles", "--to", "mw", "-o", "table.syx"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<mw::ReadMessage> messages = ReadTable("table.syx");
  // One control table and five waves. The hidden file would make it seven messages.
  ASSERT_EQ(messages.size(), 1 + made.size());
  ASSERT_TRUE(messages[0].entries);
  // Neither --table nor --device was given, so these two are the program's defaults for this
  // model.
  EXPECT_EQ(messages[0].number, 32);
  EXPECT_EQ(messages[0].device, 127);

  // Five waves over positions 0..60: 0, 15, 30, 45, 60; nothing in between.
  const std::size_t positions[] = {0, 15, 30, 45, 60};
  const mw::ControlTable& entries = *messages[0].entries;
  for (std::size_t p = 0; p < mw::kTableEntries; ++p) {
    const auto at = std::find(std::begin(positions), std::end(positions), p);
    // The index in the list gives the wave number: position 30 is at index 2 and must hold wave
    // 248. An entry not listed must be kEmptyEntry.
    const std::uint16_t expected =
        at == std::end(positions) ? mw::kEmptyEntry
                                  : static_cast<std::uint16_t>(246 + (at - std::begin(positions)));
    EXPECT_EQ(entries[p], expected) << "position " << p;
  }
  // Where the last report line was found; each following line must not be found before it.
  std::size_t line_at = 0;
  for (std::size_t i = 0; i < made.size(); ++i) {
    const mw::ReadMessage& m = messages[1 + i];
    EXPECT_EQ(m.number, 246 + static_cast<int>(i));
    ASSERT_TRUE(m.samples);
    // The library's import of the same file must match exactly, which ties the program to the
    // library. The hand-made formula below is the independent check, since both sides here could
    // share a mistake.
    const base::Result<mw::Wave> imported = audio::ImportCycle(Path(made[i].file));
    ASSERT_TRUE(imported) << imported.error().text;
    EXPECT_EQ(*m.samples, *imported) << made[i].file;
    if (made[i].harmonic) {
      for (std::size_t k = 0; k < mw::kWaveSamples; ++k) {
        // One step of tolerance covers rounding to whole samples and the 16-bit or 24-bit storage
        // of the source.
        EXPECT_NEAR((*m.samples)[k],
                    ExpectedSample(k, *made[i].harmonic, made[i].amplitude, made[i].phase), 1.0)
            << made[i].file << " sample " << k;
      }
    }
    // One report line per wave, in the order of the table.
    const std::string line = made[i].file + ": wave " + std::to_string(246 + i) + " (User Wave " +
                             std::to_string(i + 1) + "), position " + std::to_string(positions[i]) +
                             ": ";
    const std::size_t found = r.out.find(line);
    // A missing line gives npos, the largest value, which would pass the order check below; this
    // check is the one that catches it.
    EXPECT_NE(found, std::string::npos) << line << "\n" << r.out;
    EXPECT_GE(found, line_at) << made[i].file;
    line_at = found;
  }
  // With every line found above, an equal count of line ends shows that standard output carries
  // nothing else.
  EXPECT_EQ(CountOf(r.out, "\n"), made.size());
  // Even parts said as worked out by hand: a sine loses sin^2(pi / 128).
  char sine_share[16], quarter_share[16];
  std::snprintf(sine_share, sizeof sine_share, "%.1f%%", 100 * ExpectedEvenShare(1, 0));
  std::snprintf(quarter_share, sizeof quarter_share, "%.1f%%", 100 * ExpectedEvenShare(3, quarter));
  // Checks the hand calculation itself: the phase was chosen so that the sine is sin(pi / 6) =
  // 0.5, and its square 0.25.
  EXPECT_EQ(std::string(quarter_share), "25.0%");
  EXPECT_THAT(r.out,
              HasSubstr("position 0: " + std::string(sine_share) + " of the energy is even"));
  EXPECT_THAT(r.out, HasSubstr("position 45: 25.0% of the energy is even"));
}

TEST_F(Table, BuildNormalizesEachWaveOrTheWholeTable) {
  WriteSound("loud.wav", Sine(256, 1, 0.5));
  WriteSound("soft.wav", Sine(256, 1, 0.3));
  // Steps from the centre at the peak, by hand: the sample nearest the peak
  // of the odd part lies half a sample off it.
  auto plain = [](double amplitude) {
    // Amplitude 0.5 gives 63.96, rounded to 64; amplitude 0.3 gives 38.38, rounded to 38. The 31.5
    // is sample 31 plus the half sample.
    return static_cast<int>(
        std::lround(128 * amplitude * std::cos(M_PI / 128) * std::sin(2 * M_PI * 31.5 / 128)));
  };
  struct Case {
    const char* level;
    int loud, soft;
  };
  // Per wave, both reach 127. For the whole table one gain serves both, so the soft wave keeps its
  // ratio to the loud one: 127 * 0.3 / 0.5 = 76.2, rounded to 76.
  const Case cases[] = {{"none", plain(0.5), plain(0.3)},
                        {"wave", 127, 127},
                        {"table", 127, static_cast<int>(std::lround(127 * 0.3 / 0.5))}};
  for (const Case& c : cases) {
    const process::Result r = Run(
        {"build", "loud.wav", "soft.wav", "--to", "mw2", "--normalize", c.level, "-o", "t.syx"});
    ASSERT_EQ(r.status, 0) << c.level << ": " << r.err;
    const std::vector<mw::ReadMessage> messages = ReadTable("t.syx");
    ASSERT_EQ(messages.size(), 3u);
    // Two waves go to the ends of the spread, positions 0 and 60, and are numbered from 1000 on
    // this model.
    EXPECT_EQ((*messages[0].entries)[0], 1000);
    EXPECT_EQ((*messages[0].entries)[60], 1001);
    EXPECT_EQ(Peak(*messages[1].samples), c.loud) << c.level;
    EXPECT_EQ(Peak(*messages[2].samples), c.soft) << c.level;
  }
}

TEST_F(Table, MoreThanSixtyOneCyclesAreRefusedUnlessPicked) {
  // Cycle i has an amplitude of its own, so that each wave tells its file.
  for (int i = 0; i < 62; ++i) {
    // Amplitudes run from 0.05 to 0.965. Neighbours differ by 0.015 * 128 = 1.92 steps at the
    // peak, more than the tolerance of 1.0 below, so a wave taken from the file next to it would
    // fail.
    WriteSound("many/c" + std::to_string(i) + ".wav", Sine(256, 1, 0.05 + 0.015 * i));
  }
  process::Result r = Run({"build", "many", "--to", "mw", "-o", "t.syx"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("62 cycles given, but a table holds 61"));
  EXPECT_THAT(r.err, HasSubstr("--pick 61"));
  EXPECT_FALSE(Exists("t.syx"));

  r = Run({"build", "many", "--to", "mw", "--pick", "61", "-o", "t.syx"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<mw::ReadMessage> messages = ReadTable("t.syx");
  ASSERT_EQ(messages.size(), 62u);
  for (int w = 0; w < 61; ++w) {
    // Evenly spread over the 62 files: w * 61 / 60, halves to even.
    const int file = static_cast<int>(std::nearbyint(w * 61.0 / 60.0));
    EXPECT_EQ((*messages[0].entries)[static_cast<std::size_t>(w)], 246 + w);
    for (std::size_t k = 0; k < mw::kWaveSamples; ++k) {
      // ASSERT stops at the first wrong sample; a shifted choice of files would otherwise print
      // thousands of failures.
      ASSERT_NEAR((*messages[1 + static_cast<std::size_t>(w)].samples)[k],
                  ExpectedSample(k, 1, 0.05 + 0.015 * file), 1.0)
          << "wave " << w << " should be c" << file;
    }
  }
}

TEST_F(Table, BuildRefusesBadInputAndWritesNothing) {
  fs::create_directories(Path("empty"));
  // A good cycle beside the text file shows that one bad file refuses the whole folder.
  WriteSound("mixed/a.wav", Sine(256, 1, 0.5));
  folder_.Write("mixed/notes.txt", {'h', 'e', 'l', 'l', 'o'});
  WriteSound("nothing.wav", {});
  WriteSound("good.wav", Sine(256, 1, 0.5));
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // In these cases status 1 goes with input that was found but cannot be used, and 2 with a
  // missing file or an option out of range. Two waves from u61 would take 61 and 62, one past the
  // last slot.
  const Case cases[] = {
      {{"empty"}, 1, "empty': the folder holds no file"},
      {{"mixed"}, 1, "notes.txt': not a .snd file nor any other sound file"},
      {{"good.wav", "nothing.wav"}, 1, "nothing.wav': holds no samples"},
      {{"missing.wav"}, 2, "missing.wav"},
      {{"good.wav", "--first-wave", "u61", "good.wav"},
       2,
       "--first-wave u61: 2 waves from there would end at User Wave 62"},
      {{"good.wav", "--table", "u13"}, 2, "--table u13: the Microwave has user wavetables"},
      {{"good.wav", "--pick", "62"}, 2, "62 is outside 1 to 61"},
      {{"good.wav", "--normalize", "loud"}, 2, "loud"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"build"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The output name is the same in every case, so each Exists check below looks at the file that
    // this very run would have written.
    args.insert(args.end(), {"--to", "mw", "-o", "out.syx"});
    const process::Result r = Run(args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << ": " << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.says)) << c.args[0];
    EXPECT_FALSE(Exists("out.syx")) << c.args[0];
  }
}

TEST_F(Table, BuildTakesNumbersAsInfoPrintsThem) {
  WriteSound("a.wav", Sine(256, 1, 0.5));
  WriteSound("b.wav", Sine(256, 2, 0.5));
  // Three ways to write the same numbers. User numbers count from one: u5 is 1000 + 5 - 1 = 1004,
  // and u3 is 96 + 3 - 1 = 98. A small bare number means the same as with the u.
  const std::vector<std::vector<std::string>> same = {
      {"--first-wave", "u5", "--table", "u3"},
      {"--first-wave", "1004", "--table", "98"},
      {"--first-wave", "5", "--table", "3"},
  };
  for (const auto& numbers : same) {
    std::vector<std::string> args = {"build",    "a.wav", "b.wav", "--to", "mw2",
                                     "--device", "3",     "-o",    "t.syx"};
    args.insert(args.end(), numbers.begin(), numbers.end());
    const process::Result r = Run(args);
    ASSERT_EQ(r.status, 0) << numbers[1] << ": " << r.err;
    const std::vector<mw::ReadMessage> messages = ReadTable("t.syx");
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].number, 98) << numbers[1];
    EXPECT_EQ(messages[0].device, 3);
    EXPECT_EQ(messages[1].number, 1004) << numbers[1];
    EXPECT_EQ(messages[2].number, 1005) << numbers[1];
    EXPECT_THAT(r.out, HasSubstr("b.wav: wave 1005 (User Wave 6), position 60"));
  }
}

TEST_F(Table, BuildToStandardOutputReportsOnStandardError) {
  WriteSound("a.wav", Sine(256, 1, 0.5));
  // The same build written to a named file is the reference for the piped bytes.
  const process::Result file = Run({"build", "a.wav", "--to", "mw", "-o", "file.syx"});
  ASSERT_EQ(file.status, 0) << file.err;
  // A shell is needed for the redirection. MWSYX_PATH is a string literal, so it joins the text
  // after it into one command.
  const pid_t pid =
      process::Start("/bin/sh", {"-c", MWSYX_PATH " build a.wav --to mw -o - > piped.syx"},
                     folder_.path(), folder_ / "scratch");
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The shell ends with the status of its last command, here the build itself.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Equal bytes also prove that no report line got into standard output along with the table.
  EXPECT_EQ(folder_.Read("piped.syx"), folder_.Read("file.syx"));
  EXPECT_THAT(process::Slurp(folder_ / "scratch" / "stderr"),
              HasSubstr("a.wav: wave 246 (User Wave 1), position 0"));
}

// Frames one after the other, frame i from `frame_of(i)`.
template <typename FrameOf>
std::vector<double> Frames(std::size_t count, FrameOf frame_of) {
  // The result is one long mono signal with no gap between frames; their borders are known only
  // from the frame size.
  std::vector<double> all;
  for (std::size_t i = 0; i < count; ++i) {
    const std::vector<double> one = frame_of(i);
    all.insert(all.end(), one.begin(), one.end());
  }
  return all;
}

TEST_F(Table, ImportTakesTheFrameSizeFromTheClmChunkOrTheCommandLine) {
  // Eight frames of 256 samples, frame i a sine of harmonic i + 1.
  const std::vector<double> eight =
      Frames(8, [](std::size_t i) { return Sine(256, static_cast<int>(i) + 1, 0.5); });
  WriteSound("clm.wav", eight, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT,
             std::string("<!>256 10000000 wavetable (maker)"));
  // The same audio without the chunk, so that only --frame can tell the program where the frames
  // end.
  WriteSound("plain.wav", eight, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  struct Case {
    std::vector<std::string> args;
    const char* note;  // on standard error, or nothing
  };
  const Case cases[] = {
      {{"clm.wav"}, nullptr},
      {{"plain.wav", "--frame", "256"}, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"import"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--to", "mw", "--table", "u2", "-o", "t.syx"});
    const process::Result r = Run(args);
    ASSERT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
    // When the chunk or --frame settles the size, there is nothing to remark on standard error.
    EXPECT_THAT(r.err, IsEmpty()) << c.args[0];
    const std::vector<mw::ReadMessage> messages = ReadTable("t.syx");
    ASSERT_EQ(messages.size(), 9u) << c.args[0];
    // Table u2 is 32 + 2 - 1 = 33.
    EXPECT_EQ(messages[0].number, 33);
    for (std::size_t i = 0; i < 8; ++i) {
      // Eight frames over positions 0 to 60 lie 60 / 7 apart: 0, 9, 17, 26, 34, 43, 51 and 60
      // after rounding.
      const auto position = static_cast<std::size_t>(std::nearbyint(i * 60.0 / 7.0));
      EXPECT_EQ((*messages[0].entries)[position], 246 + static_cast<int>(i))
          << c.args[0] << " frame " << i;
      for (std::size_t k = 0; k < mw::kWaveSamples; ++k) {
        EXPECT_NEAR((*messages[1 + i].samples)[k], ExpectedSample(k, static_cast<int>(i) + 1, 0.5),
                    1.0)
            << c.args[0] << " frame " << i << " sample " << k;
      }
      EXPECT_THAT(r.out,
                  HasSubstr(c.args[0] + " frame " + std::to_string(i) + ": wave " +
                            std::to_string(246 + i) + " (User Wave " + std::to_string(i + 1) +
                            "), position " + std::to_string(position) + ": "));
    }
    EXPECT_EQ(CountOf(r.out, "\n"), 8u);
  }

  // Without the chunk, 2048 unless --frame says otherwise; --frame wins over the chunk.
  process::Result r = Run({"import", "plain.wav", "--to", "mw", "-o", "t.syx"});
  // Eight frames of 256 make 2048 samples, exactly one frame of the default size, so this succeeds
  // with a single wave.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadTable("t.syx").size(), 2u);  // one frame of 2048
  r = Run({"import", "clm.wav", "--frame", "512", "--to", "mw", "-o", "t.syx"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("clm.wav': its clm chunk says 256 samples per frame; taking 512"));
  // 2048 samples in frames of 512 give four waves, and the table makes five messages.
  EXPECT_EQ(ReadTable("t.syx").size(), 5u);
}

TEST_F(Table, ImportPicksSixtyOneOfALongTableEvenlySpread) {
  // 256 frames of 64: neighbours differ in harmonic, frames 20 apart in level.
  auto harmonic = [](std::size_t j) { return 1 + static_cast<int>(j % 20); };
  auto level = [](std::size_t j) { return 0.3 + 0.002 * static_cast<double>(j); };
  WriteSound("long.wav",
             Frames(256, [&](std::size_t j) { return Sine(64, harmonic(j), level(j)); }), 1,
             SF_FORMAT_WAV | SF_FORMAT_FLOAT, std::string("<!>64"));
  const process::Result r = Run({"import", "long.wav", "--to", "mw2", "-o", "t.syx"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("61 of its 256 frames are taken, evenly spread"));
  const std::vector<mw::ReadMessage> messages = ReadTable("t.syx");
  ASSERT_EQ(messages.size(), 62u);
  for (std::size_t w = 0; w < 61; ++w) {
    // The step is 4.25 frames: w = 1 takes frame 4, w = 2 gives 8.5 and takes 8, w = 60 takes the
    // last, 255.
    const auto frame = static_cast<std::size_t>(std::nearbyint(w * 255.0 / 60.0));
    EXPECT_EQ((*messages[0].entries)[w], 1000 + static_cast<int>(w));
    for (std::size_t k = 0; k < mw::kWaveSamples; ++k) {
      ASSERT_NEAR((*messages[1 + w].samples)[k], ExpectedSample(k, harmonic(frame), level(frame)),
                  1.0)
          << "wave " << w << " should be frame " << frame << ", sample " << k;
    }
    EXPECT_THAT(r.out, HasSubstr("long.wav frame " + std::to_string(frame) + ": wave " +
                                 std::to_string(1000 + w)));
  }
}

TEST_F(Table, ExportThenImportGivesTheSameWaves) {
  for (mw::Model model : mw::kModels) {
    const Bytes original = mwsyxtest::WholeTable(model, 0);
    folder_.Write("waves.syx", original);
    const std::string to = model == mw::Model::Microwave ? "mw" : "mw2";
    ASSERT_EQ(Run({"export", "waves.syx", "-o", "t.wav"}).status, 0);
    const process::Result r =
        Run({"import", "t.wav", "--to", to, "--device", "0", "-o", "back.syx"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Export writes one frame per position; the last three are the instrument's.
    EXPECT_THAT(r.err, HasSubstr("frames 61 to 63 stand at positions the instrument fixes"));
    const std::vector<mw::ReadMessage> back = ReadTable("back.syx");
    const mw::SysexRead read = mw::ReadSysex(original);
    // One frame per position minus the three fixed ones leaves 61 waves, so the message count
    // comes back unchanged.
    ASSERT_EQ(back.size(), read.messages.size());
    // Entries are whole numbers and must match exactly; the samples below may be one step off
    // after passing through the WAV file and the conversion.
    EXPECT_EQ(*back[0].entries, *read.messages[0].entries) << to;
    // Starts at 1 because message 0 is the control table and has no samples.
    for (std::size_t i = 1; i < back.size(); ++i) {
      EXPECT_EQ(back[i].number, read.messages[i].number);
      for (std::size_t k = 0; k < mw::kWaveSamples; ++k) {
        ASSERT_NEAR((*back[i].samples)[k], (*read.messages[i].samples)[k], 1)
            << to << " wave " << i << " sample " << k;
      }
    }
  }
}

TEST_F(Table, ImportRefusesBadInputAndWritesNothing) {
  WriteSound("odd.wav", Sine(1000, 1, 0.5));
  WriteSound("odd-clm.wav", Sine(1000, 1, 0.5), 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT,
             std::string("<!>256"));
  WriteSound("empty.wav", {});
  // The name says WAV but the content is plain text, so the refusal has to come from reading the
  // file, not from its extension.
  folder_.Write("words.wav", {'n', 'o', ' ', 's', 'o', 'u', 'n', 'd'});
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // 1000 samples divide by none of 2048, 256 and 300. They do divide by 8, so that case can fail
  // only on the allowed range, and it ends with status 2 as an option error.
  const Case cases[] = {
      {{"odd.wav"}, 1, "odd.wav': its 1000 samples are not a whole number of 2048-sample frames"},
      {{"odd-clm.wav"}, 1, "not a whole number of 256-sample frames; give the frame size"},
      {{"odd.wav", "--frame", "300"}, 1, "not a whole number of 300-sample frames"},
      {{"empty.wav"}, 1, "empty.wav': holds no samples"},
      {{"words.wav"}, 1, "words.wav': not a .snd file nor any other sound file"},
      {{"odd.wav", "--frame", "8"}, 2, "8 is outside 16 to 65536"},
      {{"missing.wav"}, 2, "missing.wav"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"import"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--to", "mw", "-o", "out.syx"});
    const process::Result r = Run(args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << ": " << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.says)) << c.args[0];
    // A refused import must leave no output behind, not even a partial file.
    EXPECT_FALSE(Exists("out.syx")) << c.args[0];
  }
}

}  // namespace
