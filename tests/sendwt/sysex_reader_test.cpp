/*
 * Builds SysEx messages with the library's own builders, reads them back and compares every field,
 * so builder and reader must agree on the layout. Other tests damage a known message at a known
 * byte and check which problem is reported, at which offset, and what can still be read. Two tests
 * use seeded random bytes: one checks that the reader accounts for each input byte once, the other
 * that a splitter fed in pieces agrees with one read of the whole. Problems come in two places,
 * stray runs on the read itself and damage on the message concerned, so several tests join both
 * lists before looking.
 */
#include "sendwt/sysex_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "sendwt/control_table.h"
#include "sendwt/midi_messages.h"
#include "sendwt/send_wavetable.h"

namespace mw {
namespace {

// Sample n is seed + 37 * n modulo 256; Ramp(246) starts 246, 27, 64. As 37 is odd, no value
// repeats within the 64 samples, so a swapped or shifted sample shows up in a comparison.
Wave Ramp(int seed) {
  Wave w;
  for (std::size_t n = 0; n < w.size(); ++n) w[n] = static_cast<std::uint8_t>(seed + 37 * n);
  return w;
}

// Checks only that nothing lies outside the message and that there is exactly one; problems inside
// it are left to the caller, as some tests want them. The empty case returns a default message
// because front() on an empty vector is undefined.
ReadMessage OnlyMessage(const Message& bytes) {
  const SysexRead read = ReadSysex(bytes);
  EXPECT_TRUE(read.problems.empty());
  EXPECT_EQ(read.messages.size(), 1u);
  return read.messages.empty() ? ReadMessage{} : read.messages.front();
}

// The label is what the reader should call the wave. It counts from 1 at the model's first user
// wave: 306 on the Microwave is 306 - 246 + 1 = 61. It is empty for numbers outside that range,
// such as 307 and 999.
struct WaveCase {
  Model model;
  int device;
  int wave;
  const char* label;
};

class WaveDumpRoundTrip : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveDumpRoundTrip, GivesBackWhatWasBuilt) {
  const WaveCase& c = GetParam();
  const Wave samples = Ramp(c.wave);
  const Message bytes = BuildWaveDump(c.model, c.device, c.wave, samples);
  const ReadMessage m = OnlyMessage(bytes);
  EXPECT_TRUE(m.ok()) << (m.problems.empty() ? "" : m.problems[0].Text());
  EXPECT_EQ(m.kind, MessageKind::WaveDump);
  EXPECT_EQ(m.model, c.model);
  EXPECT_EQ(m.device, c.device);
  EXPECT_EQ(m.number, c.wave);
  EXPECT_EQ(m.user_label, c.label);
  EXPECT_EQ(m.samples, samples);
  EXPECT_FALSE(m.entries.has_value());
  EXPECT_TRUE(m.length_valid);
  EXPECT_TRUE(m.checksum_valid);
  EXPECT_EQ(m.bytes.size(), bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Models, WaveDumpRoundTrip,
                         ::testing::Values(WaveCase{Model::Microwave, 0, 246, "User Wave 1"},
                                           WaveCase{Model::Microwave, 127, 306, "User Wave 61"},
                                           WaveCase{Model::Microwave, 3, 307, ""},  // on the card
                                           WaveCase{Model::MicrowaveII, 0, 1000, "User Wave 1"},
                                           WaveCase{Model::MicrowaveII, 1, 1151, "User Wave 152"},
                                           WaveCase{Model::MicrowaveII, 2, 1249, "User Wave 250"},
                                           WaveCase{Model::MicrowaveII, 2, 999, ""}),
                         [](const auto& param_info) {
                           // Test names must be unique within the suite, so the wave number is
                           // joined to the model prefix, as in MW246. Wrapping the literal in
                           // std::string makes == compare the text and not the pointers.
                           return std::string(TraitsOf(param_info.param.model).name ==
                                                      std::string("Microwave")
                                                  ? "MW"
                                                  : "MWII") +
                                  std::to_string(param_info.param.wave);
                         });

struct TableCase {
  Model model;
  int table;
  const char* label;
};

class ControlDumpRoundTrip : public ::testing::TestWithParam<TableCase> {};

TEST_P(ControlDumpRoundTrip, GivesBackTheEntries) {
  const TableCase& c = GetParam();
  // The second table carries 0xFFFE and 0, the largest value below the empty marker 0xFFFF and the
  // smallest one. Neither may be mistaken for an empty entry or lose a nibble on the way.
  for (const ControlTable& entries :
       {ConsecutiveWavesTable(TraitsOf(c.model).user_waves.first), StartEndTable(0xFFFE, 0)}) {
    const ReadMessage m = OnlyMessage(BuildWavetableDump(c.model, 1, c.table, entries));
    EXPECT_TRUE(m.ok());
    EXPECT_EQ(m.kind, MessageKind::ControlDump);
    EXPECT_EQ(m.model, c.model);
    EXPECT_EQ(m.device, 1);
    EXPECT_EQ(m.number, c.table);
    EXPECT_EQ(m.user_label, c.label);
    EXPECT_EQ(m.entries, entries);
    EXPECT_FALSE(m.samples.has_value());
    EXPECT_TRUE(m.checksum_valid);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, ControlDumpRoundTrip,
                         ::testing::Values(TableCase{Model::Microwave, 32, "User Table 1"},
                                           TableCase{Model::Microwave, 43, "User Table 12"},
                                           TableCase{Model::Microwave, 0, ""},
                                           TableCase{Model::MicrowaveII, 96, "User Table 1"},
                                           TableCase{Model::MicrowaveII, 127, "User Table 32"}),
                         [](const auto& param_info) {
                           return std::string(param_info.param.model == Model::Microwave ? "MW"
                                                                                         : "MWII") +
                                  std::to_string(param_info.param.table);
                         });

TEST(TableSelectRoundTrip, GivesBackInstrumentAndTable) {
  for (Model model : kModels) {
    // Two past the first user table is the third, 34 on the Microwave and 98 on the Microwave II,
    // hence the label "User Table 3" for both. Device 3 and instrument 7 differ so that swapping
    // them would fail.
    const int table = TraitsOf(model).user_tables.first + 2;
    const ReadMessage m = OnlyMessage(BuildTableSelect(model, 3, 7, table));
    EXPECT_TRUE(m.ok()) << TraitsOf(model).name;
    EXPECT_EQ(m.kind, MessageKind::TableSelect);
    EXPECT_EQ(m.model, model);
    EXPECT_EQ(m.device, 3);
    EXPECT_EQ(m.instrument, 7);
    EXPECT_EQ(m.number, table);
    EXPECT_EQ(m.user_label, "User Table 3");
    EXPECT_TRUE(m.length_valid);
  }
}

TEST(ReadSysex, AWholeStreamGivesEveryMessageInOrder) {
  std::vector<std::uint8_t> waves(kStreamWaves * kWaveSamples);
  // Wave w starts at 64 * 7 * w modulo 256, which gives 0, 192, 128, 64 and then repeats.
  // Neighbouring waves therefore differ, and samples taken from the wave before or after would be
  // noticed.
  for (std::size_t i = 0; i < waves.size(); ++i) waves[i] = static_cast<std::uint8_t>(i * 7);
  const Message stream = BuildWavetableStream(0x7F, 246, 32, WaveBlock(waves.data(), waves.size()));
  const SysexRead read = ReadSysex(stream);
  ASSERT_TRUE(read.ok());
  // One control dump comes first, then 64 wave dumps. This has to be an ASSERT, since the loop
  // below indexes up to message 64.
  ASSERT_EQ(read.messages.size(), 65u);
  EXPECT_EQ(read.messages[0].kind, MessageKind::ControlDump);
  EXPECT_EQ(read.messages[0].entries, ConsecutiveWavesTable(246));
  for (std::size_t w = 0; w < 64; ++w) {
    const ReadMessage& m = read.messages[w + 1];
    EXPECT_EQ(m.kind, MessageKind::WaveDump);
    EXPECT_EQ(m.number, static_cast<int>(246 + w));
    // A Microwave control dump takes 6 header bytes, 64 * 4 nibbles, a checksum and F7, 264 in
    // all. A wave dump takes 9 + 128 + 2 = 139, so the second wave starts at 264 + 139 = 403.
    EXPECT_EQ(m.offset, 264 + 139 * w);
    EXPECT_TRUE(std::equal(m.samples->begin(), m.samples->end(), waves.begin() + 64 * w));
  }
}

// A spoiled message: what the reader must report, where, and what it still reads.
struct SpoilCase {
  const char* name;
  // A function rather than finished bytes, so the message is built when the test runs and not
  // while the static table is initialised.
  std::function<Message()> bytes;
  ProblemKind kind;
  // Counted from the start of the whole input. It may equal the input's length when the problem is
  // that the input ends.
  std::size_t offset;
  const char* expected;
  const char* found;
  MessageKind read_as;
};

class SpoiledInput : public ::testing::TestWithParam<SpoilCase> {};

// F0 3E 00 00 44 00 00 0F 06, the pair 08 00 sixty-four times, 15 F7.
Message MicrowaveWave() {
  // Each sample 128 travels as 08 00. The checksum is 0F + 06 + 64 * 8 = 533, whose low seven bits
  // are 0x15. It sits at byte 137, with F7 at 138.
  Wave centre;
  centre.fill(128);
  return BuildWaveDump(Model::Microwave, 0, 246, centre);
}

// Takes the message by value, so the caller's copy stays as it was. The index is not checked and
// must lie inside the message.
Message With(Message m, std::size_t at, std::uint8_t value) {
  m[at] = value;
  return m;
}

TEST_P(SpoiledInput, NamesTheProblemWhereItIs) {
  const SpoilCase& c = GetParam();
  const Message bytes = c.bytes();
  const SysexRead read = ReadSysex(bytes);
  EXPECT_FALSE(read.ok());
  std::vector<ReadProblem> all = read.problems;
  for (const ReadMessage& m : read.messages)
    all.insert(all.end(), m.problems.begin(), m.problems.end());
  ASSERT_FALSE(all.empty());
  // Searches by kind and offset instead of taking the first problem, because one damaged byte may
  // lead to further reports beside the expected one.
  const auto hit = std::find_if(all.begin(), all.end(), [&](const ReadProblem& p) {
    return p.kind == c.kind && p.offset == c.offset;
  });
  ASSERT_NE(hit, all.end()) << "first: " << all[0].Text();
  EXPECT_EQ(hit->expected, c.expected) << hit->Text();
  EXPECT_EQ(hit->found, c.found) << hit->Text();
  ASSERT_FALSE(read.messages.empty());
  EXPECT_EQ(read.messages[0].kind, c.read_as);
}

// Offsets follow the layout of MicrowaveWave. With 0x90 at byte 20, bytes 21 to 138 are dropped,
// which makes the 118 in the text. The unknown command 0x12 is the Microwave II's wave dump
// command, so commands must be judged by model. The nibble 0x10 is still a data byte, so it is out
// of range without cutting the message.
const SpoilCase kSpoiled[] = {
    {"WrongChecksum", [] { return With(MicrowaveWave(), 137, 0x6F); }, ProblemKind::WrongChecksum,
     137, "0x15", "0x6F", MessageKind::WaveDump},
    {"StatusByteInside", [] { return With(MicrowaveWave(), 20, 0x90); }, ProblemKind::NotDataByte,
     20, "a data byte or 0xF7", "0x90, then 118 bytes left out before the end of the input",
     MessageKind::WaveDump},
    {"CutShort",
     [] {
       Message m = MicrowaveWave();
       // Bytes 0 to 99 remain, so the missing F7 is reported at 100, one past the last byte.
       m.resize(100);
       return m;
     },
     ProblemKind::MissingEnd, 100, "0xF7", "the end of the input", MessageKind::WaveDump},
    {"EndsEarly",
     [] {
       Message m = MicrowaveWave();
       // Removes one whole 08 00 pair, so the later nibbles keep their pairing. F7 moves from 138
       // to 136, and that is where the wrong length is reported.
       m.erase(m.begin() + 50, m.begin() + 52);
       return m;
     },
     ProblemKind::WrongLength, 136, "139 bytes", "137 bytes", MessageKind::WaveDump},
    {"StrayBytesFirst",
     [] {
       Message m{0x12, 0x34, 0x56};
       const Message w = MicrowaveWave();
       m.insert(m.end(), w.begin(), w.end());
       return m;
     },
     ProblemKind::StrayBytes, 0, "0xF0", "3 bytes from 0x12", MessageKind::WaveDump},
    {"NotWaldorf", [] { return With(MicrowaveWave(), 1, 0x43); }, ProblemKind::NotWaldorf, 1,
     "0x3E", "0x43", MessageKind::Unknown},
    {"UnknownModel", [] { return With(MicrowaveWave(), 2, 0x0F); }, ProblemKind::UnknownModel, 2,
     "0x00 or 0x0E", "0x0F", MessageKind::Unknown},
    {"UnknownCommand", [] { return With(MicrowaveWave(), 4, 0x12); }, ProblemKind::UnknownCommand,
     4, "0x44, 0x45 or 0x60", "0x12", MessageKind::Unknown},
    {"EndsBeforeItsCommand",
     [] {
       // The command would be byte 4, but F7 already stands at byte 3, so the problem is placed on
       // the F7.
       return Message{0xF0, 0x3E, 0x00, 0xF7};
     },
     ProblemKind::UnknownCommand, 3, "0x44, 0x45 or 0x60", "the end of the message",
     MessageKind::Unknown},
    {"NibbleTooLarge", [] { return With(MicrowaveWave(), 9, 0x10); }, ProblemKind::OutOfRange, 9,
     "0x00..0x0F", "0x10", MessageKind::WaveDump},
    {"TableSelectFixedByte",
     [] { return With(BuildTableSelect(Model::MicrowaveII, 0, 0, 96), 7, 0x18); },
     ProblemKind::OutOfRange, 7, "0x19", "0x18", MessageKind::TableSelect},
};

INSTANTIATE_TEST_SUITE_P(Bytes, SpoiledInput, ::testing::ValuesIn(kSpoiled),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ReadSysex, AWrongChecksumStillGivesTheSamplesAndTheRightSum) {
  const Message good = BuildWaveDump(Model::Microwave, 0, 246, Ramp(5));
  // Adding 1 makes the sum wrong whatever it was, and the mask keeps it below 0x80. Without the
  // mask 0x7F would become 0x80, a status byte, and test a different problem.
  const ReadMessage m = OnlyMessage(With(good, 137, (good[137] + 1) & 0x7F));
  EXPECT_FALSE(m.checksum_valid);
  EXPECT_TRUE(m.length_valid);
  EXPECT_EQ(m.samples, Ramp(5));
  ASSERT_EQ(m.problems.size(), 1u);
  char sum[8];
  std::snprintf(sum, sizeof sum, "0x%02X", good[137]);
  EXPECT_EQ(m.problems[0].expected, sum);
  // rfind with position 0 can match only at the start, so this tests the beginning of the text and
  // leaves its ending open.
  EXPECT_EQ(m.problems[0].Text().rfind("byte 137: checksum: expected ", 0), 0u);
}

TEST(ReadSysex, AStatusByteCutsTheMessageAndANewOneStartsAtF0) {
  Message bytes = MicrowaveWave();
  // Keeps the number in bytes 5 to 8 but only 51 of the 128 sample bytes, so the number is read
  // and the samples stay unset. The F0 of the next message then lands at offset 60.
  bytes.resize(60);
  const Message second = BuildTableSelect(Model::Microwave, 0, 0, 32);
  bytes.insert(bytes.end(), second.begin(), second.end());
  const SysexRead read = ReadSysex(bytes);
  ASSERT_EQ(read.messages.size(), 2u);
  EXPECT_FALSE(read.messages[0].length_valid);
  EXPECT_EQ(read.messages[0].number, 246) << "fields before the cut are still read";
  EXPECT_FALSE(read.messages[0].samples.has_value());
  EXPECT_TRUE(read.messages[1].ok());
  EXPECT_EQ(read.messages[1].offset, 60u);
}

TEST(ReadSysex, TheClosingF7IsNeverReadAsTheDevice) {
  // F7 stands at index 3, where the device byte would be. It has to end the message there, leaving
  // the model known and the device unset.
  const ReadMessage m = OnlyMessage({0xF0, 0x3E, 0x00, 0xF7});
  EXPECT_FALSE(m.ok());
  EXPECT_EQ(m.model, Model::Microwave);
  EXPECT_FALSE(m.device.has_value());
}

TEST(ReadSysex, EmptyInputHoldsNothing) {
  const SysexRead read = ReadSysex({});
  EXPECT_TRUE(read.messages.empty());
  EXPECT_TRUE(read.problems.empty());
  EXPECT_TRUE(read.ok());
}

// Whatever the bytes, every byte is either in exactly one message (or left
// out after it, as part of its damage) or in a stray-bytes report, and every offset lies inside the
// input.
TEST(ReadSysex, AnyBytesAreAccountedForOnce) {
  std::mt19937 random(20240611);
  // A small set of bytes that mean something to the reader makes starts, ends, headers and stray
  // status bytes frequent. Evenly spread bytes would seldom form even a valid header.
  const std::uint8_t alphabet[] = {0xF0, 0xF7, 0x3E, 0x00, 0x0E, 0x44, 0x12, 0x13,
                                   0x45, 0x60, 0x20, 0x7F, 0x0F, 0x90, 0x10, 0x01};
  for (int trial = 0; trial < 2000; ++trial) {
    Message bytes(random() % 300);
    for (auto& b : bytes) b = alphabet[random() % std::size(alphabet)];
    const SysexRead read = ReadSysex(bytes);
    std::vector<int> covered(bytes.size(), 0);
    for (const ReadMessage& m : read.messages) {
      // Bytes left out follow directly after the bytes kept, so a message covers one unbroken
      // range. The check also keeps the index into covered within bounds.
      ASSERT_LE(m.offset + m.bytes.size() + m.skipped, bytes.size());
      for (std::size_t i = 0; i < m.bytes.size() + m.skipped; ++i) ++covered[m.offset + i];
      for (const ReadProblem& p : m.problems) ASSERT_LE(p.offset, bytes.size());
    }
    for (const ReadProblem& p : read.problems) {
      ASSERT_EQ(p.kind, ProblemKind::StrayBytes);
      // The length of a stray run is worked out again from the bytes: it lasts until the next F0
      // or the end of the input. A count of 0 below means a lost byte, 2 one claimed twice.
      for (std::size_t i = p.offset; i < bytes.size() && bytes[i] != kSysexStart; ++i) {
        ++covered[i];
      }
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(covered[i], 1) << "byte " << i;
  }
}

// Every problem of a read, stray runs and messages' own, in one list.
std::vector<ReadProblem> AllProblems(const SysexRead& read) {
  // Stray runs come first and the messages' problems after them, so the list is not sorted by
  // offset.
  std::vector<ReadProblem> all = read.problems;
  for (const ReadMessage& m : read.messages)
    all.insert(all.end(), m.problems.begin(), m.problems.end());
  return all;
}

// A status byte that cuts a message is one damage: the rest of the cut
// message up to the next F0 is not reported again as stray bytes.
TEST(ReadSysex, AStatusByteInsideAMessageIsOneProblem) {
  Message bytes = MicrowaveWave();
  bytes[100] = 0x90;
  const Message second = MicrowaveWave();
  bytes.insert(bytes.end(), second.begin(), second.end());
  const SysexRead read = ReadSysex(bytes);
  const std::vector<ReadProblem> all = AllProblems(read);
  ASSERT_EQ(all.size(), 1u) << all[0].Text() << " / " << all.back().Text();
  EXPECT_EQ(all[0].kind, ProblemKind::NotDataByte);
  EXPECT_EQ(all[0].offset, 100u);
  EXPECT_EQ(all[0].found, "0x90, then 38 bytes left out before the next message");
  ASSERT_EQ(read.messages.size(), 2u);
  EXPECT_EQ(read.messages[0].bytes.size(), 100u);
  // Skipped counts the status byte itself, 100 to 138 being 39 bytes, while the problem's text
  // counts only the 38 after it. The two numbers differ by one on purpose of the wording alone.
  EXPECT_EQ(read.messages[0].skipped, 39u);
  EXPECT_TRUE(read.messages[1].ok());
  EXPECT_EQ(read.messages[1].offset, 139u);
}

TEST(ReadSysex, AMessageLongerThanAnyIsCutOffAndTheNextOneRead) {
  Message bytes{kSysexStart};
  // The F0 already there counts towards the new size, so with the F7 added the run is
  // kMaxMessageLength + 5001 bytes. The filler 0x01 is a data byte, so only the length limit can
  // stop the message.
  bytes.resize(kMaxMessageLength + 5000, 0x01);
  bytes.push_back(kSysexEnd);
  const Message wave = MicrowaveWave();
  bytes.insert(bytes.end(), wave.begin(), wave.end());
  const SysexRead read = ReadSysex(bytes);
  ASSERT_EQ(read.messages.size(), 2u);
  const ReadMessage& cut = read.messages[0];
  EXPECT_EQ(cut.bytes.size(), kMaxMessageLength);
  EXPECT_EQ(cut.bytes.size() + cut.skipped, kMaxMessageLength + 5001);
  const auto too_long =
      std::find_if(cut.problems.begin(), cut.problems.end(),
                   [](const ReadProblem& p) { return p.kind == ProblemKind::TooLong; });
  ASSERT_NE(too_long, cut.problems.end());
  EXPECT_EQ(too_long->offset, kMaxMessageLength);
  EXPECT_EQ(too_long->found,
            std::to_string(kMaxMessageLength + 5001) + " bytes before the next message");
  // The excess, its F7 included, belongs to the cut message and must not turn up again as stray
  // bytes.
  EXPECT_TRUE(read.problems.empty());
  EXPECT_TRUE(read.messages[1].ok());
}

// Fed in pieces of any size, the splitter finds what the whole read finds.
TEST(SysexSplitter, PiecesGiveWhatTheWholeGives) {
  std::mt19937 random(7);
  const std::uint8_t alphabet[] = {0xF0, 0xF7, 0x3E, 0x00, 0x44, 0x90, 0x0F, 0x01};
  for (int trial = 0; trial < 300; ++trial) {
    Message bytes = MicrowaveWave();
    for (std::size_t i = 0; i < 200; ++i) bytes.push_back(alphabet[random() % std::size(alphabet)]);
    const Message more = MicrowaveWave();
    bytes.insert(bytes.end(), more.begin(), more.end());
    const SysexRead whole = ReadSysex(bytes);

    SysexSplitter splitter;
    SysexRead pieces;
    for (std::size_t at = 0; at < bytes.size();) {
      // Pieces are 1 to 40 bytes long, never empty, and the last is cut to what remains, so the
      // loop always advances and ends exactly at the end of the input.
      const std::size_t n = std::min<std::size_t>(1 + random() % 40, bytes.size() - at);
      splitter.Feed(std::span(bytes).subspan(at, n));
      at += n;
      // Results are taken after each piece and appended. This equals the whole read only if Take
      // hands over each message and problem once.
      SysexRead got = splitter.Take();
      for (ReadMessage& m : got.messages) pieces.messages.push_back(std::move(m));
      pieces.problems.insert(pieces.problems.end(), got.problems.begin(), got.problems.end());
    }
    // Finish must come before the last Take, so that whatever the splitter still held at the end
    // of the input is collected too.
    splitter.Finish();
    SysexRead last = splitter.Take();
    for (ReadMessage& m : last.messages) pieces.messages.push_back(std::move(m));
    pieces.problems.insert(pieces.problems.end(), last.problems.begin(), last.problems.end());

    ASSERT_EQ(pieces.messages.size(), whole.messages.size());
    for (std::size_t i = 0; i < whole.messages.size(); ++i) {
      // Offsets must count from the start of the whole input, not of the piece in which the
      // message began.
      EXPECT_EQ(pieces.messages[i].offset, whole.messages[i].offset);
      EXPECT_EQ(pieces.messages[i].bytes, whole.messages[i].bytes);
      EXPECT_EQ(pieces.messages[i].skipped, whole.messages[i].skipped);
      ASSERT_EQ(pieces.messages[i].problems.size(), whole.messages[i].problems.size());
      for (std::size_t p = 0; p < whole.messages[i].problems.size(); ++p) {
        EXPECT_EQ(pieces.messages[i].problems[p].Text(), whole.messages[i].problems[p].Text());
      }
    }
    ASSERT_EQ(pieces.problems.size(), whole.problems.size());
    for (std::size_t p = 0; p < whole.problems.size(); ++p) {
      EXPECT_EQ(pieces.problems[p].Text(), whole.problems[p].Text());
    }
  }
}

}  // namespace
}  // namespace mw
