// Reading the instrument's messages back: the inverse of sysex.h and
// midi_messages.h. Takes any bytes (one message, or a stream such as a .syx
// file holding many) and returns every message in it with what it carries
// and what is wrong with it. It never throws on bad bytes and never stops
// early: each problem is reported with the offset where it was found, what
// was expected there and what was found.
//
// Typical use:
//   const SysexRead read = ReadSysex(bytes);
//   for (const ReadMessage& m : read.messages) {
//     if (m.kind == MessageKind::WaveDump && m.ok()) Use(*m.model, *m.number, *m.samples);
//   }
//   for (const ReadProblem& p : read.problems) Report(p.Text());  // bytes outside messages
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sysex.h"

namespace mw {

enum class MessageKind { WaveDump, ControlDump, TableSelect, Unknown };

// "wave dump", "wavetable control dump", "table select", "unknown message".
const char* KindName(MessageKind kind);

enum class ProblemKind {
  StrayBytes,      // bytes that belong to no message
  NotDataByte,     // a status byte inside a message, which cuts it there
  MissingEnd,      // the input ends before the message's F7
  NotWaldorf,      // byte 1 is not the maker's number
  UnknownModel,    // byte 2 is not a model byte
  UnknownCommand,  // byte 4 is no command of that model, or the message ends before it
  WrongLength,     // the message is longer or shorter than its kind
  OutOfRange,      // a nibble above 0x0F, or a fixed byte that differs
  WrongChecksum,
};

struct ReadProblem {
  ProblemKind kind;
  std::size_t offset;    // in the whole input
  std::string what;      // "checksum", "length of a wave dump", "sample 3", ...
  std::string expected;  // "0x15", "139 bytes", ...
  std::string found;

  // "byte 137: checksum: expected 0x15, found 0x6F".
  std::string Text() const;
};

struct ReadMessage {
  std::size_t offset = 0;               // of its F0 in the input
  std::span<const std::uint8_t> bytes;  // from F0 to F7, or to where it was cut
  MessageKind kind = MessageKind::Unknown;
  std::optional<Model> model;
  std::optional<int> device;
  // Wave dump: the wave number; control dump and table select: the
  // wavetable number as sent.
  std::optional<int> number;
  // "User Wave 1", "User Table 1"; empty outside the model's user slots.
  std::string user_label;
  std::optional<int> instrument;        // table select only
  std::optional<Wave> samples;          // wave dump of the right length
  std::optional<ControlTable> entries;  // control dump of the right length
  bool length_valid = false;            // F0 to F7 as long as its kind
  bool checksum_valid = false;          // dumps; a table select has none and counts as valid
  std::vector<ReadProblem> problems;    // everything wrong with it, in byte order

  bool ok() const { return problems.empty(); }
};

struct SysexRead {
  std::vector<ReadMessage> messages;  // in input order
  std::vector<ReadProblem> problems;  // stray bytes between or around messages

  bool ok() const;  // no problem anywhere
};

// `bytes` must outlive the result: each message's `bytes` points into it.
SysexRead ReadSysex(std::span<const std::uint8_t> bytes);

}  // namespace mw
