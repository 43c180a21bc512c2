/*
 * Cuts a byte stream into messages and decodes each one, collecting problems instead of stopping
 * at the first. The splitter is a state machine whose state, open message and running offset last
 * from one Feed to the next, so a message may span several pieces. Each message goes through the
 * decoder when it closes or is cut, and then joins the finished ones. Finish has to follow the
 * last piece to settle what is still open; Take hands over the results so far.
 */
#include "sysex_reader.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace mw {
namespace {

// The mask limits the text to four characters, which fits the buffer.
std::string Hex(unsigned byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte & 0xFFu);
  return text;
}

std::string Bytes(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

bool IsStatus(std::uint8_t byte) {
  return (byte & 0x80) != 0;
}

std::string ExpectedCommands(const ModelTraits& traits) {
  return Hex(traits.wave_dump.command) + ", " + Hex(traits.table_dump.command) + " or " +
         Hex(traits.table_select.command);
}

// Reads the fields of one message; `message.bytes` is already cut out.
class Decoder {
 public:
  // b_ views the message's own bytes, so they must not grow or move while the decoder runs.
  // `ended` is true only if F7 closed the message.
  Decoder(ReadMessage& message, bool ended) : m_(message), b_(message.bytes), ended_(ended) {}

  // Reads from front to back and returns where a byte is missing or makes the rest unreadable;
  // fields set before that stay set. The model comes first because its traits decide how
  // everything after it is read.
  void Run() {
    // F0 F7 has two bytes and passes this test; its F7 is then reported as the wrong maker.
    if (b_.size() <= 1) return;  // the splitter reported why
    if (b_[1] != kManufacturerId) {
      Problem(ProblemKind::NotWaldorf, 1, "maker", Hex(kManufacturerId), Hex(b_[1]));
      return;
    }
    if (b_.size() <= kModelOffset) return;
    m_.model = ModelWithByte(b_[kModelOffset]);
    if (!m_.model) {
      Problem(ProblemKind::UnknownModel, kModelOffset, "model",
              Hex(kMicrowaveTraits.model_byte) + " or " + Hex(kMicrowaveIITraits.model_byte),
              Hex(b_[kModelOffset]));
      return;
    }
    const ModelTraits& traits = TraitsOf(*m_.model);
    // The closing F7 is no field: a message may end before its device byte.
    if (b_.size() > kDeviceOffset && !IsStatus(b_[kDeviceOffset])) m_.device = b_[kDeviceOffset];
    if (b_.size() <= kCommandOffset) {
      // A cut message was reported where it was cut; one that ends this early is no message.
      if (ended_) {
        Problem(ProblemKind::UnknownCommand, b_.size() - 1, std::string(traits.name) + " command",
                ExpectedCommands(traits), "the end of the message");
      }
      return;
    }
    const std::uint8_t command = b_[kCommandOffset];
    if (command == traits.wave_dump.command) {
      ReadDump(MessageKind::WaveDump, traits.wave_dump, traits.user_waves, kUserWaveLabel);
    } else if (command == traits.table_dump.command) {
      ReadDump(MessageKind::ControlDump, traits.table_dump, traits.user_tables, kUserTableLabel);
    } else if (command == traits.table_select.command) {
      ReadTableSelect(traits);
    } else {
      Problem(ProblemKind::UnknownCommand, kCommandOffset, std::string(traits.name) + " command",
              ExpectedCommands(traits), Hex(command));
    }
  }

 private:
  void Problem(ProblemKind kind, std::size_t at, std::string what, std::string expected,
               std::string found) {
    // `at` counts from the message's F0: byte 4 of a message that starts at 100 is reported at
    // 104.
    m_.problems.push_back(
        {kind, m_.offset + at, std::move(what), std::move(expected), std::move(found)});
  }

  void CheckLength(std::size_t length) {
    if (!ended_) return;  // a cut message is reported where it was cut
    m_.length_valid = b_.size() == length;
    if (!m_.length_valid) {
      Problem(ProblemKind::WrongLength, b_.size() - 1,
              std::string("length of a ") + KindName(m_.kind), Bytes(length), Bytes(b_.size()));
    }
  }

  // A nibble byte (0x00..0x0F) at `at`, or a problem naming `what`.
  unsigned Nibble(std::size_t at, const std::string& what) {
    if (b_[at] > 0x0F) Problem(ProblemKind::OutOfRange, at, what, "0x00..0x0F", Hex(b_[at]));
    // The low four bits are used even after a problem, so that decoding goes on: 0x1A is reported
    // and read as 0x0A.
    return b_[at] & 0x0Fu;
  }

  void CheckNibbles(std::size_t at, std::size_t count, const std::string& what) {
    for (std::size_t i = 0; i < count; ++i) Nibble(at + i, what);
  }

  // The caller must have checked that the whole number field is there, since DecodeNumber gets
  // only a pointer to it.
  int Number(NumberEncoding encoding, const std::string& what) {
    const std::size_t at = kNumberOffset;
    if (encoding == NumberEncoding::FourNibbles) {
      CheckNibbles(at, EncodedLength(encoding), what);
    }
    return static_cast<int>(DecodeNumber(encoding, &b_[at]));
  }

  // Needs m_.number set first. A number outside the user slots just gets no label, without a
  // problem.
  void Label(const SlotRange& slots, const char* label) {
    if (m_.number && slots.contains(*m_.number)) {
      m_.user_label = std::string(label) + " " + std::to_string(slots.UserNumber(*m_.number));
    }
  }

  void ReadDump(MessageKind kind, const DumpLayout& layout, const SlotRange& slots,
                const char* label) {
    // Set before CheckLength, which names the kind in its report.
    m_.kind = kind;
    CheckLength(layout.length);
    const bool wave = kind == MessageKind::WaveDump;
    // The number needs only the header, so it is read even when the length is wrong.
    if (b_.size() >= layout.body_offset()) {
      m_.number = Number(layout.number, wave ? "wave number" : "wavetable number");
      Label(slots, label);
    }
    // The body and the checksum are indexed below without bounds checks, which only the exact
    // length permits.
    if (!m_.length_valid) return;
    std::size_t at = layout.body_offset();
    if (wave) {
      Wave samples{};
      for (std::size_t n = 0; n < kWaveSamples; ++n, at += kBytesPerSample) {
        const std::string what = "sample " + std::to_string(n);
        // The operands of | are evaluated in no fixed order, so two problems may be added in
        // reverse; the sort by offset after decoding puts them right.
        samples[n] = static_cast<std::uint8_t>((Nibble(at, what) << 4) | Nibble(at + 1, what));
      }
      m_.samples = samples;
    } else {
      ControlTable entries{};
      const std::size_t width = EncodedLength(kEntryEncoding);
      for (std::size_t e = 0; e < kTableEntries; ++e, at += width) {
        const std::string what = "entry " + std::to_string(e);
        CheckNibbles(at, width, what);
        entries[e] = static_cast<std::uint16_t>(DecodeNumber(kEntryEncoding, &b_[at]));
      }
      m_.entries = entries;
    }
    const std::size_t sum_at = layout.checksum_offset();
    // The sum covers the raw bytes, not the masked nibbles, so a bad nibble does not by itself
    // cause a checksum problem.
    const std::uint8_t sum = SysexChecksum(b_, layout.checksum_first, sum_at - 1);
    m_.checksum_valid = b_[sum_at] == sum;
    if (!m_.checksum_valid) {
      Problem(ProblemKind::WrongChecksum, sum_at, "checksum", Hex(sum), Hex(b_[sum_at]));
    }
  }

  void ReadTableSelect(const ModelTraits& traits) {
    const TableSelectLayout& layout = traits.table_select;
    m_.kind = MessageKind::TableSelect;
    // This message carries no checksum, so none can be wrong.
    m_.checksum_valid = true;
    CheckLength(layout.length);
    constexpr std::size_t kInstrument = TableSelectLayout::kInstrumentOffset;
    constexpr std::size_t kFixed = TableSelectLayout::kFixedOffset;
    constexpr std::size_t kTable = TableSelectLayout::kTableOffset;
    constexpr std::size_t kTrailer = TableSelectLayout::kTrailerOffset;
    // Each field is read if the message reaches it, so a cut message still yields those before the
    // cut.
    if (b_.size() > kInstrument) m_.instrument = b_[kInstrument];
    for (std::size_t i = 0; i < layout.fixed.size() && kFixed + i < b_.size(); ++i) {
      if (b_[kFixed + i] != layout.fixed[i]) {
        Problem(ProblemKind::OutOfRange, kFixed + i, "fixed byte", Hex(layout.fixed[i]),
                Hex(b_[kFixed + i]));
      }
    }
    if (b_.size() > kTable) {
      m_.number = b_[kTable];
      Label(traits.user_tables, kUserTableLabel);
    }
    if (layout.trailer && b_.size() > kTrailer && b_[kTrailer] != *layout.trailer) {
      Problem(ProblemKind::OutOfRange, kTrailer, "closing byte", Hex(*layout.trailer),
              Hex(b_[kTrailer]));
    }
  }

  ReadMessage& m_;
  std::span<const std::uint8_t> b_;
  bool ended_;
};

}  // namespace

const char* KindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::WaveDump:
      return "wave dump";
    case MessageKind::ControlDump:
      return "wavetable control dump";
    case MessageKind::TableSelect:
      return "table select";
    case MessageKind::Unknown:
      break;
  }
  return "unknown message";
}

std::string ReadProblem::Text() const {
  return "byte " + std::to_string(offset) + ": " + what + ": expected " + expected + ", found " +
         found;
}

// Stray bytes are recorded outside the messages, so both places are checked. Empty input is ok.
bool SysexRead::ok() const {
  if (!problems.empty()) return false;
  for (const ReadMessage& m : messages) {
    if (!m.ok()) return false;
  }
  return true;
}

void SysexSplitter::Feed(std::span<const std::uint8_t> piece) {
  for (const std::uint8_t byte : piece) {
    switch (state_) {
      case State::Outside:
        if (byte == kSysexStart) {
          EndStray();
          Open();
        } else {
          // Only the first byte of a run sets its start, so the run is reported as one problem.
          if (stray_length_ == 0) {
            stray_start_ = offset_;
            stray_first_ = byte;
          }
          ++stray_length_;
        }
        break;
      case State::Inside:
        if (!IsStatus(byte)) {
          // Without a limit, an F0 with no F7 after it would collect the rest of the input.
          if (open_.bytes.size() < kMaxMessageLength) {
            open_.bytes.push_back(byte);
          } else {
            Cut({ProblemKind::TooLong, offset_, "length of a message",
                 "at most " + Bytes(kMaxMessageLength), ""});
          }
        } else if (byte == kSysexEnd) {
          open_.bytes.push_back(byte);
          Close(true);
        } else if (byte == kSysexStart) {
          // The next message begins: this one lost its end.
          open_.problems.push_back({ProblemKind::NotDataByte, offset_, "inside a message",
                                    "a data byte or " + Hex(kSysexEnd), Hex(byte)});
          // Close must come before Open, which overwrites open_. Passing false leaves out the
          // length check, as the lost end is already reported.
          Close(false);
          Open();
        } else {
          // Any other status byte cuts the message, real-time bytes such as F8 included.
          Cut({ProblemKind::NotDataByte, offset_, "inside a message",
               "a data byte or " + Hex(kSysexEnd), Hex(byte)});
        }
        break;
      case State::Skipping:
        // Only F0 ends the skipping; an F7 is counted like any other byte.
        if (byte == kSysexStart) {
          EndSkip("the next message");
          Open();
        } else {
          ++open_.skipped;
        }
        break;
    }
    ++offset_;
  }
}

void SysexSplitter::Finish() {
  switch (state_) {
    case State::Outside:
      EndStray();
      break;
    case State::Inside:
      // offset_ is now one past the last byte, where the F7 was expected.
      open_.problems.push_back({ProblemKind::MissingEnd, offset_, "end of the message",
                                Hex(kSysexEnd), "the end of the input"});
      Close(false);
      break;
    case State::Skipping:
      EndSkip("the end of the input");
      break;
  }
}

SysexRead SysexSplitter::Take() {
  // Leaves an empty result behind, so a message is handed over once; one still open stays in
  // open_.
  return std::exchange(done_, {});
}

void SysexSplitter::Open() {
  open_ = {};
  // Feed advances offset_ only after handling a byte, so this is the offset of the F0 itself.
  open_.offset = offset_;
  open_.bytes.push_back(kSysexStart);
  state_ = State::Inside;
}

void SysexSplitter::Close(bool ended) {
  Decoder(open_, ended).Run();
  // A lost end is added before the decoder's problems although it lies behind them, hence the
  // sort; being stable, it keeps problems at the same offset in the order they were found.
  std::stable_sort(open_.problems.begin(), open_.problems.end(),
                   [](const ReadProblem& a, const ReadProblem& b) { return a.offset < b.offset; });
  done_.messages.push_back(std::move(open_));
  open_ = {};
  state_ = State::Outside;
}

// The message ends here, damaged; what follows up to the next F0 belongs to
// the same damage and is only counted, so that it is reported once.
void SysexSplitter::Cut(ReadProblem problem) {
  // The decoder reports only offsets within the bytes kept, all before the byte that cut the
  // message, so the cut problem is still last after the sort.
  Decoder(open_, false).Run();
  open_.problems.push_back(std::move(problem));
  std::stable_sort(open_.problems.begin(), open_.problems.end(),
                   [](const ReadProblem& a, const ReadProblem& b) { return a.offset < b.offset; });
  cut_problem_ = open_.problems.size() - 1;  // the last by offset
  open_.skipped = 1;                         // the byte that cut it
  // The message stays in open_, because EndSkip still has to complete the text of its cut problem.
  state_ = State::Skipping;
}

void SysexSplitter::EndSkip(const std::string& until) {
  ReadProblem& p = open_.problems[cut_problem_];
  if (p.kind == ProblemKind::TooLong) {
    // The whole length: the bytes kept plus those skipped, which include the one over the limit.
    p.found = Bytes(open_.bytes.size() + open_.skipped) + " before " + until;
  } else if (open_.skipped > 1) {
    // The byte that cut the message is already in `found`, so it is taken off: skipped 4 reads as
    // 3 bytes left out.
    p.found += ", then " + Bytes(open_.skipped - 1) + " left out before " + until;
  }
  done_.messages.push_back(std::move(open_));
  open_ = {};
  state_ = State::Outside;
}

void SysexSplitter::EndStray() {
  // Nothing to report when one message directly follows another.
  if (stray_length_ == 0) return;
  done_.problems.push_back({ProblemKind::StrayBytes, stray_start_, "outside any message",
                            Hex(kSysexStart), Bytes(stray_length_) + " from " + Hex(stray_first_)});
  stray_length_ = 0;
}

SysexRead ReadSysex(std::span<const std::uint8_t> bytes) {
  SysexSplitter splitter;
  // The whole input is one piece; Finish must run before Take, or a message without its F7 would
  // be missing from the result.
  splitter.Feed(bytes);
  splitter.Finish();
  return splitter.Take();
}

}  // namespace mw
