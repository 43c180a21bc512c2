// Fuzzes the SysEx reader with any bytes. Beyond the sanitizers it checks
// what callers rely on: each message holds the input's bytes at its offset,
// every input byte is accounted for exactly once (in a message, left out
// after a damaged one, or in stray bytes), every
// problem has a text, and a message read without a problem builds back to
// the very same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "sendwt/midi_messages.h"
#include "sendwt/sysex.h"
#include "sendwt/sysex_reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckRebuilds(const mw::ReadMessage& m) {
  if (!m.ok()) return;
  Check(m.length_valid && m.checksum_valid);
  if (m.kind == mw::MessageKind::Unknown) return;
  Check(m.model && m.device && m.number);
  mw::Message rebuilt;
  switch (m.kind) {
    case mw::MessageKind::WaveDump:
      Check(m.samples.has_value());
      rebuilt = mw::BuildWaveDump(*m.model, *m.device, *m.number, *m.samples);
      break;
    case mw::MessageKind::ControlDump:
      Check(m.entries.has_value());
      rebuilt = mw::BuildWavetableDump(*m.model, *m.device, *m.number, *m.entries);
      break;
    case mw::MessageKind::TableSelect:
      Check(m.instrument.has_value());
      rebuilt = mw::BuildTableSelect(*m.model, *m.device, *m.instrument, *m.number);
      break;
    case mw::MessageKind::Unknown:
      return;
  }
  Check(rebuilt.size() == m.bytes.size());
  for (std::size_t i = 0; i < rebuilt.size(); ++i) Check(rebuilt[i] == m.bytes[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const mw::SysexRead read = mw::ReadSysex(input);
  std::vector<int> covered(size, 0);
  for (const mw::ReadMessage& m : read.messages) {
    Check(m.offset < size && m.bytes.size() + m.skipped <= size - m.offset);
    Check(!m.bytes.empty() && m.bytes[0] == mw::kSysexStart);
    Check(std::equal(m.bytes.begin(), m.bytes.end(), data + m.offset));
    for (std::size_t i = 0; i < m.bytes.size() + m.skipped; ++i) ++covered[m.offset + i];
    for (const mw::ReadProblem& p : m.problems) {
      Check(p.offset <= size);
      Check(!p.Text().empty());
    }
    CheckRebuilds(m);
  }
  for (const mw::ReadProblem& p : read.problems) {
    Check(p.kind == mw::ProblemKind::StrayBytes && p.offset < size);
    for (std::size_t i = p.offset; i < size && data[i] != mw::kSysexStart; ++i) ++covered[i];
  }
  for (int c : covered) Check(c == 1);
  return 0;
}
