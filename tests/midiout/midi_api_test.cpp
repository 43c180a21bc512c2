// Which MIDI system a name means, and the report codes carried in errors.
#include "midiout/midi_api.h"

#include <gtest/gtest.h>

#include "midiout/report.h"

namespace midiout {
namespace {

TEST(MidiApi, NamesTheKnownSystemsIgnoringCase) {
  struct Case {
    const char* name;
    MidiApi api;
  };
  for (const Case& c : {Case{"", MidiApi::AlsaThenJack}, Case{"alsa", MidiApi::Alsa},
                        Case{"ALSA", MidiApi::Alsa}, Case{"Jack", MidiApi::Jack}}) {
    const base::Result<MidiApi> api = MidiApiNamed(c.name);
    ASSERT_TRUE(api) << c.name;
    EXPECT_EQ(*api, c.api) << c.name;
  }
}

TEST(MidiApi, RefusesAnUnknownNameAndListsTheKnownOnes) {
  for (const char* name : {"coreaudio", "alsa ", "jack2"}) {
    const base::Result<MidiApi> api = MidiApiNamed(name);
    ASSERT_FALSE(api) << name;
    EXPECT_EQ(api.error().text,
              "MIDIOUT_API is \"" + std::string(name) + "\"; use alsa or jack, or leave it unset");
  }
}

TEST(ReportCodes, RideInTheErrorAndSurviveContext) {
  const base::Error lost = Failure(kPortLost, "the port vanished").Within("MIDI port \"x\"");
  EXPECT_EQ(CodeOf(lost), kPortLost);
  EXPECT_EQ(lost.text, "MIDI port \"x\": the port vanished");
  // An error from elsewhere counts as a failed send, never as information.
  EXPECT_EQ(CodeOf(base::Error{base::Code::kBadInput, "x"}), kSendFailed);
}

}  // namespace
}  // namespace midiout
