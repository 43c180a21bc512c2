// mwsyx run as a user runs it: files in a folder, standard output, standard
// error and the exit status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cmath>
#include <complex>
#include <filesystem>
#include <random>

#include "../tavrine/process.h"
#include "fixtures.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using mwsyxtest::Append;
using mwsyxtest::Bytes;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// GoogleTest makes a new fixture for each test, so each one starts with an empty folder and may
// reuse file names. Tests write their input there, run the program on relative names through Run
// or Shell, and then look at the exit status, the two output streams and the files left in the
// folder.
class Mwsyx : public ::testing::Test {
 protected:
  Mwsyx() { fs::create_directories(folder_ / "scratch"); }

  // The arguments go over as a list with no shell between, so they need no quoting. Redirections
  // and pipes need Shell.
  process::Result Run(const std::vector<std::string>& args) {
    return process::Run(MWSYX_PATH, args, folder_.path(), folder_ / "scratch");
  }
  void Write(const std::string& name, const Bytes& bytes) { folder_.Write(name, bytes); }
  Bytes Read(const std::string& name) { return folder_.Read(name); }
  // As a shell runs it, for standard input and output and for pipes; with
  // `usage`, what the shell and its commands used at most.
  process::Result Shell(const std::string& line, rusage* usage = nullptr) {
    // The shell's own output and error text land in scratch/stdout and scratch/stderr. What the
    // line itself redirects to a file does not show up in r.out.
    const pid_t pid = process::Start("/bin/sh", {"-c", line}, folder_.path(), folder_ / "scratch");
    process::Result r;
    int wstatus = 0;
    rusage own{};
    // wait4 gives the exit status and the resource usage of this one child in a single call. If
    // the start fails or a signal ends the shell, r.status keeps its default value.
    if (pid > 0 && ::wait4(pid, &wstatus, 0, &own) == pid && WIFEXITED(wstatus)) {
      r.status = WEXITSTATUS(wstatus);
    }
    if (usage != nullptr) *usage = own;
    // Read after the wait, because the files are complete only once the shell has ended.
    r.out = process::Slurp(folder_ / "scratch" / "stdout");
    r.err = process::Slurp(folder_ / "scratch" / "stderr");
    return r;
  }
  fs::path Path(const std::string& name) { return folder_ / name; }

  testsupport::TempFolder folder_;
};

// The search goes on one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// A Microwave wave dump is 139 bytes long, with the checksum at 137 and F7 at 138. The offsets
// expected in these tests build on that length.
Bytes Wave(int number, int cycles = 1) {
  return mw::BuildWaveDump(mw::Model::Microwave, 0, number, mwsyxtest::SineWave(cycles));
}

// Two good messages with one fault put between, into or over them.
struct Damage {
  const char* name;
  Bytes bytes;
  std::size_t offset;  // where the report must point
  // Part of the problem text that must appear along with the offset.
  const char* says;
};

// Message a fills bytes 0 to 138, so a fault at position p of the second message is expected at
// 139 + p. Each case holds exactly one fault, since the test that uses them wants exactly one
// problem line.
std::vector<Damage> DamagedFiles() {
  const Bytes a = Wave(246), b = Wave(247);
  std::vector<Damage> cases;
  {
    Bytes s = a, bad = b;
    // One flipped bit in the checksum byte itself; the samples stay as they were. The report
    // points at the checksum, byte 276.
    bad[137] ^= 0x01;
    Append(s, bad);
    cases.push_back({"bad checksum", s, 139 + 137, "checksum: expected"});
  }
  {
    Bytes s = a;
    // The second message stops after 70 bytes, so the report points just past the last byte, at
    // 209, which is also the file size.
    Append(s, Bytes(b.begin(), b.begin() + 70));
    cases.push_back({"truncated", s, 139 + 70, "end of the message"});
  }
  {
    Bytes s(a.begin(), a.end() - 1);  // F7 left out, the next F0 follows
    Append(s, b);
    cases.push_back({"missing F7", s, 138, "inside a message"});
  }
  {
    Bytes s = a, short_one = b;
    // Taking out two data bytes moves F7 from 138 to 136. The fault is seen when the message ends,
    // so the report points at that F7, byte 275, and not at the gap.
    short_one.erase(short_one.begin() + 20, short_one.begin() + 22);
    Append(s, short_one);
    cases.push_back({"wrong length", s, 139 + 136, "length of a wave dump"});
  }
  {
    Bytes s = a, unknown = b;
    // Byte 4 of a message holds the command.
    unknown[4] = 0x50;
    Append(s, unknown);
    cases.push_back({"unknown command", s, 139 + 4, "Microwave command"});
  }
  {
    Bytes s = a;
    // Three bytes between two good messages make one report, at the first of them, not three.
    Append(s, {0x01, 0x02, 0x03});
    Append(s, b);
    cases.push_back({"stray bytes", s, 139, "outside any message"});
  }
  {
    Bytes s = a, cut = b;
    // Data bytes inside a SysEx message stay below 0x80, so 0x90 breaks the message off at byte
    // 179. The rest of it, up to its F7, must not raise a second problem, and the good message
    // after it must be read as usual.
    cut[40] = 0x90;  // a status byte inside the second message
    Append(s, cut);
    Append(s, Wave(248));
    cases.push_back({"status byte inside", s, 139 + 40, "inside a message"});
  }
  return cases;
}

TEST_F(Mwsyx, GoodFilesPassSilentlyAndAreListed) {
  Write("waves.syx", mwsyxtest::WholeTable(mw::Model::Microwave, 127));
  process::Result check = Run({"check", "waves.syx"});
  EXPECT_EQ(check.status, 0) << check.err;
  // A good file leaves both streams empty, so a script can rely on the exit status and treat any
  // text as a complaint.
  EXPECT_THAT(check.out, IsEmpty());
  EXPECT_THAT(check.err, IsEmpty());

  process::Result info = Run({"info", "waves.syx"});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_THAT(info.err, IsEmpty());
  // Name, heading, 62 messages, summary.
  EXPECT_EQ(std::count(info.out.begin(), info.out.end(), '\n'), 1 + 1 + 62 + 1);
  EXPECT_THAT(info.out, HasSubstr("wave dump"));
  // The last wave of the table: 246 + 60 = 306, which is user wave 306 - 245 = 61.
  EXPECT_THAT(info.out, HasSubstr("306 (User Wave 61)"));
  EXPECT_THAT(
      info.out,
      HasSubstr("waves.syx: 62 messages (1 wavetable control dump, 61 wave dumps), all good"));
}

// Both reading commands must find the same fault at the same place, and the commands that write a
// file must refuse the same input.
TEST_F(Mwsyx, EachDamageIsReportedWithFileAndOffset) {
  for (const Damage& d : DamagedFiles()) {
    Write("bad.syx", d.bytes);
    for (const char* command : {"check", "info"}) {
      process::Result r = Run({command, "bad.syx"});
      EXPECT_EQ(r.status, 1) << d.name << " " << command;
      EXPECT_THAT(r.err, HasSubstr("mwsyx: bad.syx: byte " + std::to_string(d.offset) + ": "))
          << d.name << " " << command << "\n"
          << r.err;
      EXPECT_THAT(r.err, HasSubstr(d.says)) << d.name << " " << command;
      // One damage, one problem line.
      EXPECT_EQ(CountOf(r.err, ": byte "), 1u) << d.name << " " << command << "\n" << r.err;
    }
    // Nothing is made from a damaged file.
    const std::vector<std::vector<std::string>> makers = {
        {"convert", "bad.syx", "--to", "mw2", "-o", "out.syx"},
        {"plot", "bad.syx", "-o", "out.png"},
        {"export", "bad.syx", "-o", "out.wav"},
    };
    // Each argument list ends with the output name, which is how args.back() finds the file that
    // must not exist.
    for (const auto& args : makers) {
      EXPECT_EQ(Run(args).status, 1) << d.name << " " << args[0];
      EXPECT_FALSE(fs::exists(Path(args.back()))) << d.name << " " << args[0];
    }
  }
}

TEST_F(Mwsyx, AnEmptyFileIsBadAndAMissingOneToo) {
  Write("empty.syx", {});
  process::Result r = Run({"check", "empty.syx"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("empty.syx: the file is empty"));
  // A good file beside a bad one: still 1, and the good one is not blamed.
  Write("good.syx", Wave(246));
  // One bad file decides the exit status for the whole run, while the messages name just the file
  // at fault.
  r = Run({"check", "good.syx", "empty.syx"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, Not(HasSubstr("good.syx")));
}

// Status 2 stands for a command line that cannot be carried out, status 1 for files whose content
// is bad. An input that does not exist counts as a command line mistake here.
TEST_F(Mwsyx, UsageMistakesExitWithTwo) {
  Write("w.syx", Wave(246));
  // The values lie just outside or well outside what is allowed: the Microwave has 61 user waves,
  // so 62 is one too many; a frame has at least 16 samples, so 8 is too few. The last two lists
  // leave out an option the command needs, the output file for plot and the port for send.
  const std::vector<std::vector<std::string>> mistakes = {
      {},
      {"frobnicate", "w.syx"},
      {"info"},
      {"info", "no-such.syx"},
      {"convert", "w.syx", "--to", "mw3", "-o", "x.syx"},
      {"convert", "w.syx", "--to", "mw", "--first-wave", "62", "-o", "x.syx"},
      {"convert", "w.syx", "--to", "mw", "--device", "200", "-o", "x.syx"},
      {"export", "w.syx", "-o", "x.wav", "--frame", "8"},
      {"plot", "w.syx"},
      {"send", "w.syx"},
  };
  for (const auto& args : mistakes) {
    process::Result r = Run(args);
    // The arguments joined into one line, so a failure shows which command was run. For the empty
    // list it stays empty.
    std::string line;
    for (const auto& a : args) line += a + " ";
    EXPECT_EQ(r.status, 2) << line << "\n" << r.err;
    EXPECT_THAT(r.err, Not(IsEmpty())) << line;
  }
}

// Help that was asked for goes to standard output with status 0, unlike the usage mistakes, which
// write to standard error with status 2.
TEST_F(Mwsyx, HelpAndVersion) {
  process::Result help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* command : {"info", "check", "plot", "convert", "export", "ports", "send"}) {
    EXPECT_THAT(help.out, HasSubstr(command));
  }
  EXPECT_THAT(help.out, HasSubstr("Exit status"));
  process::Result convert_help = Run({"convert", "--help"});
  EXPECT_EQ(convert_help.status, 0);
  EXPECT_THAT(convert_help.out, HasSubstr("--first-wave"));
  process::Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  // Compared whole, so any extra text or a missing line end fails.
  EXPECT_EQ(version.out, std::string("mwsyx ") + PROJECT_VERSION + "\n");
}

TEST_F(Mwsyx, ConvertThereAndBackGivesIdenticalBytes) {
  const Bytes original = mwsyxtest::WholeTable(mw::Model::Microwave, 0);
  Write("waves.syx", original);
  process::Result there = Run({"convert", "waves.syx", "--to", "mw2", "-o", "mw2.syx"});
  ASSERT_EQ(there.status, 0) << there.err;
  const Bytes converted = Read("mw2.syx");
  // The result is parsed as well as converted back: a convert that copied its input unchanged
  // would pass the round trip but not the model check.
  const mw::SysexRead read = mw::ReadSysex(converted);
  EXPECT_TRUE(read.ok());
  ASSERT_EQ(read.messages.size(), 62u);
  EXPECT_EQ(read.messages[1].model, mw::Model::MicrowaveII);
  process::Result back = Run({"convert", "mw2.syx", "--to", "mw", "-o", "back.syx"});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(Read("back.syx"), original);
}

TEST_F(Mwsyx, ConvertReadsAFolderOfDumpsInNaturalOrder) {
  fs::create_directories(Path("design"));
  Write("design/WCOD.syx",
        mw::BuildWavetableDump(mw::Model::Microwave, 0, 32, mw::StartEndTable(246, 255)));
  // File wavdN.syx carries wave 245 + N with N cycles. Sorted as plain text, wavd10 would come
  // before wavd2, and the wave numbers checked below would be out of step.
  for (int w = 1; w <= 10; ++w) Write("design/wavd" + std::to_string(w) + ".syx", Wave(245 + w, w));
  process::Result r =
      Run({"convert", "design", "--to", "mw", "--first-wave", "20", "-o", "moved.syx"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Bytes moved = Read("moved.syx");
  const mw::SysexRead read = mw::ReadSysex(moved);
  ASSERT_EQ(read.messages.size(), 11u);
  for (int w = 1; w <= 10; ++w) {
    // User wave 20 is number 265, so the shift is 19: wave 246 from wavd1.syx becomes 265 and wave
    // 255 from wavd10.syx becomes 274.
    EXPECT_EQ(read.messages[static_cast<std::size_t>(w - 1)].number, 245 + 19 + w);
  }
  // WCOD.syx sorts after the wavd files, so the table is message 10. Its entry 60 named wave 255
  // and has to follow that wave to 274.
  EXPECT_EQ((*read.messages[10].entries)[60], 245 + 19 + 10);
}

// The strongest harmonic of one frame, by a plain DFT.
int StrongestHarmonic(const std::vector<float>& frame) {
  const std::size_t n = frame.size();
  int best = 0;
  // Below any possible power, so harmonic 1 is taken at first even in a silent frame. With the
  // strict comparison further down, a tie keeps the lower harmonic.
  double best_power = -1;
  // Starts at 1, so a constant offset in the frame cannot win. A played cycle of 128 samples has
  // no harmonic above 64.
  for (int h = 1; h <= 64; ++h) {
    std::complex<double> sum = 0;
    for (std::size_t k = 0; k < n; ++k) {
      sum += static_cast<double>(frame[k]) * std::polar(1.0, -2.0 * M_PI * h * k / n);
    }
    // std::norm is the squared magnitude, which ranks the harmonics just as well without a square
    // root.
    if (std::norm(sum) > best_power) {
      best_power = std::norm(sum);
      best = h;
    }
  }
  return best;
}

TEST_F(Mwsyx, ExportedWavHasSixtyFourFramesOfTheSizeWithTheRightFundamental) {
  // Position p names a wave of (p % 4) + 1 cycles in its 64 stored samples,
  // which the played cycle of 128 holds the same number of times.
  mw::ControlTable entries = mw::ConsecutiveWavesTable(246);
  // Positions 61 to 63 would otherwise be empty. They name waves 246 to 248 again, so that each of
  // the 64 positions has a wave of its own to be checked against.
  for (std::size_t p = 61; p < 64; ++p) entries[p] = static_cast<std::uint16_t>(246 + p - 61);
  Bytes stream = mw::BuildWavetableDump(mw::Model::Microwave, 0, 32, entries);
  for (int i = 0; i < 61; ++i) Append(stream, Wave(246 + i, 1 + i % 4));
  Write("waves.syx", stream);

  // 2048 is a power of two and 600 is not, nor is it a multiple of the 128-sample cycle, so the
  // export has to resample properly for both.
  for (int frame : {2048, 600}) {
    process::Result r =
        Run({"export", "waves.syx", "-o", "table.wav", "--frame", std::to_string(frame)});
    ASSERT_EQ(r.status, 0) << r.err;
    SF_INFO info{};
    SNDFILE* f = sf_open(Path("table.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.channels, 1);
    // The file is one row of 64 frames without gaps: 131072 samples at 2048, 38400 at 600.
    EXPECT_EQ(info.frames, 64 * frame);
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
    std::vector<float> samples(static_cast<std::size_t>(info.frames));
    EXPECT_EQ(sf_readf_float(f, samples.data(), info.frames), info.frames);
    // The clm chunk, as software synthesizers look for it.
    SF_CHUNK_INFO wanted{};
    std::memcpy(wanted.id, "clm ", 4);
    wanted.id_size = 4;
    SF_CHUNK_ITERATOR* it = sf_get_chunk_iterator(f, &wanted);
    ASSERT_NE(it, nullptr);
    SF_CHUNK_INFO chunk{};
    // libsndfile hands a chunk over in two steps: first its size, then its data into a buffer that
    // the caller provides.
    ASSERT_EQ(sf_get_chunk_size(it, &chunk), SF_ERR_NO_ERROR);
    std::string text(chunk.datalen, '\0');
    chunk.data = text.data();
    ASSERT_EQ(sf_get_chunk_data(it, &chunk), SF_ERR_NO_ERROR);
    // rfind with position 0 tests the start of the text alone. The space after the number keeps
    // 600 from matching 6000.
    EXPECT_EQ(text.rfind("<!>" + std::to_string(frame) + " ", 0), 0u) << text;
    sf_close(f);

    for (int p = 0; p < 64; ++p) {
      // The file has one channel, so frame p starts at sample p * frame.
      const auto first = samples.begin() + static_cast<std::ptrdiff_t>(p * frame);
      const std::vector<float> one(first, first + frame);
      // Position 5 holds wave 251 with 1 + 5 % 4 = 2 cycles; position 62 repeats wave 247, also
      // with 2.
      const int expected = p < 61 ? 1 + p % 4 : 1 + (p - 61) % 4;
      EXPECT_EQ(StrongestHarmonic(one), expected) << "frame size " << frame << ", position " << p;
    }
  }
}

TEST_F(Mwsyx, PlotDrawsOneCellPerWave) {
  Write("waves.syx", mwsyxtest::WholeTable(mw::Model::MicrowaveII, 0));
  process::Result r = Run({"plot", "waves.syx", "-o", "table.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  const QImage image(QString::fromStdString(Path("table.png").string()));
  ASSERT_FALSE(image.isNull());
  // 61 waves: 8 columns, 8 rows of 192 x 128.
  EXPECT_EQ(image.width(), 8 * 192);
  EXPECT_EQ(image.height(), 8 * 128);
  // Green traces in the first cell, none in the empty last cells.
  auto green_in = [&](int x0, int y0) {
    int count = 0;
    for (int y = y0; y < y0 + 128; ++y) {
      for (int x = x0; x < x0 + 192; ++x) {
        const QColor c = image.pixelColor(x, y);
        // Asks for strong green with little red, so white or grey lines and text are not counted
        // as a trace.
        count += c.green() > 150 && c.red() < 100 ? 1 : 0;
      }
    }
    return count;
  };
  EXPECT_GT(green_in(0, 0), 100);
  // 61 waves fill the cells 0 to 60 of 64. The cell in column 7 of row 7 is number 63, which must
  // stay without a trace.
  EXPECT_EQ(green_in(7 * 192, 7 * 128), 0);
}

// The file itself is good SysEx, yet there is nothing to draw: status 1, and no picture is left
// behind.
TEST_F(Mwsyx, PlotRefusesAFileWithoutWaves) {
  Write("table.syx",
        mw::BuildWavetableDump(mw::Model::Microwave, 0, 32, mw::ConsecutiveWavesTable(246)));
  process::Result r = Run({"plot", "table.syx", "-o", "t.png"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("no intact wave dump"));
  EXPECT_FALSE(fs::exists(Path("t.png")));
}

TEST_F(Mwsyx, ConvertCarriesTheCardWavesOfTavrinesStreamOver) {
  // tavrine's stream: the table names 246..306, the dumps go on to 309.
  Bytes stream =
      mw::BuildWavetableDump(mw::Model::Microwave, 127, 32, mw::ConsecutiveWavesTable(246));
  // Waves 246 to 306 are the 61 user waves; the last three rounds give 307 to 309, which lie
  // outside them.
  for (int w = 0; w < 64; ++w) {
    Append(stream,
           mw::BuildWaveDump(mw::Model::Microwave, 127, 246 + w, mwsyxtest::SineWave(1 + w % 3)));
  }
  Write("waves.syx", stream);
  process::Result r = Run({"convert", "waves.syx", "--to", "mw2", "--first-wave", "101", "--table",
                           "5", "-o", "waves-mw2.syx"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(CountOf(r.err, "carried over unchanged"), 3u) << r.err;
  EXPECT_THAT(r.err, HasSubstr("wave 307 is not a user wave of the Microwave"));
  const Bytes converted = Read("waves-mw2.syx");
  const mw::SysexRead read = mw::ReadSysex(converted);
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.messages.size(), 65u);
  // User Table 5 of the Microwave II is number 100, and User Wave 101 is number 1100. The 61 user
  // waves go to 1100 to 1160, and the other three keep their numbers 307 to 309 while their
  // messages change model.
  EXPECT_EQ(read.messages[0].number, 96 + 4);
  EXPECT_EQ((*read.messages[0].entries)[0], 1100);
  EXPECT_EQ((*read.messages[0].entries)[61], mw::kEmptyEntry);
  EXPECT_EQ(read.messages[1].number, 1100);
  EXPECT_EQ(read.messages[61].number, 1160);
  EXPECT_EQ(read.messages[62].number, 307);
  EXPECT_EQ(read.messages[64].number, 309);
  EXPECT_EQ(read.messages[64].model, mw::Model::MicrowaveII);
}

TEST_F(Mwsyx, AFileThatIsNoSysexIsGivenUpEarly) {
  // A fixed seed gives the same megabyte of noise on each run, so a failure can be repeated.
  std::mt19937 random(3);
  Bytes noise(1 << 20);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  Write("noise.bin", noise);
  for (const char* command : {"check", "info"}) {
    process::Result r = Run({command, "noise.bin"});
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_THAT(r.err, HasSubstr("noise.bin: this does not look like a SysEx file"));
    // Random bytes hold a great many faults. The limit makes sure the program stops and says so
    // once instead of listing them.
    EXPECT_LT(r.err.size() + r.out.size(), 2000u) << command;
  }
  // Endless input ends too.
  process::Result zero = Run({"info", "/dev/zero"});
  // /dev/zero has no end, so a reader that first collects its whole input would never get here.
  EXPECT_EQ(zero.status, 1);
  EXPECT_THAT(zero.err, HasSubstr("/dev/zero: this does not look like a SysEx file"));
}

TEST_F(Mwsyx, ProblemsAreListedUpToTheLimitThenCounted) {
  Bytes s = Wave(246);
  for (int i = 0; i < 80; ++i) {
    // The damaged waves run from 247 to 296 and then start over, which keeps them inside the user
    // waves 246 to 306.
    Bytes bad = Wave(247 + i % 50);
    bad[137] ^= 0x01;
    Append(s, bad);
  }
  Write("many.syx", s);
  process::Result r = Run({"check", "many.syx"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(CountOf(r.err, "checksum: expected"), 50u);
  // Without an option 50 problems are listed, so 80 - 50 = 30 are left to be counted. With a limit
  // of 100 all 80 fit and the closing line goes away.
  EXPECT_THAT(r.err, HasSubstr("30 more problems not listed (80 in all"));
  r = Run({"check", "many.syx", "--max-problems", "100"});
  EXPECT_EQ(CountOf(r.err, "checksum: expected"), 80u);
  EXPECT_THAT(r.err, Not(HasSubstr("not listed")));
}

// A stream of any length is read in pieces: stray bytes are counted, never held.
TEST_F(Mwsyx, AStreamOfAnyLengthIsReadInBoundedMemory) {
  Write("one.syx", Wave(246));
  constexpr long kStray = 160L << 20;
  // One good message of 139 bytes, 160 MiB of zeros, and the good message again. The zeros start
  // at byte 139 and must come out as one problem that gives their exact count.
  const std::string line = "{ cat one.syx; head -c " + std::to_string(kStray) +
                           " /dev/zero; cat one.syx; } | " MWSYX_PATH " check -";
  rusage usage{};
  process::Result r = Shell(line, &usage);
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("standard input: byte 139: outside any message: expected 0xF0, "
                               "found " +
                               std::to_string(kStray) + " bytes from 0x00"));
  // Linux gives ru_maxrss in kilobytes, as the largest process among the shell and the children it
  // waited for. The limit is 80 MiB, so a program that held the stray bytes in memory would go
  // over it.
  EXPECT_LT(usage.ru_maxrss * 1024L, kStray / 2) << "kilobytes at most: " << usage.ru_maxrss;
}

// On Linux each write to /dev/full fails for lack of space. With buffered output such an error can
// show as late as the final flush, so the program has to check that too before it returns success.
TEST_F(Mwsyx, AFailedWriteOfStandardOutputIsAFailure) {
  Write("waves.syx", mwsyxtest::WholeTable(mw::Model::Microwave));
  process::Result r = Shell(MWSYX_PATH " info waves.syx > /dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("standard output could not be written: No space left on device"));
}

TEST_F(Mwsyx, ExportGivesTheSameBytesEveryTimeWithAFullFmtChunk) {
  Write("waves.syx", mwsyxtest::WholeTable(mw::Model::Microwave));
  ASSERT_EQ(Run({"export", "waves.syx", "-o", "a.wav"}).status, 0);
  ::sleep(1);  // a time stamp would change
  ASSERT_EQ(Run({"export", "waves.syx", "-o", "b.wav"}).status, 0);
  const Bytes a = Read("a.wav");
  EXPECT_EQ(a, Read("b.wav"));
  // Makes sure that the header bytes read one by one below exist.
  ASSERT_GT(a.size(), 40u);
  // A RIFF file starts with 12 bytes of "RIFF", size and "WAVE"; the first chunk follows. Its
  // numbers are little-endian, which is why the low byte comes first in these sums.
  EXPECT_EQ(std::string(a.begin() + 12, a.begin() + 16), "fmt ");
  // 18 is the 16-byte basic format plus the two bytes that give the length of an extension. Those
  // two are at 20 + 16 = 36 and hold 0.
  EXPECT_EQ(a[16] | a[17] << 8, 18) << "fmt chunk size";
  EXPECT_EQ(a[20] | a[21] << 8, 3) << "IEEE float";
  EXPECT_EQ(a[36] | a[37] << 8, 0) << "no extension";
  const std::string text(a.begin(), a.end());
  // libsndfile's PEAK chunk carries a time stamp, which would make two exports of the same table
  // differ.
  EXPECT_EQ(text.find("PEAK"), std::string::npos);
  // The RIFF size leaves out its own four bytes and the "RIFF" before it, hence 8 less than the
  // file.
  EXPECT_EQ(static_cast<std::size_t>(a[4] | a[5] << 8 | a[6] << 16 | a[7] << 24), a.size() - 8);
}

// The peak of every frame, read back through libsndfile.
float PeakOf(const fs::path& wav) {
  SF_INFO info{};
  SNDFILE* f = sf_open(wav.c_str(), SFM_READ, &info);
  // A peak cannot be negative, so -1 for a file that does not open fails the comparisons of both
  // callers.
  if (f == nullptr) return -1;
  // The buffer has one float per frame, which fits files of one channel, as export writes them.
  std::vector<float> samples(static_cast<std::size_t>(info.frames));
  sf_readf_float(f, samples.data(), info.frames);
  sf_close(f);
  float peak = 0;
  // The result is a single value, the largest distance from zero in the whole file.
  for (float x : samples) peak = std::max(peak, std::abs(x));
  return peak;
}

TEST_F(Mwsyx, ExportNormalizeBringsTheTablePeakToOne) {
  // A ramp: its band-limited cycle overshoots the stored range.
  mw::Wave ramp{};
  // The stored samples run 128, 129, 131 and so on up to 253 at k = 63; the last term lifts k = 0
  // from 127 to 128. The jump from 253 back to 128 where the cycle repeats is what makes the
  // band-limited wave overshoot.
  for (std::size_t k = 0; k < ramp.size(); ++k)
    ramp[k] = static_cast<std::uint8_t>(128 + 2 * k - 1 + (k == 0));
  Bytes s = mw::BuildWaveDump(mw::Model::Microwave, 0, 246, ramp);
  Append(s, Wave(247));
  Write("ramp.syx", s);
  ASSERT_EQ(Run({"export", "ramp.syx", "-o", "plain.wav"}).status, 0);
  ASSERT_EQ(Run({"export", "ramp.syx", "-o", "normal.wav", "--normalize"}).status, 0);
  // The plain export keeps samples above 1, which a float WAV can hold. With --normalize the
  // largest sample in the file comes to 1.
  EXPECT_GT(PeakOf(Path("plain.wav")), 1.05f);
  EXPECT_NEAR(PeakOf(Path("normal.wav")), 1.0f, 1e-6);
}

// Waves are 139 bytes each, so the third message starts at 278 and repeats the number of the
// first. Each dump is good by itself, so this is a note and the status stays 0.
TEST_F(Mwsyx, AWaveDumpedTwiceIsNoted) {
  Bytes s = Wave(246, 1);
  Append(s, Wave(247, 2));
  Append(s, Wave(246, 3));
  Write("twice.syx", s);
  for (const char* command : {"check", "info"}) {
    process::Result r = Run({command, "twice.syx"});
    EXPECT_EQ(r.status, 0) << command;
    EXPECT_THAT(r.err, HasSubstr("twice.syx: note: wave 246 (User Wave 1) is dumped 2 times, at "
                                 "bytes 0 and 278; the instrument keeps the last"))
        << command;
  }
  process::Result plot = Run({"plot", "twice.syx", "-o", "t.png"});
  EXPECT_EQ(plot.status, 0);
  EXPECT_THAT(plot.err, HasSubstr("wave 246 (User Wave 1) is dumped 2 times (twice.syx byte 0 and "
                                  "twice.syx byte 278); the last is used"));
}

TEST_F(Mwsyx, ADashIsStandardInputAndOutput) {
  const Bytes table = mwsyxtest::WholeTable(mw::Model::Microwave);
  Write("waves.syx", table);
  // With a dash the reports say "standard input" where a file name would be.
  process::Result info = Shell(MWSYX_PATH " info - < waves.syx");
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_THAT(info.out, HasSubstr("standard input: 62 messages"));

  ASSERT_EQ(Run({"convert", "waves.syx", "--to", "mw2", "-o", "file.syx"}).status, 0);
  process::Result piped =
      Shell("cat waves.syx | " MWSYX_PATH " convert - --to mw2 -o - > piped.syx");
  EXPECT_EQ(piped.status, 0) << piped.err;
  // The same conversion through files is the yardstick: a single line of report text on standard
  // output would spoil the piped bytes.
  EXPECT_EQ(Read("piped.syx"), Read("file.syx"));

  process::Result plot = Shell(MWSYX_PATH " plot waves.syx -o - > t.png");
  EXPECT_EQ(plot.status, 0) << plot.err;
  EXPECT_FALSE(QImage(QString::fromStdString(Path("t.png").string())).isNull());
}

TEST_F(Mwsyx, CommandLineMistakesSayWhatIsWrong) {
  Write("w.syx", Wave(246));
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // The texts differ for a word that is no number and for a number out of range, and both give the
  // range that is allowed.
  const Case cases[] = {
      {{"bogus", "w.syx"}, "unknown command 'bogus'; the commands are info, check"},
      {{"export", "w.syx", "-o", "x.wav", "--frame", "abc"},
       "'abc' is not a whole number from 16 to 65536"},
      {{"export", "w.syx", "-o", "x.wav", "--frame", "8"}, "8 is outside 16 to 65536"},
  };
  for (const Case& c : cases) {
    process::Result r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_THAT(r.err, HasSubstr(c.says)) << r.err;
  }
}

// What info prints is what convert takes; the user label takes a u.
TEST_F(Mwsyx, ConvertTakesNumbersAsInfoPrintsThemAndUserLabels) {
  Write("waves.syx", mwsyxtest::WholeTable(mw::Model::Microwave));
  ASSERT_EQ(Run({"convert", "waves.syx", "--to", "mw2", "--first-wave", "101", "--table", "5", "-o",
                 "plain.syx"})
                .status,
            0);
  // The result for the plain user numbers 101 and 5 is the yardstick. u101 and u5 mean the same
  // slots, and so do 1100 = 1000 + 100 and 100 = 96 + 4, the numbers as the Microwave II is sent
  // them.
  const Bytes expected = Read("plain.syx");
  const std::vector<std::vector<std::string>> same = {
      {"--first-wave", "u101", "--table", "u5"},
      {"--first-wave", "1100", "--table", "100"},
  };
  for (const auto& numbers : same) {
    std::vector<std::string> args = {"convert", "waves.syx", "--to", "mw2", "-o", "out.syx"};
    args.insert(args.end(), numbers.begin(), numbers.end());
    process::Result r = Run(args);
    ASSERT_EQ(r.status, 0) << numbers[1] << ": " << r.err;
    EXPECT_EQ(Read("out.syx"), expected) << numbers[1];
  }
  // 246 is what info printed for User Wave 1 of this file, and also User Wave 246.
  process::Result both =
      Run({"convert", "waves.syx", "--to", "mw2", "--first-wave", "246", "-o", "x.syx"});
  // Both readings are possible because the Microwave II has more than 246 user waves. The program
  // asks for the u form and writes nothing rather than choose one.
  EXPECT_EQ(both.status, 2);
  EXPECT_THAT(both.err, HasSubstr("--first-wave 246 is ambiguous: the Microwave's wave 246 (User "
                                  "Wave 1) or User Wave 246; write u1 or u246"));
  EXPECT_FALSE(fs::exists(Path("x.syx")));
  process::Result wrong =
      Run({"convert", "waves.syx", "--to", "mw", "--table", "u13", "-o", "x.syx"});
  // The Microwave has 12 user tables, 32 to 43, so u13 is one past the last.
  EXPECT_EQ(wrong.status, 2);
  EXPECT_THAT(wrong.err,
              HasSubstr("--table u13: the Microwave has user wavetables 32 to 43 as sent, "
                        "or u1 to u12"));
}

}  // namespace
