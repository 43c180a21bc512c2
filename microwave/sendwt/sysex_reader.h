// Reading the instrument's messages back: the inverse of sysex.h and
// midi_messages.h. Takes any bytes (one message, or a stream such as a .syx
// file holding many) and returns every message in it with what it carries
// and what is wrong with it. It never throws on bad bytes and never stops
// early: each problem is reported with the offset where it was found, what
// was expected there and what was found. A stream is read piece by piece
// (SysexSplitter), holding one message at a time and never a run of bytes
// that belongs to no message.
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
  TooLong,         // longer than any message of the instruments: cut off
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

// No message of the instruments comes near this; a longer one is cut off here.
inline constexpr std::size_t kMaxMessageLength = 64 * 1024;

struct ReadMessage {
  std::size_t offset = 0;           // of its F0 in the input
  std::vector<std::uint8_t> bytes;  // from F0 to F7, or to where it was cut
  // Bytes after `bytes` that belong to the same damage and were left out:
  // after a status byte that cut the message, or past kMaxMessageLength,
  // everything up to the next F0.
  std::size_t skipped = 0;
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

// A stream read in pieces of any size: Feed them in order, then Finish.
// Holds at most the message being read (kMaxMessageLength bytes); a run of
// stray bytes is only counted. What is complete can be taken at any time.
class SysexSplitter {
 public:
  void Feed(std::span<const std::uint8_t> piece);
  // The input has ended: what is still open is finished.
  void Finish();
  // The messages and stray runs completed since the last call, in order.
  SysexRead Take();
  // Bytes fed so far.
  std::size_t offset() const { return offset_; }

 private:
  enum class State { Outside, Inside, Skipping };
  void Open();
  void Close(bool ended);
  void Cut(ReadProblem problem);
  void EndSkip(const std::string& until);
  void EndStray();

  State state_ = State::Outside;
  std::size_t offset_ = 0;
  std::size_t stray_start_ = 0;
  std::size_t stray_length_ = 0;
  std::uint8_t stray_first_ = 0;
  ReadMessage open_;             // the message being read, or being skipped after
  std::size_t cut_problem_ = 0;  // its problem that the skipped bytes belong to
  SysexRead done_;
};

// The whole of `bytes` at once.
SysexRead ReadSysex(std::span<const std::uint8_t> bytes);

}  // namespace mw
