/*
 * Tests the command line in three stages: AtoiValue reads a number, ScanOptions finds options in
 * the arguments, and CheckLimits refuses values out of range. The number and limit checks run from
 * tables of cases, while the scanning tests go through the Scan helper and compare fields of the
 * returned Options.
 */
#include "command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace tavrine {
namespace {

using ::testing::HasSubstr;

struct AtoiCase {
  const char* text;
  int want;
};

// GoogleTest finds this overload by the argument's type and uses it to show the case in its
// output.
void PrintTo(const AtoiCase& c, std::ostream* os) {
  *os << "'" << c.text << "'";
}

class Atoi : public ::testing::TestWithParam<AtoiCase> {};

TEST_P(Atoi, ReadsLikeTheCLibrary) {
  EXPECT_EQ(AtoiValue(GetParam().text), GetParam().want) << "'" << GetParam().text << "'";
  // std::atoi has no defined result for a number that does not fit an int, so cases expecting
  // either extreme are checked against the table alone.
  if (GetParam().want != INT_MAX && GetParam().want != INT_MIN) {
    EXPECT_EQ(AtoiValue(GetParam().text), std::atoi(GetParam().text));
  }
}

// Reading stops at the first character that does not fit, so "0x10" gives 0 and "4 2" gives 4.
// Numbers too large or too small end at INT_MAX or INT_MIN.
INSTANTIATE_TEST_SUITE_P(
    Cases, Atoi,
    ::testing::Values(AtoiCase{"", 0}, AtoiCase{"12", 12}, AtoiCase{"  -7x", -7}, AtoiCase{"+5", 5},
                      AtoiCase{"0x10", 0}, AtoiCase{"-", 0}, AtoiCase{"-new.snd", 0},
                      AtoiCase{"\t\n 42", 42}, AtoiCase{"4 2", 4}, AtoiCase{"007", 7},
                      AtoiCase{"99999999999999999999", INT_MAX},
                      AtoiCase{"-99999999999999999999", INT_MIN}, AtoiCase{"-2147483648", INT_MIN},
                      AtoiCase{"2147483647", INT_MAX}));

// Scanning with the echo thrown away; the echo texts are checked by running
// the program.
Options Scan(std::vector<std::string> args) {
  std::FILE* sink = std::fopen("/dev/null", "w");
  Options o = ScanOptions(args, sink);
  std::fclose(sink);
  return o;
}

TEST(Scan, DefaultsWhenNoOptionIsFound) {
  const Options o = Scan({"plain.snd"});
  EXPECT_EQ(o.avrg, 0);
  EXPECT_EQ(o.verbose, 0);
  EXPECT_EQ(o.wave_count, 64);
  EXPECT_EQ(o.device, 0x7F);
  EXPECT_EQ(o.wtnr, 33);
  EXPECT_EQ(o.firstwave, 246);
  EXPECT_EQ(o.multiplier, 1);
  EXPECT_EQ(o.periode, 2.0);
  EXPECT_EQ(o.maxharm, 32.0);
  EXPECT_EQ(o.outputfile, "waves.syx");
  EXPECT_EQ(o.input, "plain.snd");
}

TEST(Scan, OptionsAreFoundAnywhereInAnArgument) {
  // The hyphens stand inside the argument, not at its start, yet all three values move away from
  // their defaults of 2.0, 32.0 and 246.
  const Options o = Scan({"x-pc-card", "in.snd"});
  EXPECT_EQ(o.periode, 1.0);
  EXPECT_EQ(o.maxharm, 64.0);
  EXPECT_EQ(o.firstwave, 307);
  EXPECT_EQ(o.avrg, 0);  // "-card" holds no "-a"
}

TEST(Scan, ValueIsReadAfterTheArgumentsFirstTwoCharacters) {
  const Options o = Scan({"ab-d12", "in.snd"});
  EXPECT_EQ(o.device_given, 0);  // "-d12" read from "-d12"'s start: atoi("-d12") is 0
  const Options p = Scan({"-v2", "in.snd"});
  EXPECT_EQ(p.verbose, 2);
  // The later option wins, and a bare "-v" has no digits after its first two characters but still
  // gives 1, not 0.
  const Options q = Scan({"-v2", "-v", "in.snd"});
  EXPECT_EQ(q.verbose, 1);
}

TEST(Scan, DeviceKeepsTheLowEightBitsAndWhatWasGiven) {
  const Options o = Scan({"-d200", "in.snd"});
  EXPECT_EQ(o.device, 0xC8);
  // The full number is kept beside the reduced one so that a limit check can see it: 256 has low
  // eight bits of 0 and would otherwise pass as device 0.
  EXPECT_EQ(o.device_given, 200);
}

TEST(Scan, OutputTakesTheWholeRestOfTheArgument) {
  const Options o = Scan({"-o/tmp/with space.syx", "in.snd"});
  EXPECT_EQ(o.outputfile, "/tmp/with space.syx");
}

struct LimitCase {
  const char* name;
  int wave_count;
  long long device;
  int wtnr;
  std::string problem;  // empty: accepted
};

void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.name;
}

class Limits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Limits, RefuseWhatTheInstrumentCannotTake) {
  Options o;
  o.wave_count = GetParam().wave_count;
  o.device_given = GetParam().device;
  o.wtnr = GetParam().wtnr;
  const std::string got = CheckLimits(o);
  // Every string contains the empty string, so HasSubstr alone would let an accepted case pass
  // even when CheckLimits reports a problem.
  if (GetParam().problem.empty()) {
    EXPECT_EQ(got, "");
  } else {
    EXPECT_THAT(got, HasSubstr(GetParam().problem));
  }
}

// The cases sit on and just past each limit: 1 to 64 waves, devices 0 to 127, tables 1 to 128.
// Their names become parts of test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Limits,
    ::testing::Values(LimitCase{"lowest", 1, 0, 1, ""}, LimitCase{"highest", 64, 127, 128, ""},
                      LimitCase{"no_waves", 0, 0, 1, "wave count 0"},
                      LimitCase{"too_many_waves", 65, 0, 1, "wave count 65"},
                      LimitCase{"negative_waves", -1, 0, 1, "wave count -1"},
                      LimitCase{"device_128", 64, 128, 1, "device ID 128"},
                      LimitCase{"device_256_would_wrap_to_0", 64, 256, 1, "device ID 256"},
                      LimitCase{"negative_device", 64, -1, 1, "device ID -1"},
                      LimitCase{"table_0", 64, 0, 0, "wavetable number 0"},
                      LimitCase{"table_129", 64, 0, 129, "wavetable number 129"}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace tavrine
