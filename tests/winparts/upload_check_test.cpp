/*
 * Runs UploadProblem over a table of messages, each judged against the model and kind that the
 * caller expects. The mw builders supply sound messages, and Cut and With damage a copy of one, so
 * a row can state the exact text for its fault. Some rows have several things wrong and thereby
 * fix which one is reported: a shortened Microwave wave read as a Microwave II one is refused for
 * its model, not for its length.
 */
#include "winparts/core/upload_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "sendwt/control_table.h"
#include "sendwt/midi_messages.h"

namespace winparts {
namespace {

using mw::Message;
using mw::MessageKind;
using mw::Model;

mw::Wave Filled(std::uint8_t v) {
  mw::Wave w;
  w.fill(v);
  return w;
}

// The message is taken by value, so the caller's copy stays whole. The length n should be below
// the present size, since resize would otherwise append zero bytes.
Message Cut(Message m, std::size_t n) {
  m.resize(n);
  return m;
}

// The index must lie inside the message, as operator[] does not check it.
Message With(Message m, std::size_t at, std::uint8_t value) {
  m[at] = value;
  return m;
}

// The sound message that most damaged rows start from, 139 bytes long. The rows below change the
// maker in byte 1, the model in byte 2, the command in byte 4, the checksum in byte 137 and the
// closing F7 in byte 138.
Message MicrowaveWave() {
  return mw::BuildWaveDump(Model::Microwave, 0, 246, Filled(128));
}

struct CheckCase {
  const char* name;
  // A function rather than a finished message, so the bytes are built when the test runs and not
  // while the table is being initialised.
  std::function<Message()> bytes;
  Model model;
  MessageKind kind;
  const char* problem;  // nullptr: sound
};

class UploadCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(UploadCheck, TellsWhyStoredBytesCannotBeSent) {
  const CheckCase& c = GetParam();
  const auto problem = UploadProblem(c.bytes(), c.model, c.kind);
  if (c.problem == nullptr) {
    // The text after << is evaluated only if the check fails, so error() is not called on a sound
    // result.
    EXPECT_TRUE(problem.ok()) << problem.error().text;
  } else {
    // Must end the test here, because the next lines read an error that a sound result does not
    // have.
    ASSERT_FALSE(problem.ok());
    EXPECT_EQ(problem.error().code, base::Code::kBadInput);
    EXPECT_EQ(problem.error().text, c.problem);
  }
}

// In NumberSummedInto the wave number 1000 is 7 * 128 + 104, and 7 + 104 is 0x6F: the wrong
// checksum is the right one, 0x00, with both halves of the number added.
const CheckCase kChecks[] = {
    {"MicrowaveWave", MicrowaveWave, Model::Microwave, MessageKind::WaveDump, nullptr},
    {"MicrowaveIITable",
     [] {
       return mw::BuildWavetableDump(Model::MicrowaveII, 1, 96, mw::StartEndTable(1000, 1001));
     },
     Model::MicrowaveII, MessageKind::ControlDump, nullptr},
    {"MicrowaveWaveCutForMicrowaveII", [] { return Cut(MicrowaveWave(), 137); }, Model::MicrowaveII,
     MessageKind::WaveDump, "holds a Microwave message, not a Microwave II one"},
    {"MicrowaveIIWaveReadAsMicrowave",
     [] { return mw::BuildWaveDump(Model::MicrowaveII, 0, 1000, Filled(1)); }, Model::Microwave,
     MessageKind::WaveDump, "holds a Microwave II message, not a Microwave one"},
    {"ForeignModel", [] { return With(MicrowaveWave(), 2, 0x7F); }, Model::Microwave,
     MessageKind::WaveDump, "holds a foreign message, not a Microwave one"},
    {"CutBeforeItsEnd",
     [] {
       // This is a table dump although a wave dump is asked for, yet the expected text speaks of
       // the missing F7: the framing is judged before the kind.
       return Cut(mw::BuildWavetableDump(Model::Microwave, 0, 32, mw::ConsecutiveWavesTable(246)),
                  139);
     },
     Model::Microwave, MessageKind::WaveDump,
     "is not one whole Microwave message of 139 bytes (it does not end there with F7)"},
    {"StatusByteInside", [] { return With(MicrowaveWave(), 20, 0xF7); }, Model::Microwave,
     MessageKind::WaveDump,
     "is not one whole Microwave message of 139 bytes (byte 20 is not a data byte)"},
    {"StatusByteLast", [] { return With(MicrowaveWave(), 138, 0x90); }, Model::Microwave,
     MessageKind::WaveDump,
     "is not one whole Microwave message of 139 bytes (it does not end there with F7)"},
    {"NotSysex", [] { return Message(139, 0x07); }, Model::Microwave, MessageKind::WaveDump,
     "does not start with a Waldorf SysEx header"},
    {"OtherMaker", [] { return With(MicrowaveWave(), 1, 0x43); }, Model::Microwave,
     MessageKind::WaveDump, "does not start with a Waldorf SysEx header"},
    {"Empty", [] { return Message{}; }, Model::Microwave, MessageKind::WaveDump,
     "does not start with a Waldorf SysEx header"},
    {"WrongChecksum", [] { return With(MicrowaveWave(), 137, 0x6F); }, Model::Microwave,
     MessageKind::WaveDump,
     "has a wrong checksum, so the instrument would ignore it (byte 137 holds 0x6F, the sum "
     "gives 0x15)"},
    // What the designer wrote before its Microwave II checksum was mended.
    {"NumberSummedInto",
     [] { return With(mw::BuildWaveDump(Model::MicrowaveII, 0, 1000, Filled(128)), 135, 0x6F); },
     Model::MicrowaveII, MessageKind::WaveDump,
     "has a wrong checksum, so the instrument would ignore it (byte 135 holds 0x6F, the sum "
     "gives 0x00)"},
    {"TableSelectWhereAWaveBelongs",
     [] { return mw::BuildTableSelect(Model::Microwave, 0, 0, 32); }, Model::Microwave,
     MessageKind::WaveDump, "holds a table select, not a wave dump"},
    {"UnknownCommand", [] { return With(MicrowaveWave(), 4, 0x10); }, Model::Microwave,
     MessageKind::WaveDump, "holds an unknown message, not a wave dump"},
};

// The name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stored, UploadCheck, ::testing::ValuesIn(kChecks),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace winparts
