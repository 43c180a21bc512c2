// What a backup before an upload asks for, and where it goes.
#include "winparts/core/upload_backup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "sendwt/control_table.h"
#include "sendwt/midi_messages.h"
#include "support/temp_folder.h"

namespace winparts {
namespace {

using mw::Model;
using mwsyx::SlotKind;

// Reduces slots to kind and number, so that one EXPECT_EQ on vectors of std::pair compares both
// the contents and the order.
std::vector<std::pair<SlotKind, int>> Pairs(const std::vector<mwsyx::Slot>& slots) {
  std::vector<std::pair<SlotKind, int>> pairs;
  for (const mwsyx::Slot& s : slots) pairs.emplace_back(s.kind, s.number);
  return pairs;
}

// Four messages give three slots. The two wave dumps and the table dump each name the slot they
// write, and the slots come back in message order. The table select at the end overwrites nothing,
// so it must add no entry.
TEST(UploadBackup, AsksForEveryWaveAndTableTheUploadOverwritesInItsOrder) {
  mw::Wave wave;
  wave.fill(7);
  const std::vector<mw::Message> upload = {
      mw::BuildWaveDump(Model::MicrowaveII, 0, 1000, wave),
      mw::BuildWaveDump(Model::MicrowaveII, 0, 1060, wave),
      mw::BuildWavetableDump(Model::MicrowaveII, 0, 96, mw::StartEndTable(1000, 1060)),
      mw::BuildTableSelect(Model::MicrowaveII, 0, 0, 96)};
  EXPECT_EQ(Pairs(SlotsOverwritten(upload)),
            (std::vector<std::pair<SlotKind, int>>{
                {SlotKind::Wave, 1000}, {SlotKind::Wave, 1060}, {SlotKind::Table, 96}}));
}

// Builds the moment from local calendar fields, so the expected file name holds in whatever time
// zone the tests run. std::tm counts years from 1900 and months from 0, so tm_mon 11 is December
// and gives the "12" in 20261217.
std::chrono::system_clock::time_point Moment() {
  std::tm moment{};
  moment.tm_year = 2026 - 1900;
  moment.tm_mon = 11;
  moment.tm_mday = 17;
  moment.tm_hour = 9;
  moment.tm_min = 5;
  moment.tm_sec = 3;
  // A negative value lets mktime work out whether daylight saving applies; a fixed 0 or 1 could
  // shift the hour in some zones.
  moment.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&moment));
}

TEST(UploadBackup, TheFileIsNamedForTheLocalMomentItWasMade) {
  EXPECT_EQ(BackupFileName(Moment()), "backup-20261217-090503.syx");
}

// A taken name gets a counter that starts at 2, then 3. The first file is written in capitals and
// still blocks the lower-case name, so the comparison ignores case. The folder object is made
// before the files, so each call has to see what has been added since.
TEST(UploadBackup, ABackupInTheSameSecondGetsANameOfItsOwn) {
  testsupport::TempFolder tmp;
  const FolderFiles folder(tmp.path());
  EXPECT_EQ(FreeBackupFileName(folder, Moment()), "backup-20261217-090503.syx");
  tmp.Write("BACKUP-20261217-090503.syx", {0xF0, 0xF7});
  EXPECT_EQ(FreeBackupFileName(folder, Moment()), "backup-20261217-090503-2.syx");
  tmp.Write("backup-20261217-090503-2.syx", {0xF0, 0xF7});
  EXPECT_EQ(FreeBackupFileName(folder, Moment()), "backup-20261217-090503-3.syx");
}

struct InputCase {
  const char* name;
  std::string output;
  std::vector<std::string> inputs;  // ports 0, 1, ...
  // Serves both as the index into inputs and as the port id, because the test numbers the ports by
  // their position.
  std::optional<int> expected;      // the port's number
};

class InputMatch : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputMatch, FindsTheInputTheInstrumentAnswersOn) {
  const InputCase& c = GetParam();
  // The program's own input, with id -1, heads the list in every case. In OwnPortNeverTaken the
  // output has exactly this name, and still no input may be returned.
  std::vector<midiout::PortId> inputs{{"mwt-in:in", -1}};
  for (std::size_t i = 0; i < c.inputs.size(); ++i) {
    inputs.push_back({c.inputs[i], static_cast<int>(i)});
  }
  const std::optional<midiout::PortId> found = MatchingInput(c.output, inputs);
  // Stops the test when only one side holds a value, so that *c.expected is read below only when
  // it exists.
  ASSERT_EQ(found.has_value(), c.expected.has_value());
  if (found) {
    EXPECT_EQ(found->id, *c.expected);
    EXPECT_EQ(found->name, c.inputs[static_cast<std::size_t>(*c.expected)]);
  }
}

// An identical name wins, even when an earlier port shares the client part before the colon.
// Failing that, the client part decides, but only if one input alone has it: "synth:in" finds
// "synth:out", while two "a2j:" ports give no answer. A name without a colon has no client part,
// so "Synth" does not find "Synth 2".
INSTANTIATE_TEST_SUITE_P(
    Cases, InputMatch,
    ::testing::Values(
        InputCase{"SameName",
                  "UM-ONE:UM-ONE MIDI 1 20:0",
                  {"Midi Through:Port-0 14:0", "UM-ONE:UM-ONE MIDI 1 20:0"},
                  1},
        InputCase{"SameNameBeatsSameClient", "synth:midi", {"synth:out", "synth:midi"}, 1},
        InputCase{"OnlyPortOfTheClient", "synth:in", {"other:out", "synth:out"}, 1},
        InputCase{
            "TwoPortsOfTheClient", "a2j:in", {"a2j:UM-ONE out", "a2j:Through out"}, std::nullopt},
        InputCase{"NoClientPart", "Synth", {"Synth 2", "Other"}, std::nullopt},
        InputCase{"NothingFits", "synth:in", {"other:out"}, std::nullopt},
        InputCase{"OwnPortNeverTaken", "mwt-in:in", {"other:out"}, std::nullopt},
        InputCase{"NoInputs", "synth:in", {}, std::nullopt}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(UploadBackup, MissingSlotsAreCountedAndTheFirstOnesNamed) {
  mwsyx::Backup backup;
  backup.unanswered = {{SlotKind::Wave, 1000}};
  // The last argument is the number of slots asked for. It also selects "slot" or "slots".
  EXPECT_EQ(
      MissingSlotsText(Model::MicrowaveII, backup, 1),
      "1 of 1 slot did not answer: " + mwsyx::SlotName(Model::MicrowaveII, {SlotKind::Wave, 1000}));
  backup.unanswered = {{SlotKind::Wave, 1000},
                       {SlotKind::Wave, 1001},
                       {SlotKind::Wave, 1002},
                       {SlotKind::Table, 96}};
  // Four slots are missing, one more than the text names, so wavetable 96 gives way to the closing
  // ", ...".
  const std::string text = MissingSlotsText(Model::MicrowaveII, backup, 62);
  // rfind with position 0 can match only at the very start, which makes this a test of the prefix.
  EXPECT_EQ(text.rfind("4 of 62 slots did not answer: wave 1000", 0), 0u) << text;
  EXPECT_NE(text.find("wave 1002"), std::string::npos) << text;
  EXPECT_EQ(text.find("wavetable 96"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 5), ", ...") << text;
}

}  // namespace
}  // namespace winparts
