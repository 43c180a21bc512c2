// With no MIDI system to reach the output still works: it has no ports,
// opening says why, sending drops, and nothing hangs or throws.
#include <gtest/gtest.h>

#include <unistd.h>
#include <ostream>

#include <optional>

#include "midiout/create_input.h"
#include "midiout/create_output.h"
#include "output_helpers.h"

namespace {

struct NoSystemCase {
  const char* label;
  // An empty optional stands for the variable not being set, which is different from an unknown
  // name.
  std::optional<std::string> api;  // MIDIOUT_API
  bool needs_no_alsa;              // only meaningful where ALSA is missing
  const char* cause;               // part of the report on open
  friend void PrintTo(const NoSystemCase& c, std::ostream* os) { *os << c.label; }
};

class NoMidiSystem : public testing::TestWithParam<NoSystemCase> {};

TEST_P(NoMidiSystem, NoPortsAndOpeningSaysWhy) {
  const NoSystemCase& c = GetParam();
  // A machine with a sequencer would let the ALSA cases open a port, so they are skipped there.
  // The cases that need only JACK to be absent still run.
  if (c.needs_no_alsa && access("/dev/snd/seq", F_OK) == 0) {
    GTEST_SKIP() << "this machine has an ALSA sequencer; the case needs one without";
  }
  outtest::ScopedEnv api("MIDIOUT_API", c.api);
  // Names a server that should not exist, with the process id in it, so a JACK server already
  // running on the machine is not found by mistake.
  outtest::ScopedEnv server("JACK_DEFAULT_SERVER", "mwt-absent-" + std::to_string(getpid()));
  auto out = midiout::CreateOutput("mwt-alone");
  outtest::ReportLog log;
  log.Attach(*out);

  EXPECT_EQ(out->PortCount(), 0);
  EXPECT_EQ(out->PortName(-1), "mwt-alone (own virtual port)");
  EXPECT_FALSE(out->Open(-1));
  EXPECT_FALSE(out->IsOpen());
  // Index 0 is past the end of an empty port list, so this is reported as a missing port and not
  // as a missing MIDI system.
  EXPECT_FALSE(out->Open(0));
  EXPECT_FALSE(out->SendSysex(mw::BuildTableSelect(mw::Model::Microwave, 0, 0, 32)));

  // One report each for the two failed opens and the dropped send; asking for the count, the name
  // or the open state reports nothing.
  ASSERT_EQ(log.reports.size(), 3u) << log.Text();
  EXPECT_EQ(log.reports[0].code, midiout::kNoMidiSystem);
  EXPECT_EQ(
      log.reports[0].text.rfind("MIDI port \"mwt-alone (own virtual port)\": cannot open: ", 0), 0u)
      << log.reports[0].text;
  EXPECT_NE(log.reports[0].text.find(c.cause), std::string::npos) << log.reports[0].text;
  EXPECT_EQ(log.reports[1].code, midiout::kNoSuchPort);
  EXPECT_EQ(log.reports[2].code, midiout::kDroppedNoPort);
}

// The input follows the same rules as the output, with one difference: receiving with no port open
// is what gives the second report here.
TEST_P(NoMidiSystem, TheInputHasNoPortsEitherAndReceivesNothing) {
  const NoSystemCase& c = GetParam();
  if (c.needs_no_alsa && access("/dev/snd/seq", F_OK) == 0) {
    GTEST_SKIP() << "this machine has an ALSA sequencer; the case needs one without";
  }
  outtest::ScopedEnv api("MIDIOUT_API", c.api);
  outtest::ScopedEnv server("JACK_DEFAULT_SERVER", "mwt-absent-" + std::to_string(getpid()));
  auto in = midiout::CreateInput("mwt-alone");
  std::vector<midiout::MidiReport> reports;
  in->SetErrorHandler([&](const midiout::MidiReport& r) { reports.push_back(r); });

  EXPECT_EQ(in->PortCount(), 0);
  EXPECT_EQ(in->PortName(-1), "mwt-alone (own virtual port)");
  EXPECT_FALSE(in->Open(-1));
  EXPECT_FALSE(in->IsOpen());
  // A wait of zero, so the call returns at once with nothing.
  EXPECT_FALSE(in->Receive(std::chrono::milliseconds(0)).has_value());

  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].code, midiout::kNoMidiSystem);
  EXPECT_EQ(reports[0].text.rfind("MIDI port \"mwt-alone (own virtual port)\": cannot open: ", 0),
            0u)
      << reports[0].text;
  EXPECT_NE(reports[0].text.find(c.cause), std::string::npos) << reports[0].text;
  EXPECT_EQ(reports[1].code, midiout::kDroppedNoPort);
}

// Each cause is only a fragment: the absent server's name ends in a process id that changes with
// each run. The text for the unset variable spans the join between the JACK and the ALSA reason,
// so it matches only if both are given, in that order.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoMidiSystem,
    testing::Values(
        NoSystemCase{"jack_without_server", "jack", false, "no JACK server \"mwt-absent-"},
        NoSystemCase{"alsa_without_sequencer", "alsa", true, "the ALSA sequencer is not available"},
        NoSystemCase{"either_without_both", std::nullopt, true,
                     "is running (the program does not start one); the ALSA sequencer is not "
                     "available"},
        NoSystemCase{"unknown_api", "coreaudio", false, "MIDIOUT_API is \"coreaudio\""}),
    [](const testing::TestParamInfo<NoSystemCase>& param_info) {
      return std::string(param_info.param.label);
    });

}  // namespace
