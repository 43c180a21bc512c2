// mwsyx's logic without the command line: renumbering, the reports, the
// table's positions and the port choice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/port_choice.h"
#include "core/renumber.h"
#include "core/report.h"
#include "core/slot_number.h"
#include "core/table_build.h"
#include "fixtures.h"
#include "syxfiles/syx_input.h"
#include "syxfiles/syx_sources.h"
#include "syxfiles/table_view.h"

namespace {

using mwsyxtest::Append;
using mwsyxtest::Bytes;
using mwsyxtest::SineWave;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// An Input over bytes held in memory, as ReadInput gives it for a file.
syxfiles::Input InputOf(const Bytes& bytes, const std::string& name = "in.syx") {
  syxfiles::Input input;
  input.files.push_back(syxfiles::ReadBytes(name, bytes));
  return input;
}

// An option left empty means that number is not asked to change. To(model, {}, 62) sets the first
// wave alone, and To(model) changes just the model.
mwsyx::Renumbering To(mw::Model model, std::optional<int> device = {},
                      std::optional<int> first_wave = {}, std::optional<int> table = {}) {
  mwsyx::Renumbering r;
  r.to = model;
  r.device = device;
  r.first_wave = first_wave;
  r.table = table;
  return r;
}

// Passes no list for notes, so tests that need to see them call Renumber themselves.
base::Result<Bytes> RenumberBytes(const Bytes& bytes, const mwsyx::Renumbering& r) {
  // Kept in a variable of its own, so the input outlives the list of messages taken from it.
  const syxfiles::Input input = InputOf(bytes);
  const std::vector<syxfiles::Located> messages = input.Messages();
  return mwsyx::Renumber(messages, r);
}

// Runs in both directions, with a table select added so that a third kind of message is
// renumbered. It names User Table 5, number 36 or 100 depending on the model.
TEST(Renumber, ThereAndBackGivesTheSameBytes) {
  for (mw::Model from : mw::kModels) {
    const mw::Model other =
        from == mw::Model::Microwave ? mw::Model::MicrowaveII : mw::Model::Microwave;
    Bytes stream = mwsyxtest::WholeTable(from, 3);
    Append(stream, mw::BuildTableSelect(from, 3, 2, mw::TraitsOf(from).user_tables.first + 4));
    const base::Result<Bytes> there = RenumberBytes(stream, To(other));
    ASSERT_TRUE(there) << there.error().text;
    // Without this a Renumber that returned its input unchanged would pass the round trip.
    EXPECT_NE(*there, stream);
    const base::Result<Bytes> back = RenumberBytes(*there, To(from));
    ASSERT_TRUE(back) << back.error().text;
    EXPECT_EQ(*back, stream) << mw::TraitsOf(from).name;
  }
}

TEST(Renumber, KeepsUserNumbersSamplesAndEntriesTogether) {
  const Bytes stream = mwsyxtest::WholeTable(mw::Model::Microwave, 0);
  // Device 5, first wave User Wave 101, table User Table 7. The first wave therefore goes from 246
  // to 1100 and the last from 306 to 1160.
  const base::Result<Bytes> moved = RenumberBytes(stream, To(mw::Model::MicrowaveII, 5, 101, 7));
  ASSERT_TRUE(moved) << moved.error().text;
  const mw::SysexRead read = mw::ReadSysex(*moved);
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.messages.size(), 62u);
  const mw::ModelTraits& mw2 = mw::kMicrowaveIITraits;
  const mw::ReadMessage& table = read.messages[0];
  EXPECT_EQ(table.kind, mw::MessageKind::ControlDump);
  EXPECT_EQ(table.model, mw::Model::MicrowaveII);
  EXPECT_EQ(table.device, 5);
  EXPECT_EQ(table.user_label, "User Table 7");
  // The entries have to move by the same step as the wave dumps, or the table would name slots
  // that hold other waves. Empty entries stay empty.
  EXPECT_EQ((*table.entries)[0], mw2.user_waves.first + 100);
  EXPECT_EQ((*table.entries)[60], mw2.user_waves.first + 160);
  EXPECT_EQ((*table.entries)[61], mw::kEmptyEntry);
  for (int i = 0; i < 61; ++i) {
    const mw::ReadMessage& wave = read.messages[static_cast<std::size_t>(1 + i)];
    EXPECT_EQ(wave.number, mw2.user_waves.first + 100 + i);
    // Wave i of the table was built with 1 + i % 4 cycles, so this shows that the samples stayed
    // with their own wave and did not change.
    EXPECT_EQ(*wave.samples, SineWave(1 + i % 4));
  }
}

TEST(Renumber, RefusesWhatTheTargetCannotHold) {
  struct Case {
    const char* name;
    Bytes stream;
    mwsyx::Renumbering r;
    const char* says;
  };
  // User Wave 100 of the Microwave II, a good slot there but past the 61 that the Microwave has.
  Bytes high_mw2_wave = mw::BuildWaveDump(mw::Model::MicrowaveII, 0, 1000 + 99, SineWave(1));
  // Beyond the 14 bits of the Microwave II's wave number, and the 7 bits of
  // the Microwave's table number.
  Bytes wide_wave = mw::BuildWaveDump(mw::Model::Microwave, 0, 20000, SineWave(1));
  Bytes wide_table =
      mw::BuildWavetableDump(mw::Model::MicrowaveII, 0, 300, mw::ConsecutiveWavesTable(1000));
  // In the second case the model stays the same: 61 waves moved to start at 2 would end at 62. The
  // last two numbers are in no user slot and would normally be carried over, but 20000 is above
  // 16383 and 300 above 127, the most that 14 and 7 bits can hold.
  const std::vector<Case> cases = {
      {"beyond the target", high_mw2_wave, To(mw::Model::Microwave),
       "would become user wave 100, but the Microwave has user waves 1 to 61"},
      {"shifted beyond", mwsyxtest::WholeTable(mw::Model::Microwave),
       To(mw::Model::Microwave, {}, 2), "would become user wave 62"},
      {"wave number too wide", wide_wave, To(mw::Model::MicrowaveII),
       "byte 0: wave 20000 is not a user wave of the Microwave (246 to 306), and the Microwave "
       "II's wave number field cannot hold it"},
      {"table number too wide", wide_table, To(mw::Model::Microwave),
       "wavetable 300 is not a user wavetable of the Microwave II"},
  };
  for (const Case& c : cases) {
    const base::Result<Bytes> r = RenumberBytes(c.stream, c.r);
    ASSERT_FALSE(r) << c.name;
    EXPECT_THAT(r.error().text, HasSubstr(c.says)) << c.name;
    // Each refusal also has to name the file and the byte of the message it is about.
    EXPECT_THAT(r.error().text, HasSubstr("in.syx: byte ")) << c.name;
  }
}

// A memory card's waves (tavrine writes 307 to 309) and any other number
// outside the user slots mean the same slot on either model: carried over.
TEST(Renumber, CarriesNumbersOutsideTheUserSlotsOverWithANote) {
  const mw::ModelTraits& mw1 = mw::kMicrowaveTraits;
  // The table runs from wave 246 at entry 0 to wave 400 at entry 60, so one message holds a number
  // that moves and one that stays.
  Bytes stream = mw::BuildWavetableDump(mw::Model::Microwave, 0, mw1.user_tables.first,
                                        mw::StartEndTable(246, 400));
  Append(stream, mw::BuildWaveDump(mw::Model::Microwave, 0, 246, SineWave(2)));
  Append(stream, mw::BuildWaveDump(mw::Model::Microwave, 0, 307, SineWave(1)));
  const syxfiles::Input input = InputOf(stream);
  const std::vector<syxfiles::Located> messages = input.Messages();
  std::vector<std::string> notes;
  const base::Result<Bytes> r =
      mwsyx::Renumber(messages, To(mw::Model::MicrowaveII, {}, 3), &notes);
  ASSERT_TRUE(r) << r.error().text;
  // ElementsAre wants exactly these two notes in this order. A control dump has 264 bytes and a
  // wave dump 139, so the second wave dump starts at 264 + 139 = 403.
  EXPECT_THAT(notes, ElementsAre("in.syx: byte 0: entry 60: wave 400 is not a user wave of the "
                                 "Microwave (246 to 306): carried over unchanged",
                                 "in.syx: byte 403: wave 307 is not a user wave of the Microwave "
                                 "(246 to 306): carried over unchanged"));
  const mw::SysexRead read = mw::ReadSysex(*r);
  ASSERT_EQ(read.messages.size(), 3u);
  // User Wave 1 moves to User Wave 3, number 1002, in the entry as well as in the dump. 400 and
  // 307 keep their numbers, and the samples of 307 stay the same.
  EXPECT_EQ((*read.messages[0].entries)[0], 1002);
  EXPECT_EQ((*read.messages[0].entries)[60], 400);
  EXPECT_EQ(read.messages[1].number, 1002);
  EXPECT_EQ(read.messages[2].number, 307);
  EXPECT_EQ(read.messages[2].samples, SineWave(1));
}

// A control dump alone is enough to renumber; the waves it names need not be in the input.
TEST(Renumber, KeepsTheInstrumentsOwnWavesAndEmptyEntries) {
  mw::ControlTable entries;
  entries.fill(mw::kEmptyEntry);
  entries[0] = 12;    // a wave of the instrument's own
  entries[30] = 250;  // User Wave 5
  const Bytes stream = mw::BuildWavetableDump(mw::Model::Microwave, 1, 35, entries);
  const base::Result<Bytes> moved = RenumberBytes(stream, To(mw::Model::MicrowaveII));
  ASSERT_TRUE(moved) << moved.error().text;
  const mw::SysexRead read = mw::ReadSysex(*moved);
  ASSERT_EQ(read.messages.size(), 1u);
  const mw::ControlTable& got = *read.messages[0].entries;
  EXPECT_EQ(got[0], 12);
  // 250 is User Wave 5 of the Microwave, and User Wave 5 of the Microwave II is 1004. In the same
  // way table 35 is User Table 4 and stays User Table 4.
  EXPECT_EQ(got[30], 1000 + 4);
  EXPECT_EQ(got[1], mw::kEmptyEntry);
  EXPECT_EQ(read.messages[0].user_label, "User Table 4");
}

// The limits depend on the target: wave 250 and table 32 are the last ones of the Microwave II,
// while 62 and 13 are one too many for the Microwave. User numbers start at 1, so 0 is refused,
// and devices end at 127.
TEST(Renumber, ChecksTheOptionsAgainstTheTargetModel) {
  EXPECT_TRUE(mwsyx::CheckRenumbering(To(mw::Model::MicrowaveII, {}, 250, 32)));
  EXPECT_FALSE(mwsyx::CheckRenumbering(To(mw::Model::Microwave, {}, 62)));
  EXPECT_FALSE(mwsyx::CheckRenumbering(To(mw::Model::Microwave, {}, {}, 13)));
  EXPECT_FALSE(mwsyx::CheckRenumbering(To(mw::Model::Microwave, {}, 0)));
  const auto bad_device = mwsyx::CheckRenumbering(To(mw::Model::Microwave, 128));
  ASSERT_FALSE(bad_device);
  EXPECT_THAT(bad_device.error().text, HasSubstr("--device 128"));
}

TEST(Report, LinesNameEveryField) {
  Bytes stream =
      mw::BuildWavetableDump(mw::Model::Microwave, 127, 32, mw::ConsecutiveWavesTable(246));
  Bytes wave = mw::BuildWaveDump(mw::Model::MicrowaveII, 2, 1000, SineWave(1));
  wave[wave.size() - 2] ^= 0x01;  // the checksum
  Append(stream, wave);
  Append(stream, mw::BuildTableSelect(mw::Model::Microwave, 0, 1, 40));
  const syxfiles::Input input = InputOf(stream, "t.syx");
  const auto& messages = input.files[0]->read.messages;
  // The damaged wave still counts as a message. Its model, number and device can be read, and just
  // the end of its line reports the checksum.
  ASSERT_EQ(messages.size(), 3u);
  const std::string table = mwsyx::MessageLine(messages[0]);
  EXPECT_THAT(table, HasSubstr("Microwave "));
  EXPECT_THAT(table, HasSubstr("wavetable control dump"));
  EXPECT_THAT(table, HasSubstr("32 (User Table 1)"));
  EXPECT_THAT(table, HasSubstr("127"));
  EXPECT_THAT(table, HasSubstr("264"));
  EXPECT_THAT(table, testing::EndsWith("OK"));
  const std::string bad = mwsyx::MessageLine(messages[1]);
  EXPECT_THAT(bad, HasSubstr("Microwave II"));
  EXPECT_THAT(bad, HasSubstr("1000 (User Wave 1)"));
  EXPECT_THAT(bad, testing::MatchesRegex(".*expected 0x[0-9A-F]{2}, found 0x[0-9A-F]{2}$"));
  // Table 40 is the ninth from 32 on. A table select also says which instrument it is for.
  EXPECT_THAT(mwsyx::MessageLine(messages[2]), HasSubstr("40 (User Table 9), instrument 1"));
  EXPECT_EQ(mwsyx::SummaryLine(*input.files[0]),
            "t.syx: 3 messages (1 wavetable control dump, 1 wave dump, 1 table select), 1 problem");
  // The wave starts at 264, after the table, and its checksum is the last byte but one of 137, at
  // 135: byte 399 of the file.
  EXPECT_THAT(input.files[0]->Problems(),
              ElementsAre(testing::StartsWith("t.syx: byte " + std::to_string(264 + 135) +
                                              ": checksum: expected")));
}

TEST(Report, AnEmptyFileAndAFileWithoutMessagesAreBad) {
  EXPECT_THAT(InputOf({}, "e.syx").files[0]->Problems(),
              ElementsAre(HasSubstr("e.syx: the file is empty")));
  // Two stray bytes give two problems: one for the file, which has no message, and one for the
  // place where the bytes are.
  EXPECT_THAT(InputOf({0x01, 0x02}, "s.syx").files[0]->Problems(),
              ElementsAre(HasSubstr("s.syx: no SysEx message"),
                          HasSubstr("s.syx: byte 0: outside any message")));
}

// Two positions are filled, 2 with wave 250 and 6 with wave 246; the rest must be held or blended
// from these. Wave 260 is in the input but in no position.
TEST(TableView, WavesInTableOrderAndBlendsBetweenPositions) {
  mw::ControlTable entries;
  entries.fill(mw::kEmptyEntry);
  entries[2] = 250;
  entries[6] = 246;
  Bytes stream;
  // File order differs from table order, and one wave is in no position.
  Append(stream, mw::BuildWaveDump(mw::Model::Microwave, 0, 246, SineWave(1)));
  Append(stream, mw::BuildWaveDump(mw::Model::Microwave, 0, 260, SineWave(3)));
  Append(stream, mw::BuildWaveDump(mw::Model::Microwave, 0, 250, SineWave(2)));
  Append(stream, mw::BuildWavetableDump(mw::Model::Microwave, 0, 32, entries));
  const syxfiles::Input input = InputOf(stream);
  const std::vector<syxfiles::Located> messages = input.Messages();
  const syxfiles::TableView view = syxfiles::ViewTable(messages);
  // Waves named by the table come first, in order of position; the wave without a position follows
  // them.
  ASSERT_EQ(view.waves.size(), 3u);
  EXPECT_EQ(view.waves[0].number, 250);
  EXPECT_EQ(view.waves[1].number, 246);
  EXPECT_EQ(view.waves[2].number, 260);
  EXPECT_EQ(view.waves[0].label, "User Wave 5");

  const auto cycles = syxfiles::PositionCycles(view);
  ASSERT_EQ(cycles.size(), 64u);
  const audio::PlayedCycle a = audio::PlayedCycleOf(SineWave(2));
  const audio::PlayedCycle b = audio::PlayedCycleOf(SineWave(1));
  for (std::size_t k = 0; k < 128; ++k) {
    EXPECT_FLOAT_EQ(cycles[0][k], a[k] / 128.0f);  // held before the first
    EXPECT_FLOAT_EQ(cycles[2][k], a[k] / 128.0f);
    // Position 3 is a quarter of the way from 2 to 6, so it takes 0.75 of the first wave and 0.25
    // of the second. Dividing by 128 brings the played values to the scale of the cycles.
    EXPECT_NEAR(cycles[3][k], (0.75 * a[k] + 0.25 * b[k]) / 128.0, 1e-6);
    EXPECT_FLOAT_EQ(cycles[6][k], b[k] / 128.0f);
    EXPECT_FLOAT_EQ(cycles[63][k], b[k] / 128.0f);  // held after the last
  }
}

TEST(TableView, NotesWhatItCannotPlace) {
  // The table names wave 246 at position 0 and wave 247 at position 60, but just 246 is dumped.
  // The gap gives a note and an empty position, and the rest of the view can still be used.
  Bytes stream = mw::BuildWavetableDump(mw::Model::Microwave, 0, 32, mw::StartEndTable(246, 247));
  Append(stream, mw::BuildWaveDump(mw::Model::Microwave, 0, 246, SineWave(1)));
  const syxfiles::Input input = InputOf(stream);
  const std::vector<syxfiles::Located> messages = input.Messages();
  const syxfiles::TableView view = syxfiles::ViewTable(messages);
  EXPECT_THAT(view.notes,
              ElementsAre("position 60 names wave 247, which the input does not carry"));
  ASSERT_TRUE(view.at_position[0]);
  EXPECT_FALSE(view.at_position[60]);
}

TEST(PortChoice, ExactThenUniquePartThenOwnPort) {
  const std::vector<std::string> ports = {"Midi Through:0", "USB MIDI 1:0", "USB MIDI 2:0"};
  // The full name decides at once, although "USB MIDI" would fit two ports.
  EXPECT_EQ(*mwsyx::ChoosePort("USB MIDI 2:0", ports), 2);
  // A part of a name is enough when it fits one port, and upper and lower case count as the same.
  EXPECT_EQ(*mwsyx::ChoosePort("through", ports), 0);
  EXPECT_EQ(*mwsyx::ChoosePort("-1", ports), mwsyx::kOwnPort);
  // "usb" fits two ports. The choice is refused and the error lists both, so no dump goes to a
  // port picked by chance.
  const auto several = mwsyx::ChoosePort("usb", ports);
  ASSERT_FALSE(several);
  EXPECT_THAT(several.error().text, HasSubstr("'USB MIDI 1:0' 'USB MIDI 2:0'"));
  const auto none = mwsyx::ChoosePort("synth", ports);
  ASSERT_FALSE(none);
  EXPECT_THAT(none.error().text, HasSubstr("'mwsyx ports' lists the 3"));
}

TEST(PortChoice, TakesTheNumberThePortListShowsAfterAnExactName) {
  const std::vector<std::string> ports = {"Midi Through:0", "USB MIDI 1:0", "2"};
  // A port named exactly so wins over the number.
  EXPECT_EQ(*mwsyx::ChoosePort("2", ports), 2);
  // Numbers are places in the list, counted from 0.
  EXPECT_EQ(*mwsyx::ChoosePort("1", ports), 1);
  EXPECT_EQ(*mwsyx::ChoosePort("0", ports), 0);
  // Past the list a number is only a part of a name.
  EXPECT_EQ(*mwsyx::ChoosePort("3", {"Midi Through:0", "Synth 3"}), 1);
  const auto none = mwsyx::ChoosePort("7", ports);
  ASSERT_FALSE(none);
  EXPECT_THAT(none.error().text, HasSubstr("no MIDI output port is numbered or named '7'"));
}

TEST(NaturalOrder, NumbersByValueLettersWithoutCase) {
  std::vector<std::string> names = {"wavd10.syx", "WCOD.syx", "wavd2.syx", "wavd1.syx",
                                    "Wavd3.syx"};
  // The digits count as one number, so 2 comes before 10. Letters compare without case, which puts
  // Wavd3 between its neighbours and WCOD last, as "wa" comes before "wc". A plain byte order
  // would put the capitals first.
  std::sort(names.begin(), names.end(), syxfiles::NaturalLess);
  EXPECT_THAT(names, ElementsAre("wavd1.syx", "wavd2.syx", "Wavd3.syx", "wavd10.syx", "WCOD.syx"));
}

// The forms a user sees: the number as info prints it (as sent) and the
// user label with a u; a plain user number as older command lines gave it.
TEST(ReadUserNumber, TakesEveryFormTheUserSeesAndRefusesTwoReadings) {
  using mw::Model;
  using mwsyx::SlotKind;
  struct Case {
    const char* text;
    SlotKind kind;
    Model target;
    // The models found in the input. A number may be meant as one of them sends it, not just as
    // the target does.
    std::vector<Model> sources;
    int user;          // 0: refused
    const char* says;  // part of the refusal
  };
  // A plain number is accepted when its possible readings lead to one slot. With Microwave input
  // and a Microwave II target, 306 can only be User Wave 61, since the Microwave II ends at 250;
  // 246 fits both readings and is refused. For tables, 33 is past the 32 user tables and so has
  // one reading, while 32 has two.
  const Case cases[] = {
      {"u1", SlotKind::Wave, Model::MicrowaveII, {}, 1, ""},
      {"U250", SlotKind::Wave, Model::MicrowaveII, {}, 250, ""},
      {"1000", SlotKind::Wave, Model::MicrowaveII, {}, 1, ""},
      {"101", SlotKind::Wave, Model::MicrowaveII, {}, 101, ""},
      {"246", SlotKind::Wave, Model::Microwave, {Model::Microwave}, 1, ""},
      {"306", SlotKind::Wave, Model::MicrowaveII, {Model::Microwave}, 61, ""},
      {"32", SlotKind::Table, Model::Microwave, {}, 1, ""},
      {"33", SlotKind::Table, Model::MicrowaveII, {Model::Microwave}, 2, ""},
      {"5", SlotKind::Table, Model::Microwave, {}, 5, ""},
      {"96", SlotKind::Table, Model::MicrowaveII, {Model::MicrowaveII}, 1, ""},
      {"246",
       SlotKind::Wave,
       Model::MicrowaveII,
       {Model::Microwave},
       0,
       "--opt 246 is ambiguous: the Microwave's wave 246 (User Wave 1) or User Wave 246; write u1 "
       "or u246"},
      {"32",
       SlotKind::Table,
       Model::MicrowaveII,
       {Model::Microwave},
       0,
       "the Microwave's wavetable 32 (User Table 1) or User Table 32; write u1 or u32"},
      {"u62",
       SlotKind::Wave,
       Model::Microwave,
       {},
       0,
       "--opt u62: the Microwave has user waves 246 to 306 as sent, or u1 to u61"},
      {"u0", SlotKind::Table, Model::Microwave, {}, 0, "user wavetables 32 to 43 as sent"},
      {"500",
       SlotKind::Wave,
       Model::MicrowaveII,
       {},
       0,
       "--opt 500: no user wave; the Microwave II"},
      {"1300", SlotKind::Wave, Model::Microwave, {Model::MicrowaveII}, 0, "no user wave"},
      {"abc", SlotKind::Wave, Model::Microwave, {}, 0, "--opt abc: not a number"},
      {"-3", SlotKind::Wave, Model::Microwave, {}, 0, "not a number"},
      {"", SlotKind::Wave, Model::Microwave, {}, 0, "not a number"},
  };
  for (const Case& c : cases) {
    const base::Result<int> got =
        mwsyx::ReadUserNumber(c.text, "--opt", c.kind, c.target, c.sources);
    // User numbers start at 1, which leaves 0 free to mark the cases that must be refused.
    if (c.user != 0) {
      ASSERT_TRUE(got) << c.text << ": " << got.error().text;
      EXPECT_EQ(*got, c.user) << c.text;
    } else {
      ASSERT_FALSE(got) << c.text << " gave " << *got;
      EXPECT_THAT(got.error().text, HasSubstr(c.says)) << c.text;
    }
  }
}

// Positions of a table and frames picked from a longer one.
TEST(EvenlySpread, FirstAndLastIncludedHalvesToEven) {
  struct Case {
    std::size_t count, last;
    std::vector<std::size_t> spread;
  };
  // Item i of a row lies at i * last / (count - 1), rounded. For 5 over 2 that is 0, 0.5, 1, 1.5
  // and 2, which gives 0, 0, 1, 2, 2, so with more items than places some repeat. A count of 1
  // gives just the start and a count of 0 an empty list.
  const Case cases[] = {
      {1, 60, {0}},
      {2, 60, {0, 60}},
      {5, 60, {0, 15, 30, 45, 60}},
      {3, 3, {0, 2, 3}},  // 1.5: halves to 2
      {5, 2, {0, 0, 1, 2, 2}},
      {0, 60, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mwsyx::EvenlySpread(c.count, c.last), c.spread) << c.count << " over " << c.last;
  }
  std::vector<std::size_t> all(61);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  // With as many items as places the spread is each place once, so a full table is left as it is.
  EXPECT_EQ(mwsyx::EvenlySpread(61, 60), all);
  // 61 of 256 frames: 4.25 apart.
  const std::vector<std::size_t> picked = mwsyx::EvenlySpread(61, 255);
  ASSERT_EQ(picked.size(), 61u);
  // 255 / 60 = 4.25 goes down to 4. Of the halves, 8.5 goes down to 8 and 25.5 up to 26, the even
  // neighbour each time.
  EXPECT_EQ(picked[1], 4u);
  EXPECT_EQ(picked[2], 8u);   // 8.5
  EXPECT_EQ(picked[6], 26u);  // 25.5
  EXPECT_EQ(picked[60], 255u);
}

TEST(BuildTable, RefusesWhatATableCannotHold) {
  // The cycles hold no data of their own; the limits tested here depend on how many there are and
  // where they start.
  const std::vector<mwsyx::NamedCycle> two(2), many(62);
  mwsyx::TableTarget target;
  target.first_wave = 60;  // User Waves 60 and 61: the last two
  base::Result<mwsyx::BuiltTable> built = mwsyx::BuildTable(two, target);
  ASSERT_TRUE(built) << built.error().text;
  EXPECT_EQ(built->waves.back().number, 306);
  // One step further and the second cycle would need User Wave 62, which the Microwave does not
  // have. The error also gives the highest start that works, 61 - 2 + 1 = 60.
  target.first_wave = 61;
  built = mwsyx::BuildTable(two, target);
  ASSERT_FALSE(built);
  EXPECT_THAT(built.error().text, HasSubstr("would end at User Wave 62"));
  EXPECT_THAT(built.error().text, HasSubstr("u60 is the last first wave that fits"));
  // Back to the first slot, so that it is the number of cycles that is refused and not the place
  // where they start.
  target.first_wave = 1;
  built = mwsyx::BuildTable(many, target);
  ASSERT_FALSE(built);
  EXPECT_THAT(built.error().text, HasSubstr("62 cycles given; a table holds 61"));
}

}  // namespace
