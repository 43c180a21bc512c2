// The generator driven as a user runs it: arguments, files, standard output,
// standard error and exit status.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "process.h"
#include "snd/sample_decode.h"
#include "snd_fixture.h"
#include "stream.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Planted as waves.syx before a run that must fail; finding it unchanged afterwards shows that the
// destination was left alone.
constexpr const char* kSentinel = "the user's own file\n";

// Gives each test its own temporary root with two folders. The generator runs in work(), so
// relative names in arguments and messages resolve there, while scratch() is handed to
// process::Run separately. Keeping them apart lets tests compare Files() with an exact set of
// names.
class Tavrine : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(work());
    fs::create_directories(scratch());
  }

  fs::path work() const { return root_ / "work"; }
  fs::path scratch() const { return root_ / "scratch"; }

  process::Result Run(const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {}) {
    return process::Run(TAVRINE_PATH, args, work(), scratch(), env);
  }

  std::string Read(const std::string& name) const { return process::Slurp(work() / name); }

  // Lists the top level of work() without descending, so a folder counts as one name and its
  // contents need a check of their own.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(work())) names.insert(e.path().filename().string());
    return names;
  }

  // Runs on `snd` written as in.snd and returns the stream, checking that
  // the run succeeded.
  std::string StreamOf(const fixture::Snd& snd, std::vector<std::string> args = {}) {
    snd.Write(work() / "in.snd");
    // The input goes after the options. The result is read from waves.syx, so `args` must not
    // redirect the output; a further call replaces both in.snd and waves.syx, which is why callers
    // keep the returned string.
    args.push_back("in.snd");
    const process::Result r = Run(args);
    // EXPECT rather than ASSERT, because ASSERT can be used only in functions that return void.
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string s = Read("waves.syx");
    EXPECT_TRUE(stream::WellFormed(s));
    return s;
  }

  TempDir root_;
};

// Builds the reference wave around the centre 127, cutting the scaled value towards zero. At k = 8
// of a one-cycle sine, 127 * 0.7071 = 89.8 becomes 89, giving 216; full scale gives 254 and 0.
// Rounding to nearest would give 217 at k = 8 and fail the comparison.
stream::Wave Expected(const std::function<double(int)>& curve) {
  stream::Wave w{};
  for (int k = 0; k < 64; ++k) w[k] = 127 + static_cast<int>(std::trunc(127.0 * curve(k)));
  return w;
}

// 127 is the centre that Expected gives for a curve of zero, so silence is a flat line at 127 and
// not at 0.
stream::Wave Silent() {
  stream::Wave w;
  w.fill(127);
  return w;
}

// --- Banner -----------------------------------------------------------------

TEST_F(Tavrine, WithoutArgumentsPrintsTheFortyLineBannerAndTouchesNothing) {
  const process::Result r = Run({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(Files().empty());
  ASSERT_THAT(r.out, StartsWith("\n\n"));
  ASSERT_THAT(r.out, EndsWith("\n\n\n"));

  std::vector<std::string> lines;
  // Drops the two leading newlines and two of the three trailing ones. The newline that is left
  // ends the fortieth line, so getline yields no empty extra line.
  std::istringstream in(r.out.substr(2, r.out.size() - 4));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 40u);

  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines with a tab are exempt from the width check, since a tab is one character but can span
    // several columns.
    if (lines[i].find('\t') == std::string::npos) {
      EXPECT_EQ(lines[i].size(), 58u) << "line " << i + 1 << ": '" << lines[i] << "'";
    }
  }
  EXPECT_THAT(lines[0], HasSubstr("Tavrine"));
  EXPECT_THAT(lines[0], HasSubstr("1.0"));
  EXPECT_EQ(lines[1], std::string(58, '-'));
  // These numbers count from one, as the failure message above does, hence the -1. The indices
  // used directly on `lines` count from zero.
  for (int blank : {3, 5, 11, 13, 30, 36, 37}) EXPECT_EQ(lines[blank - 1], std::string(58, ' '));
  EXPECT_EQ(lines[3], "   wavetable generator based on resynthesis algorithm     ");
  EXPECT_EQ(lines[8], "if it is heavy transposed. This is comnpletely different  ");
  EXPECT_EQ(lines[11], "usage:  Tavrine {options} input.snd                       ");
  EXPECT_EQ(lines[14], "\t-dID\tdevice ID (default is 0x7f)");
  EXPECT_EQ(lines[17], "\t-pc\t\tcalculate only positive cycle");
  EXPECT_EQ(lines[28], "\t-card\twaves will be dumped to card.              ");

  std::string notice;
  for (int i = 30; i < 35; ++i) notice += lines[i];
  EXPECT_THAT(notice, HasSubstr("Corvex"));

  const std::string& last = lines[39];
  const std::size_t left = last.find_first_not_of(' ');
  const std::size_t right = 58 - (last.find_last_not_of(' ') + 1);
  // The widths are unsigned, so the smaller is taken from the larger to avoid wrapping. A
  // difference of 1 is allowed because an odd number of spare columns cannot be split evenly.
  EXPECT_LE(left > right ? left - right : right - left, 1u) << "'" << last << "' is not centred";
  EXPECT_THAT(last, HasSubstr(">"));
  EXPECT_THAT(last, HasSubstr("<"));
}

// --- The 8-cycle sine -------------------------------------------------------

struct SineCase {
  const char* name;
  std::vector<std::string> args;
  // Called with k = 0..63 by Expected; its result should stay within -1..1 to land in 0..254.
  std::function<double(int)> curve;  // the expected wave, as a fraction of full scale
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name in
// messages instead of a dump of the object's bytes.
void PrintTo(const SineCase& c, std::ostream* os) {
  *os << c.name;
}

class EightCycleSine : public Tavrine, public ::testing::WithParamInterface<SineCase> {};

// Of the 64 waves, 0 to 60 must equal the expected curve exactly and 61 to 63 must be flat. The
// ASSERT stops at the first wrong wave, so one fault does not print 61 whole waves.
TEST_P(EightCycleSine, EveryBuiltWaveIsTheExpectedCycleAndTheLastThreeAreSilent) {
  const std::string s = StreamOf(fixture::SineSnd(70), GetParam().args);
  const stream::Wave want = Expected(GetParam().curve);
  for (int wave = 0; wave < 61; ++wave) {
    ASSERT_EQ(stream::WaveAt(s, wave), want) << "wave " << wave;
  }
  for (int wave = 61; wave < 64; ++wave) EXPECT_EQ(stream::WaveAt(s, wave), Silent()) << wave;
}

// The sound repeats the same 8 cycles in each window, so averaging must give the same curve as a
// plain run. With -pc the 64 samples span half a period and never fall below the centre; with -m2
// they span two. A bare -m reads as 0, which flattens the curve.
const SineCase kSineCases[] = {
    {"one_cycle", {}, [](int k) { return std::sin(2 * M_PI * k / 64); }},
    {"averaged", {"-a"}, [](int k) { return std::sin(2 * M_PI * k / 64); }},
    {"positive_half_cycle", {"-pc"}, [](int k) { return std::sin(M_PI * k / 64); }},
    {"two_cycles", {"-m2"}, [](int k) { return std::sin(4 * M_PI * k / 64); }},
    {"no_multiplier_digits_is_silence", {"-m"}, [](int) { return 0.0; }},
};

// The lambda's result becomes part of the test's name, so GoogleTest needs it to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EightCycleSine, ::testing::ValuesIn(kSineCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Checks literal values that do not depend on Expected, so a mistake in that helper cannot hide
// one in the generator. Sample 8 is 127 + 89 = 216, sample 16 the peak 127 + 127 = 254, and sample
// 48 the trough 127 - 127 = 0.
TEST_F(Tavrine, EightCycleSineHasItsLandmarkSamples) {
  const std::string s = StreamOf(fixture::SineSnd(70));
  const stream::Wave w = stream::WaveAt(s, 0);
  EXPECT_EQ(w[0], 127);
  EXPECT_EQ(w[8], 216);
  EXPECT_EQ(w[16], 254);
  EXPECT_EQ(w[48], 0);

  // The second run overwrites waves.syx; `s` is a copy already taken, so the two do not mix.
  const std::string half = StreamOf(fixture::SineSnd(70), {"-pc"});
  const stream::Wave h = stream::WaveAt(half, 0);
  EXPECT_EQ(h[0], 127);
  EXPECT_EQ(h[32], 254);
  for (int k = 0; k < 64; ++k) EXPECT_GE(h[k], 127) << k;
}

TEST_F(Tavrine, EightCycleSineIsFoundAsHarmonicOneOfPitch344) {
  fixture::SineSnd(70).Write(work() / "in.snd");
  const process::Result r = Run({"-v", "in.snd"});
  ASSERT_EQ(r.status, 0) << r.err;
  // 8 * 44100 / (344 * 1024) = 1.0015: the pitch is the truncated 344 Hz.
  std::size_t found = 0;
  // Each round searches from one past the previous match; without the ++at the same match would be
  // found forever. The line must occur once for each of the 61 waves that are built.
  for (std::size_t at = 0;
       (at = r.out.find("harmonic 1.002 at 8000.000\n", at)) != std::string::npos; ++at) {
    ++found;
  }
  EXPECT_EQ(found, 61u);
  EXPECT_THAT(r.out, Not(HasSubstr("rejected")));
}

// --- Option scanning --------------------------------------------------------

struct ScanCase {
  const char* name;
  std::vector<std::string> args;  // before the input path
  std::string echo;               // what precedes "read input from"
  std::string output;             // where the stream goes
  // Looks at the stream for what the echo alone cannot show; cases where the echo is enough pass
  // an empty function.
  std::function<void(const std::string&)> check;
};

void PrintTo(const ScanCase& c, std::ostream* os) {
  *os << c.name;
}

class Scanning : public Tavrine, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(Scanning, EchoesEachOptionAndApplyIt) {
  const ScanCase& c = GetParam();
  fixture::SineSnd(70).Write(work() / "in.snd");
  std::vector<std::string> args = c.args;
  args.push_back("in.snd");
  const process::Result r = Run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  // The echo has to be the very beginning of the output and run straight into the input line, so a
  // missing, extra or reordered echo fails the case.
  EXPECT_THAT(r.out, StartsWith(c.echo + "read input from in.snd\n"));
  // Read from the path the case names, so a case with -o also shows that the stream really went
  // there.
  const std::string s = Read(c.output);
  ASSERT_TRUE(stream::WellFormed(s));
  c.check(s);
}

// Several cases fix an order. Arguments are applied left to right: -card followed by -f300 starts
// at 300, but -f300 followed by -card starts at 307, because the later -card replaces the number.
// Within one argument the order is fixed instead, so "-v-a" echoes average before verbose. Options
// are also found in the middle of an argument, which is why the path in "-ox-a.syx" turns
// averaging on. A number ends at its first non-digit, so "0x10" is 0.
const ScanCase kScanCases[] = {
    {"defaults",
     {},
     "",
     "waves.syx",
     [](const std::string& s) {
       EXPECT_EQ(stream::Device(s), 0x7F);
       // The byte is one less than the wavetable number, as the -w1 and -w128 cases show, so the
       // default 32 stands for wavetable 33.
       EXPECT_EQ(stream::TableByte(s), 32);
       EXPECT_EQ(stream::FirstWave(s), 246);
     }},
    {"v2_echoes_verbose_twice",
     {"-v2"},
     "verbose mode\nverbose mode\n",
     "waves.syx",
     [](const std::string&) {}},
    {"card_then_first_wave",
     {"-card", "-f300"},
     "destination: card\nfirst wave: 300\n",
     "waves.syx",
     [](const std::string& s) { EXPECT_EQ(stream::FirstWave(s), 300); }},
    {"first_wave_then_card",
     {"-f300", "-card"},
     "first wave: 300\ndestination: card\n",
     "waves.syx",
     [](const std::string& s) { EXPECT_EQ(stream::FirstWave(s), 307); }},
    {"output_path_containing_dash_a_also_averages",
     {"-ox-a.syx"},
     "average on\noutput goes to x-a.syx\n",
     "x-a.syx",
     [](const std::string&) {}},
    {"options_apply_in_fixed_order_within_one_argument",
     {"-v-a"},
     "average on\nverbose mode\n",
     "waves.syx",
     [](const std::string&) {}},
    {"device_takes_decimal_digits_only",
     {"-d0x10"},
     "device 0\n",
     "waves.syx",
     [](const std::string& s) { EXPECT_EQ(stream::Device(s), 0); }},
    {"device_value",
     {"-d5"},
     "device 5\n",
     "waves.syx",
     [](const std::string& s) {
       // The device ID is repeated at offset 3 of each wave dump, not just in the table dump, so
       // all 64 are checked as well as the first message.
       for (int wave = 0; wave < 64; ++wave) {
         EXPECT_EQ(static_cast<std::uint8_t>(s[stream::kTableDump + wave * stream::kWaveDump + 3]),
                   5);
       }
       EXPECT_EQ(stream::Device(s), 5);
     }},
    {"wavetable_one_is_sent_as_zero",
     {"-w1"},
     "wavetable 1\n",
     "waves.syx",
     [](const std::string& s) { EXPECT_EQ(stream::TableByte(s), 0); }},
    {"wavetable_128_is_sent_as_127",
     {"-w128"},
     "wavetable 128\n",
     "waves.syx",
     [](const std::string& s) { EXPECT_EQ(stream::TableByte(s), 127); }},
    {"positive_cycle",
     {"-pc"},
     "positive cycle only, 64 harmonics possible\n",
     "waves.syx",
     [](const std::string&) {}},
    {"multiplier_without_digits",
     {"-m"},
     "waves will be  shifted by 0\n",
     "waves.syx",
     [](const std::string& s) {
       for (int wave = 0; wave < 64; ++wave) EXPECT_EQ(stream::WaveAt(s, wave), Silent());
     }},
    {"fewer_waves_leave_the_rest_silent",
     {"-n2"},
     "generate 2 waves\n",
     "waves.syx",
     [](const std::string& s) {
       // With -n2 waves 0 and 1 are built. Wave 1 must hold sound, which catches a count that is
       // one too low, and the loop from 2 catches one too high.
       EXPECT_NE(stream::WaveAt(s, 1), Silent());
       for (int wave = 2; wave < 64; ++wave) EXPECT_EQ(stream::WaveAt(s, wave), Silent()) << wave;
     }},
    {"later_argument_overrides",
     {"-w10", "-w20"},
     "wavetable 10\nwavetable 20\n",
     "waves.syx",
     [](const std::string& s) { EXPECT_EQ(stream::TableByte(s), 19); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, Scanning, ::testing::ValuesIn(kScanCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Tavrine, InputPathIsScannedToo) {
  fixture::SineSnd(70).Write(work() / "my-new.snd");
  const process::Result r = Run({"my-new.snd"});
  ASSERT_EQ(r.status, 0) << r.err;
  // "my-new.snd" contains "-n" followed by a letter, so it reads as a wave count without digits,
  // which is 0. The echo shows that 0, although the run goes on with the default count.
  EXPECT_EQ(r.out, "generate 0 waves\nread input from my-new.snd\n");
  const std::string s = Read("waves.syx");
  ASSERT_TRUE(stream::WellFormed(s));
  EXPECT_NE(stream::WaveAt(s, 60), Silent());  // 0 fell back to 64 waves
}

// --- Verbose texts ----------------------------------------------------------

TEST_F(Tavrine, QuietRunPrintsOnlyTheInputLine) {
  fixture::SineSnd(70).Write(work() / "in.snd");
  // The folder makes the run write its text files too, so this also shows that those writes stay
  // unannounced without -v.
  fs::create_directory(work() / "output");
  const process::Result r = Run({"in.snd"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "read input from in.snd\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(Tavrine, VerboseRunPrintsHeaderLoadingAndProgress) {
  fixture::Snd snd;
  // 2500 samples are 5000 bytes, printed in hexadecimal as sz 1388; likewise ac44 is 44100 Hz and
  // 1c the data offset 28. They fill two windows of 1024 and leave 452 samples for a third. 3
  // windows over 2 waves make 1 window per wave, and 2 are processed.
  snd.data = fixture::Pcm16(fixture::Sine(16000, 8, 2500));
  snd.Write(work() / "in.snd");
  const process::Result r = Run({"-v", "-n2", "in.snd"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The carriage returns keep the progress on one terminal line. The counter is expected to go one
  // past the total, to (3/2), before the summary.
  EXPECT_THAT(r.out, StartsWith("verbose mode\ngenerate 2 waves\nread input from in.snd\n"
                                "sr: ac44\nsz: 1388\ndf: 3\ncc: 1\ndl: 1c\n"
                                "sample is loaded.\n"
                                "(1/2)\r(2/2)\r(3/2)\r"
                                "2 windows processed, 1 windows per wave\n"));
}

TEST_F(Tavrine, RejectedHarmonicsAreListedOnlyAtVerboseLevelTwo) {
  // Bin 8 is the fundamental; bin 12 (harmonic 1.5) stands out but is no
  // whole multiple of it.
  fixture::Snd snd;
  std::vector<std::int16_t> s = fixture::Sine(12000, 8, 70 * 1024);
  const std::vector<std::int16_t> other = fixture::Sine(4000, 12, 70 * 1024);
  // The peaks add up to at most 16000, so the sum fits 16 bits and the cast does not wrap.
  // Clipping would add harmonics of its own.
  for (std::size_t n = 0; n < s.size(); ++n) s[n] = static_cast<std::int16_t>(s[n] + other[n]);
  snd.data = fixture::Pcm16(s);
  snd.Write(work() / "in.snd");

  // The same sound runs at both levels, so the missing line at level one is a matter of printing
  // and not of a different analysis.
  const process::Result v1 = Run({"-v", "in.snd"});
  ASSERT_EQ(v1.status, 0) << v1.err;
  EXPECT_THAT(v1.out, Not(HasSubstr("rejected")));

  const process::Result v2 = Run({"-v2", "in.snd"});
  ASSERT_EQ(v2.status, 0) << v2.err;
  // 12 * 44100 / (344 * 1024) = 1.502316: the ratio is taken to the truncated pitch of 344 Hz,
  // hence not exactly 1.5.
  EXPECT_THAT(v2.out, HasSubstr("harmonic 1.502316 rejected\n"));
  EXPECT_EQ(Read("waves.syx").size(), stream::kLength);
}

TEST_F(Tavrine, WavesAreAlsoWrittenAsTextWhenTheOutputFolderExists) {
  fixture::SineSnd(70).Write(work() / "in.snd");
  fs::create_directory(work() / "output");
  const process::Result r = Run({"-v", "in.snd"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string s = Read("waves.syx");
  for (int wave = 0; wave < 64; ++wave) {
    const std::string name = "output/spectr" + std::to_string(wave) + ".txt";
    EXPECT_THAT(r.out, HasSubstr("wrote " + name + "\n"));
    std::string want;
    // The text file holds the 64 values as decimal numbers, one to a line, and must agree with
    // what the stream carries. Silent waves have a file too, so the loop covers all 64.
    for (int v : stream::WaveAt(s, wave)) want += std::to_string(v) + "\n";
    EXPECT_EQ(Read(name), want) << name;
  }
}

TEST_F(Tavrine, WithoutTheOutputFolderNoTextFilesAreWritten) {
  fixture::SineSnd(70).Write(work() / "in.snd");
  const process::Result r = Run({"-v", "in.snd"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, Not(HasSubstr("wrote")));
  // An exact set, so it also shows that the run does not create the missing folder itself.
  EXPECT_EQ(Files(), (std::set<std::string>{"in.snd", "waves.syx"}));
}

// --- Refusals ---------------------------------------------------------------

struct RefusalCase {
  const char* name;
  // Runs before the sentinel and the listing of files, and sets up what the run is to refuse.
  std::function<void(const fs::path& work)> prepare;
  std::vector<std::string> args;
  std::vector<std::string> err;  // all of these appear on stderr
  std::string out;               // and this on stdout
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

// 70 windows are more than the 65 that 64 waves need, so a case that changes one field is refused
// for that field and not for its length. Each call returns a fresh sound, so cases can alter it
// freely.
fixture::Snd Sine70() {
  return fixture::SineSnd(70);
}

// Most cases spoil one thing in an otherwise good run. The cut header is built with an explicit
// length of 8, because its zero bytes would end an ordinary string literal early. The numeric
// options accept a minus sign, so "-n-3" is read as -3 and refused by range rather than read as 0.
// Device 200 is echoed as 200 - 256 = -56, while the error names the value as given.
const RefusalCase kRefusals[] = {
    {"missing_input",
     [](const fs::path&) {},
     {"nothere.snd"},
     {"cannot open 'nothere.snd'", "No such file or directory"},
     "read input from nothere.snd\n"},
    {"input_is_a_folder",
     [](const fs::path& w) { fs::create_directory(w / "folder.snd"); },
     {"folder.snd"},
     {"'folder.snd'", "directory"},
     ""},
    {"header_cut_short",
     [](const fs::path& w) { std::ofstream(w / "in.snd") << std::string(".snd\0\0\0\x1c", 8); },
     {"in.snd"},
     {"'in.snd'", "too short for a .snd header"},
     ""},
    {"wrong_signature",
     [](const fs::path& w) {
       fixture::Snd s = Sine70();
       s.magic = "RIFF";
       s.Write(w / "in.snd");
     },
     {"in.snd"},
     {"'in.snd'", "not a .snd file"},
     ""},
    {"unsupported_encoding",
     [](const fs::path& w) {
       fixture::Snd s = Sine70();
       s.dataformat = 27;
       s.Write(w / "in.snd");
     },
     {"in.snd"},
     {"'in.snd'", "sample encoding 27 is not supported"},
     ""},
    {"no_channels",
     [](const fs::path& w) {
       fixture::Snd s = Sine70();
       s.channelcount = 0;
       s.Write(w / "in.snd");
     },
     {"in.snd"},
     {"'in.snd'", "channel count 0"},
     ""},
    {"all_bits_channel_count_is_printed_unsigned",
     [](const fs::path& w) {
       fixture::Snd s = Sine70();
       // Read as a signed 32-bit number this would print as -1, so the expected text pins the
       // unsigned reading.
       s.channelcount = 0xFFFFFFFF;
       s.Write(w / "in.snd");
     },
     {"in.snd"},
     {"'in.snd'", "channel count 4294967295 is not a number of channels"},
     ""},
    {"all_bits_sample_rate_is_printed_unsigned",
     [](const fs::path& w) {
       fixture::Snd s = Sine70();
       s.samplingrate = 0xFFFFFFFF;
       s.Write(w / "in.snd");
     },
     {"in.snd"},
     {"'in.snd'", "sample rate 4294967295 Hz is not a usable sample rate"},
     ""},
    {"zero_sample_rate",
     [](const fs::path& w) {
       fixture::Snd s = Sine70();
       s.samplingrate = 0;
       s.Write(w / "in.snd");
     },
     {"in.snd"},
     {"'in.snd'", "sample rate 0 Hz"},
     ""},
    {"data_start_past_the_end",
     [](const fs::path& w) {
       fixture::Snd s;
       s.data = std::string(1000, '\0');
       // The file is 28 header bytes plus 1000 data bytes, 1028 in all, so a data start of 5000
       // lies beyond it.
       s.Location(5000).Write(w / "in.snd");
     },
     {"in.snd"},
     {"'in.snd'", "start at byte 5000, past the end of the file (1028 bytes)"},
     ""},
    {"sound_too_short_for_the_waves",
     [](const fs::path& w) { fixture::SineSnd(10).Write(w / "in.snd"); },
     {"in.snd"},
     {"'in.snd' is too short for 64 waves", "10240 samples make 10 windows", "at least 65 windows"},
     ""},
    {"too_many_waves",
     [](const fs::path& w) { Sine70().Write(w / "in.snd"); },
     {"-n65", "in.snd"},
     {"wave count 65 (-n) is outside 1..64"},
     "generate 65 waves\n"},
    {"negative_wave_count",
     [](const fs::path& w) { Sine70().Write(w / "in.snd"); },
     {"-n-3", "in.snd"},
     {"wave count -3"},
     ""},
    {"device_above_127_still_echoed_as_a_signed_byte",
     [](const fs::path& w) { Sine70().Write(w / "in.snd"); },
     {"-d200", "in.snd"},
     {"device ID 200 (-d) is outside 0..127"},
     "device -56\n"},
    {"negative_device",
     [](const fs::path& w) { Sine70().Write(w / "in.snd"); },
     {"-d-1", "in.snd"},
     {"device ID -1"},
     "device -1\n"},
    {"wavetable_zero",
     [](const fs::path& w) { Sine70().Write(w / "in.snd"); },
     {"-w0", "in.snd"},
     {"wavetable number 0 (-w) is outside 1..128"},
     ""},
    {"wavetable_above_128",
     [](const fs::path& w) { Sine70().Write(w / "in.snd"); },
     {"-w129", "in.snd"},
     {"wavetable number 129"},
     ""},
};

class Refusals : public Tavrine, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, ExplainOnStderrExitWithOneAndWriteNothing) {
  const RefusalCase& c = GetParam();
  c.prepare(work());
  // Written before the listing below, so that `before` includes it. A refused run must neither
  // truncate this file nor leave a new one beside it.
  std::ofstream(work() / "waves.syx") << kSentinel;
  const std::set<std::string> before = Files();

  const process::Result r = Run(c.args);
  // Status 1 marks a refusal the program explains itself; running out of memory has a status of
  // its own, 255.
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, StartsWith("tavrine: "));
  for (const std::string& part : c.err) EXPECT_THAT(r.err, HasSubstr(part));
  // A substring match, since a refusal may come after options were already echoed.
  EXPECT_THAT(r.out, HasSubstr(c.out));
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(Read("waves.syx"), kSentinel);
}

INSTANTIATE_TEST_SUITE_P(Cases, Refusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Tavrine, UnopenableDestinationIsRefusedBeforeAnythingIsWritten) {
  fixture::SineSnd(70).Write(work() / "in.snd");
  // With this folder present a successful run would write text files, so its being empty
  // afterwards shows that the destination is tried before those are written.
  fs::create_directory(work() / "output");
  const process::Result r = Run({"-v", "-omissing/x.syx", "in.snd"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tavrine: cannot open 'missing/x.syx' for writing: No such file or directory\n");
  EXPECT_THAT(r.out, Not(HasSubstr("wrote")));
  EXPECT_TRUE(fs::is_empty(work() / "output"));
  EXPECT_EQ(Files(), (std::set<std::string>{"in.snd", "output"}));
}

TEST_F(Tavrine, DestinationThatCannotTakeTheDataFails) {
  fixture::SineSnd(70).Write(work() / "in.snd");
  // /dev/full opens normally but fails each write with ENOSPC, so this reaches the failure of
  // writing and not that of opening.
  const process::Result r = Run({"-o/dev/full", "in.snd"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tavrine: cannot write to '/dev/full': No space left on device\n");
}

// The generator under a file-size limit (in bytes), as `ulimit -f` sets it;
// the signal keeps its default action, so the generator must not die of it.
process::Result RunWithFileSizeLimit(const std::vector<std::string>& args, const fs::path& cwd,
                                     const fs::path& scratch, rlim_t bytes) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The soft and hard limits are set alike, so the program cannot raise its own limit again.
    const rlimit limit{bytes, bytes};
    // An ignored signal stays ignored across exec. Resetting it makes sure the generator meets the
    // default action, which ends the process, even if the tests were started with the signal
    // ignored.
    std::signal(SIGXFSZ, SIG_DFL);
    std::vector<char*> argv{const_cast<char*>(TAVRINE_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    // Opened before the chdir below, so a relative `scratch` would still resolve against the
    // folder the tests run in.
    const int out = ::open((scratch / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open((scratch / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The limit comes last, once the set-up steps have succeeded. On failure the child leaves
    // through _exit, which skips the exit handlers and the buffered output copied from the parent.
    // 120 means that the set-up failed and 121 that the program could not be started.
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::chdir(cwd.c_str()) != 0 || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      ::_exit(120);
    }
    ::execv(TAVRINE_PATH, argv.data());
    ::_exit(121);
  }
  return process::Finish(pid, scratch);
}

TEST_F(Tavrine, FailedWriteLeavesTheExistingDestinationAsItWas) {
  fixture::SineSnd(70).Write(work() / "in.snd");
  const std::string old(20000, 'u');  // larger than the limit: it was there before
  std::ofstream(work() / "waves.syx") << old;
  // The stream is 264 + 64 * 139 = 9160 bytes, so a limit of 4096 stops it partway. The input is
  // not affected, because this process wrote it without a limit.
  const process::Result r = RunWithFileSizeLimit({"in.snd"}, work(), scratch(), 4096);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tavrine: cannot write to 'waves.syx': File too large\n");
  EXPECT_EQ(Read("waves.syx"), old);
  // An exact set, so a partly written temporary file left behind would fail the test.
  EXPECT_EQ(Files(), (std::set<std::string>{"in.snd", "waves.syx"}));
}

struct SameFileCase {
  const char* name;
  // Gives in.snd a second name where the case needs one; the cases that only spell the path
  // differently do nothing here.
  std::function<void(const fs::path& work)> prepare;
  std::string destination;
};

void PrintTo(const SameFileCase& c, std::ostream* os) {
  *os << c.name;
}

class DestinationIsTheInput : public Tavrine, public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(DestinationIsTheInput, IsRefusedAndTheSoundKept) {
  fixture::SineSnd(70).Write(work() / "in.snd");
  // Has to follow the write above, since a hard link can only be made to a file that exists.
  GetParam().prepare(work());
  const std::string sound = Read("in.snd");
  const std::set<std::string> before = Files();
  const process::Result r = Run({"-o" + GetParam().destination, "in.snd"});
  EXPECT_EQ(r.status, 1);
  // The message must quote the destination as it was given, not a resolved path.
  EXPECT_EQ(r.err, "tavrine: '" + GetParam().destination +
                       "' is the input sound; the stream would replace it (give another "
                       "destination with -o)\n");
  EXPECT_EQ(Read("in.snd"), sound);
  EXPECT_EQ(Files(), before);
}

// Comparing the two strings would catch just the first case, and tidying the paths the second. A
// hard link has a path of its own and shares no more than the underlying file, so the files
// themselves must be compared. The symbolic link's target is relative to the link's own folder, so
// it leads to in.snd in the work folder.
const SameFileCase kSameFiles[] = {
    {"same_name", [](const fs::path&) {}, "in.snd"},
    {"another_spelling", [](const fs::path&) {}, "./in.snd"},
    {"hard_link", [](const fs::path& w) { fs::create_hard_link(w / "in.snd", w / "linked"); },
     "linked"},
    {"symbolic_link", [](const fs::path& w) { fs::create_symlink("in.snd", w / "pointer"); },
     "pointer"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DestinationIsTheInput, ::testing::ValuesIn(kSameFiles),
                         [](const auto& tested) { return std::string(tested.param.name); });

// 2147483647 is the largest int, so adding the wave index goes beyond that type. The stream
// carries just the low 16 bits: 0x7FFFFFFF gives 0xFFFF, and the next wave, 0x80000000, gives 0.
TEST_F(Tavrine, FirstWavePastTheIntRangeIsEchoedAndSentWithItsLow16Bits) {
  fixture::SineSnd(70).Write(work() / "in.snd");
  const process::Result r = Run({"-f2147483647", "in.snd"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, StartsWith("first wave: 2147483647\n"));
  const std::string s = Read("waves.syx");
  ASSERT_TRUE(stream::WellFormed(s));
  EXPECT_EQ(stream::FirstWave(s), 0xFFFF);
  EXPECT_EQ(stream::Nibbles(s, 10), 0x0000);  // entry 1: 2147483648
  // The last wave dump's own number, at offset 5: 2147483647 + 63 = 0x8000003E, whose low 16 bits
  // are 62.
  EXPECT_EQ(stream::Nibbles(s, stream::kTableDump + 63 * stream::kWaveDump + 5), 62);
}

// --- Damaged and unusual files ----------------------------------------------

TEST_F(Tavrine, FileShorterThanItsHeaderSaysIsUsedAsFarAsItGoesWithAWarning) {
  // Taken from the intact sound first. The damaged one then overwrites in.snd, and must give the
  // same bytes.
  const std::string want = StreamOf(Sine70());
  fixture::Snd snd = Sine70();
  snd.Size(1000000).Write(work() / "in.snd");
  const process::Result r = Run({"in.snd"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("warning"));
  EXPECT_THAT(r.err, HasSubstr("1000000"));
  // The warning has to name both sizes, the claimed 1000000 and the 70 * 1024 * 2 = 143360 bytes
  // that are there.
  EXPECT_THAT(r.err, HasSubstr(std::to_string(70 * 1024 * 2)));
  EXPECT_EQ(Read("waves.syx"), want);
}

TEST_F(Tavrine, UnknownDataSizeReadsToTheEndOfTheFile) {
  const std::string want = StreamOf(Sine70());
  fixture::Snd snd = Sine70();
  // All bits set is the .snd format's mark for an unknown data size, so unlike a wrong size it
  // must not cause a warning.
  snd.Size(0xFFFFFFFF).Write(work() / "in.snd");
  const process::Result r = Run({"in.snd"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Read("waves.syx"), want);
}

TEST_F(Tavrine, InfoTextAndAnOddTrailingByteAreNotReadAsSamples) {
  const std::string want = StreamOf(Sine70());
  fixture::Snd snd = Sine70();
  snd.info = "recorded at the seaside, take three";  // odd length: odd data offset
  // One byte is half of a 16-bit sample. It must be dropped and not paired with something past the
  // end.
  snd.data += '\x7F';
  snd.Write(work() / "in.snd");
  const process::Result r = Run({"in.snd"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read("waves.syx"), want);
}

#if defined(__SANITIZE_ADDRESS__)
// The inherited options come first, so where both name the same one, the setting added here comes
// later and wins. The limit applies to each single request, not to the program's total memory.
std::string WithAllocationLimit(int megabytes) {
  const char* inherited = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (inherited ? inherited : "") +
         ":allocator_may_return_null=1:max_allocation_size_mb=" + std::to_string(megabytes);
}

TEST_F(Tavrine, HugeClaimedDataSizeAllocatesOnlyWhatTheFileHolds) {
  fixture::Snd snd = Sine70();
  // The header claims nearly 2 GiB while the file holds 143360 bytes. A buffer sized by the claim
  // would go over the 16 MB limit, and one sized by the file stays far below it.
  snd.Size(0x7FFFFFF0).Write(work() / "in.snd");
  const process::Result r = Run({"in.snd"}, {WithAllocationLimit(16)});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(stream::WellFormed(Read("waves.syx")));
}

// A pipe without a data size is read whole, so it is where the sound can
// outgrow memory.
TEST_F(Tavrine, PipedSoundThatDoesNotFitInMemoryEndsWithStatus255) {
  const std::string sound = fixture::SineSnd(1100).Size(0xFFFFFFFF).Encode();  // 2.2 MB
  std::ofstream(work() / "waves.syx") << kSentinel;
  ASSERT_EQ(::mkfifo((work() / "in.snd").c_str(), 0600), 0);
  std::signal(SIGPIPE, SIG_IGN);  // the program may stop reading: the writer then just ends
  // Opening a FIFO for writing waits for a reader, so this has to run beside the generator; done
  // in this thread it would wait forever.
  std::thread writer([&] {
    const int fd = ::open((work() / "in.snd").c_str(), O_WRONLY);
    // A pipe can take less than asked, so the loop goes on from where the last write stopped.
    for (std::size_t done = 0; fd >= 0 && done < sound.size();) {
      const ssize_t n = ::write(fd, sound.data() + done, sound.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (fd >= 0) ::close(fd);
  });
  const process::Result r = Run({"in.snd"}, {WithAllocationLimit(1)});
  // The writer uses `sound` and the fixture by reference, so it must end before they go out of
  // scope. A std::thread destroyed while still joinable would also end the whole test program.
  writer.join();
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "read input from in.snd\n");
  // The sanitizer's own note about the refused allocation may come first.
  EXPECT_THAT(r.err, EndsWith("tavrine: 'in.snd': not enough memory to load sample.\n"));
  EXPECT_EQ(Read("waves.syx"), kSentinel);
}

// A regular file is streamed: the same sound needs no memory of its size.
TEST_F(Tavrine, LongSoundFileIsAnalysedWithinASmallAllocationLimit) {
  // The samples take 1100 * 2048 = 2252800 bytes, more than a single allocation may have under the
  // 1 MB limit.
  fixture::SineSnd(1100).Write(work() / "in.snd");
  const process::Result r = Run({"-a", "in.snd"}, {WithAllocationLimit(1)});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(stream::WellFormed(Read("waves.syx")));
}
#endif

// Writes `piece(0)`, `piece(1)`, ... up to the first empty one into a new
// FIFO at `path` once a reader opens it; a reader that stops early leaves
// the writer with EPIPE, so it ends.
std::thread FeedFifo(const fs::path& path, std::function<std::string(std::size_t)> piece) {
  // The FIFO is made in the calling thread, so it exists by the time this returns and the
  // generator can be started at once.
  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
  std::signal(SIGPIPE, SIG_IGN);
  // Path and piece are captured by value because the thread outlives this call. The caller has to
  // join the returned thread.
  return std::thread([path, piece = std::move(piece)] {
    const int fd = ::open(path.c_str(), O_WRONLY);
    bool open = fd >= 0;
    for (std::size_t i = 0; open; ++i) {
      const std::string bytes = piece(i);
      if (bytes.empty()) break;
      for (std::size_t done = 0; open && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        open = n > 0;
        // A failed write returns -1, which would turn into a huge number as size_t, so nothing is
        // added once `open` is false.
        done += open ? static_cast<std::size_t>(n) : 0;
      }
    }
    if (fd >= 0) ::close(fd);
  });
}

// A pipe whose header gives the data size is streamed as a file is: a long
// sound costs no more memory than a short one, and gives the file's bytes.
// The sound is made a window at a time, so that this process does not hold
// it either: a spawned child's peak memory starts from its parent's. That
// start can hide the sound under the sanitizers' large one, so there every
// allocation is also held to 1 MB.
TEST_F(Tavrine, PipedSoundWithADataSizeIsNotHeldInMemory) {
  constexpr std::size_t kWindows = 24000;  // 48 MB of samples
  std::vector<double> unit(1024);
  // The window holds 8 whole cycles, so consecutive windows join without a jump in phase.
  for (std::size_t n = 0; n < unit.size(); ++n) unit[n] = std::sin(2.0 * M_PI * 8.0 * n / 1024.0);
  // Window w of a sound of `windows`, header first, then empty.
  auto sound = [&unit](std::size_t windows) {
    // Keeps a reference to `unit`, which stays valid because each writer thread is joined before
    // the test ends.
    return [&unit, windows](std::size_t w) -> std::string {
      // Piece 0 is the header alone, with the size of the data still to come: 200 windows claim
      // 409600 bytes.
      if (w == 0) return fixture::Snd{}.Size(static_cast<std::uint32_t>(windows * 2048)).Encode();
      if (w > windows) return "";
      // The amplitude steps through 97 levels from 1000 to 1000 + 96 * 300 = 29800, which fits 16
      // bits. Neighbouring windows differ, so reading the wrong window changes the waves.
      const double amplitude = 1000.0 + static_cast<double>((w - 1) % 97) * 300.0;
      std::string bytes;
      for (double u : unit) {
        // Converting a negative value to unsigned wraps modulo 65536, which gives its two's
        // complement bits; the high byte is then written first, as .snd data needs.
        const auto v = static_cast<std::uint16_t>(std::lround(amplitude * u));
        bytes.push_back(static_cast<char>(v >> 8));
        bytes.push_back(static_cast<char>(v & 0xFF));
      }
      return bytes;
    };
  };
  // A sized pipe is passed through a temporary file, and this points the usual place for such
  // files at the scratch folder.
  std::vector<std::string> env = {"TMPDIR=" + scratch().string()};
#if defined(__SANITIZE_ADDRESS__)
  env.push_back(WithAllocationLimit(1));
#endif
  auto piped = [&](std::size_t windows) {
    // mkfifo fails if the name exists, and the previous round has left its FIFO there.
    fs::remove(work() / "in.snd");
    std::thread writer = FeedFifo(work() / "in.snd", sound(windows));
    process::Result r = Run({"in.snd"}, env);
    writer.join();
    // The stream is read here because the next run replaces waves.syx.
    return std::pair{r, Read("waves.syx")};
  };
  // The short run supplies the baseline for memory, so what the program needs anyway cancels out
  // of the comparison.
  const auto [short_run, short_stream] = piped(200);
  const auto [long_run, long_stream] = piped(kWindows);
  ASSERT_EQ(short_run.status, 0) << short_run.err;
  ASSERT_EQ(long_run.status, 0) << long_run.err;
  // Holding the sound would add its 48 MB.
  EXPECT_LT(long_run.peak_resident_kib, short_run.peak_resident_kib + 16 * 1024);

  // The FIFO has to go first: opening it for writing as a file would wait for a reader that is not
  // there.
  fs::remove(work() / "in.snd");
  {
    std::ofstream file(work() / "in.snd", std::ios::binary);
    const auto long_sound = sound(kWindows);
    // The bound is inclusive because piece 0 is the header and the windows are pieces 1 to
    // kWindows. The surrounding block closes the file, flushing it before the run.
    for (std::size_t w = 0; w <= kWindows; ++w) file << long_sound(w);
  }
  const process::Result from_file = Run({"in.snd"});
  ASSERT_EQ(from_file.status, 0) << from_file.err;
  EXPECT_EQ(long_stream, Read("waves.syx"));
  // Guards the comparison above against a stream that is the same for whatever sound is given.
  EXPECT_NE(short_stream, long_stream);
}

// --- Encodings and channels -------------------------------------------------

struct EncodingCase {
  const char* name;
  std::uint32_t dataformat;
  std::function<std::string(std::int16_t)> encode;  // one sample in the file
  std::function<std::int16_t(std::int16_t)> heard;  // the 16-bit sample it stands for
};

void PrintTo(const EncodingCase& c, std::ostream* os) {
  *os << c.name;
}

// Writes the low `bytes` bytes of `v`, highest first: Big(0x1234, 2) is 12 34. The index is
// signed, so the loop can end by going below zero.
std::string Big(std::uint64_t v, int bytes) {
  std::string b;
  for (int i = bytes - 1; i >= 0; --i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return b;
}

// Each entry pairs the bytes in the file with the 16-bit sample they should be read as. The 8-bit
// forms keep just the upper byte: 300 is stored as 1 and heard as 256. The 24- and 32-bit forms
// add nonzero low bytes that must be cut off without rounding the sample. Dividing by 32768 is
// exact in both float and double, so 16000 becomes 0.48828125 and comes back unchanged.
const EncodingCase kEncodings[] = {
    {"mu_law", 1, [](std::int16_t s) { return std::string(1, static_cast<char>((s >> 8) & 0xFF)); },
     [](std::int16_t s) { return snd::MuLawToLinear(static_cast<std::uint8_t>((s >> 8) & 0xFF)); }},
    {"linear_8", 2,
     [](std::int16_t s) { return std::string(1, static_cast<char>((s >> 8) & 0xFF)); },
     [](std::int16_t s) { return static_cast<std::int16_t>((s >> 8) * 256); }},
    {"linear_24", 4, [](std::int16_t s) { return Big(static_cast<std::uint16_t>(s), 2) + "\xA5"; },
     [](std::int16_t s) { return s; }},
    {"linear_32", 5,
     [](std::int16_t s) { return Big(static_cast<std::uint16_t>(s), 2) + "\x5A\xC3"; },
     [](std::int16_t s) { return s; }},
    {"float", 6, [](std::int16_t s) { return Big(std::bit_cast<std::uint32_t>(s / 32768.0f), 4); },
     [](std::int16_t s) { return s; }},
    {"double", 7, [](std::int16_t s) { return Big(std::bit_cast<std::uint64_t>(s / 32768.0), 8); },
     [](std::int16_t s) { return s; }},
};

class Encodings : public Tavrine, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(Encodings, GiveTheSameWavesAsTheSixteenBitSoundTheyStandFor) {
  const std::vector<std::int16_t> sine = fixture::Sine(16000, 8, 70 * 1024);
  fixture::Snd encoded;
  encoded.dataformat = GetParam().dataformat;
  std::vector<std::int16_t> heard;
  for (std::int16_t s : sine) {
    encoded.data += GetParam().encode(s);
    heard.push_back(GetParam().heard(s));
  }
  // The reference is made from the samples as heard, not from the original sine, so precision lost
  // by an encoding is lost on both sides and the streams can be compared exactly.
  fixture::Snd linear;
  linear.data = fixture::Pcm16(heard);
  const std::string want = StreamOf(linear);
  EXPECT_EQ(StreamOf(encoded), want);
  // Two silent streams would also be equal, so this makes sure that there was sound to compare.
  EXPECT_NE(stream::WaveAt(want, 0), Silent());
}

INSTANTIATE_TEST_SUITE_P(Cases, Encodings, ::testing::ValuesIn(kEncodings),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Tavrine, SeveralChannelsAreMixedDownToTheirMean) {
  const std::vector<std::int16_t> sine = fixture::Sine(16000, 8, 70 * 1024);
  const std::vector<std::int16_t> other = fixture::Sine(6000, 21, 70 * 1024);
  fixture::Snd mono;
  mono.data = fixture::Pcm16(sine);
  const std::string want = StreamOf(mono);

  fixture::Snd stereo, three;
  stereo.channelcount = 2;
  three.channelcount = 3;
  std::vector<std::int16_t> lr, lcr;
  for (std::size_t n = 0; n < sine.size(); ++n) {
    // `other` is added to one channel and taken from another, so it cancels in the mean: 900 and
    // 300 give 1200 and 600, mean 900, and with the middle channel (1200 + 900 + 600) / 3 = 900.
    // Using one channel alone would let `other` through. The sums stay within 22000, so they fit
    // 16 bits.
    const auto up = static_cast<std::int16_t>(sine[n] + other[n]);
    const auto down = static_cast<std::int16_t>(sine[n] - other[n]);
    lr.insert(lr.end(), {up, down});
    lcr.insert(lcr.end(), {up, sine[n], down});
  }
  stereo.data = fixture::Pcm16(lr);
  three.data = fixture::Pcm16(lcr);
  EXPECT_EQ(StreamOf(stereo), want);
  EXPECT_EQ(StreamOf(three), want);
}

// --- Streaming --------------------------------------------------------------

// A regular file is streamed (only the windows the waves use are read); so
// is a FIFO whose header gives the data size, through a temporary file, and
// one without is read whole and every window transformed. All must give the
// same bytes everywhere: stream, text files, stdout and stderr.
struct StreamCase {
  const char* name;
  std::uint32_t dataformat;
  std::uint32_t channels;
  std::function<void(fixture::Snd&)> adjust;
};

void PrintTo(const StreamCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Encoded(std::uint32_t dataformat, std::int16_t s) {
  // Encoding 3 is the 16-bit reference that the table entries are compared with, so it has no
  // entry there and is handled here.
  if (dataformat == 3) return Big(static_cast<std::uint16_t>(s), 2);
  for (const EncodingCase& e : kEncodings) {
    if (e.dataformat == dataformat) return e.encode(s);
  }
  return "";
}

struct Outcome {
  process::Result result;
  // Leaves out the input and uses paths relative to the run's folder, so the maps of two runs can
  // be compared directly.
  std::map<std::string, std::string> files;  // every file the run left, by name
};

class StreamingMatchesWholeSound : public Tavrine,
                                   public ::testing::WithParamInterface<StreamCase> {
 protected:
  // Runs in its own folder, with an output/ folder, on `sound` as a regular
  // file or through a FIFO.
  Outcome RunOn(const std::string& sound, const std::vector<std::string>& options, bool fifo) {
    // Both kinds of run use the same file names inside a folder of their own, so their messages
    // can match word for word.
    const fs::path dir = work() / (fifo ? "pipe" : "file");
    // Clears what an earlier set of options left, including the old FIFO, whose presence would
    // make mkfifo fail.
    fs::remove_all(dir);
    fs::create_directories(dir / "output");
    std::thread writer;
    if (fifo) {
      EXPECT_EQ(::mkfifo((dir / "in.snd").c_str(), 0600), 0);
      std::signal(SIGPIPE, SIG_IGN);  // a failing run may stop reading
      // Refers to `sound` without copying it, which is sound because the thread is joined before
      // this function returns.
      writer = std::thread([&, path = dir / "in.snd"] {
        const int fd = ::open(path.c_str(), O_WRONLY);
        for (std::size_t done = 0; fd >= 0 && done < sound.size();) {
          const ssize_t n = ::write(fd, sound.data() + done, sound.size() - done);
          if (n <= 0) break;
          done += static_cast<std::size_t>(n);
        }
        if (fd >= 0) ::close(fd);
      });
    } else {
      std::ofstream(dir / "in.snd", std::ios::binary) << sound;
    }
    std::vector<std::string> args = options;
    args.push_back("in.snd");
    Outcome o;
    // Started directly and not through Run, because the working folder here is `dir` and not
    // work().
    o.result = process::Run(TAVRINE_PATH, args, dir, scratch());
    // A run on a regular file starts no writer, and joining a thread that was never started would
    // throw.
    if (writer.joinable()) writer.join();
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (e.is_regular_file() && e.path().filename() != "in.snd") {
        o.files[fs::relative(e.path(), dir).string()] = process::Slurp(e.path());
      }
    }
    return o;
  }
};

TEST_P(StreamingMatchesWholeSound, WithAndWithoutAveraging) {
  const StreamCase& c = GetParam();
  // 193 windows, the last one partial: 3 windows per section for 64 waves,
  // 27 for 7; chunks and batches end inside frames and sections.
  const std::size_t frames = 192 * 1024 + 333;
  const std::vector<std::int16_t> a = fixture::Sine(14000, 8, frames);
  const std::vector<std::int16_t> b = fixture::Sine(6000, 21.3, frames);
  fixture::Snd snd;
  snd.dataformat = c.dataformat;
  snd.channelcount = c.channels;
  snd.info = "streamed";
  for (std::size_t n = 0; n < frames; ++n) {
    for (std::uint32_t ch = 0; ch < c.channels; ++ch) {
      const int v = a[n] + (n * 7 / frames + 1) * b[n] / 3 + static_cast<int>(ch) * 150;
      // The value is limited before it is narrowed, so a peak outside 16 bits is clipped and does
      // not wrap to the other sign.
      snd.data += Encoded(c.dataformat, static_cast<std::int16_t>(std::clamp(v, -32768, 32767)));
    }
  }
  // Applied once the samples are complete and just before encoding, so a changed size or an extra
  // byte is the last word on the file.
  c.adjust(snd);
  const std::string sound = snd.Encode();
  // The verbose levels bring progress and rejected harmonics into the comparison. 7 and 61 waves
  // divide the 193 windows differently from the default: 193 / 7 is 27 and 193 / 61 is 3, each
  // with windows left over.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"-v2"}, {"-v2", "-a"}, {"-v", "-a", "-n7"}, {"-pc", "-n61"}}) {
    SCOPED_TRACE(::testing::PrintToString(options));
    const Outcome streamed = RunOn(sound, options, false);
    const Outcome whole = RunOn(sound, options, true);
    // Checked by ASSERT first, since two runs that fail in the same way would agree on everything
    // that follows.
    ASSERT_EQ(streamed.result.status, 0) << streamed.result.err;
    EXPECT_EQ(streamed.result.status, whole.result.status);
    EXPECT_EQ(streamed.result.out, whole.result.out);
    EXPECT_EQ(streamed.result.err, whole.result.err);
    EXPECT_EQ(streamed.files, whole.files);
    // An ASSERT, because at() below would throw if the stream were missing.
    ASSERT_EQ(streamed.files.count("waves.syx"), 1u);
    EXPECT_TRUE(stream::WellFormed(streamed.files.at("waves.syx")));
  }
}

// The last two cases change the size in the header. One claims 2000000 bytes where (192 * 1024 +
// 333) * 2 = 393882 exist, so both ways of reading must give the same warning. The other leaves
// the size unknown, which makes the FIFO be read whole.
const StreamCase kStreamCases[] = {
    {"mu_law", 1, 1, [](fixture::Snd&) {}},
    {"linear_8", 2, 1, [](fixture::Snd&) {}},
    {"linear_16", 3, 1, [](fixture::Snd&) {}},
    {"linear_16_stereo", 3, 2, [](fixture::Snd&) {}},
    {"linear_24_three_channels", 4, 3, [](fixture::Snd&) {}},
    {"linear_32", 5, 1, [](fixture::Snd&) {}},
    {"float", 6, 1, [](fixture::Snd&) {}},
    {"double_stereo", 7, 2, [](fixture::Snd&) {}},
    {"shorter_than_its_header_says", 3, 1, [](fixture::Snd& s) { s.Size(2000000); }},
    {"size_unknown_with_a_trailing_byte", 3, 1,
     [](fixture::Snd& s) {
       s.data += '\x42';
       s.Size(0xFFFFFFFF);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, StreamingMatchesWholeSound, ::testing::ValuesIn(kStreamCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// --- Device nodes -----------------------------------------------------------

TEST_F(Tavrine, FifoStandingInForAMidiDeviceReceivesTheSameBytesAsAFile) {
  // Also leaves in.snd for the second run, and the waves.syx that is expected in the listing at
  // the end.
  const std::string want = StreamOf(Sine70());
  ASSERT_EQ(::mkfifo((work() / "midi").c_str(), 0600), 0);
  // Open for reading first, so the generator's open for writing finds a
  // reader; the 9160 bytes fit in the pipe, so it never waits.
  const int fd = ::open((work() / "midi").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  const process::Result r = Run({"-omidi", "in.snd"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string got;
  char buf[4096];
  // The generator has ended by now and no writer is left, so read returns 0 once the pipe is empty
  // and the loop stops.
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    got.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  EXPECT_EQ(got.size(), 9160u);
  // The bytes came through a descriptor opened before the run, so the generator wrote into this
  // FIFO and did not put a new file in its place.
  EXPECT_EQ(got, want);
  EXPECT_EQ(Files(), (std::set<std::string>{"in.snd", "midi", "waves.syx"}));
}

}  // namespace
