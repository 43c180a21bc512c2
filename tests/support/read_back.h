// Checking a stored or sent dump by reading it back: the reader's view of
// its model, device, number and samples or entries must be the expected
// one, and it must be one whole message with a right checksum. The bytes
// themselves are pinned once, in the golden table of the encoding tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "sendwt/sysex_reader.h"

namespace testsupport {

struct WaveFacts {
  mw::Model model;
  int device;
  int wave;
  mw::Wave samples;
};

// Entries 0 and 60 as given; every other one empty unless `run` is set, in
// which case entries 0..60 count up from `first` (and `last` is ignored).
struct TableFacts {
  mw::Model model;
  int device;
  int table;
  int first;
  int last;
  bool run = false;
};

inline mw::Wave FilledWave(std::uint8_t v) {
  mw::Wave w;
  w.fill(v);
  return w;
}

inline ::testing::AssertionResult ReadsAsOneSoundMessage(std::span<const std::uint8_t> bytes,
                                                         mw::MessageKind kind,
                                                         mw::ReadMessage& out) {
  const mw::SysexRead read = mw::ReadSysex(bytes);
  if (!read.problems.empty()) {
    return ::testing::AssertionFailure() << read.problems[0].Text();
  }
  if (read.messages.size() != 1) {
    return ::testing::AssertionFailure() << read.messages.size() << " messages";
  }
  out = read.messages[0];
  if (!out.ok()) return ::testing::AssertionFailure() << out.problems[0].Text();
  if (out.kind != kind) {
    return ::testing::AssertionFailure()
           << "a " << mw::KindName(out.kind) << ", not a " << mw::KindName(kind);
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult IsWaveDump(std::span<const std::uint8_t> bytes,
                                             const WaveFacts& want) {
  mw::ReadMessage m;
  if (auto r = ReadsAsOneSoundMessage(bytes, mw::MessageKind::WaveDump, m); !r) return r;
  if (m.model != want.model) return ::testing::AssertionFailure() << "other model";
  if (m.device != want.device) return ::testing::AssertionFailure() << "device " << *m.device;
  if (m.number != want.wave) return ::testing::AssertionFailure() << "wave " << *m.number;
  for (std::size_t n = 0; n < mw::kWaveSamples; ++n) {
    if ((*m.samples)[n] != want.samples[n]) {
      return ::testing::AssertionFailure() << "sample " << n << " is " << int{(*m.samples)[n]}
                                           << ", not " << int{want.samples[n]};
    }
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult IsControlDump(std::span<const std::uint8_t> bytes,
                                                const TableFacts& want) {
  mw::ReadMessage m;
  if (auto r = ReadsAsOneSoundMessage(bytes, mw::MessageKind::ControlDump, m); !r) return r;
  if (m.model != want.model) return ::testing::AssertionFailure() << "other model";
  if (m.device != want.device) return ::testing::AssertionFailure() << "device " << *m.device;
  if (m.number != want.table) return ::testing::AssertionFailure() << "table " << *m.number;
  for (int e = 0; e < 64; ++e) {
    int expected = 0xFFFF;
    if (want.run && e <= 60) expected = (want.first + e) & 0xFFFF;
    if (!want.run && e == 0) expected = want.first;
    if (!want.run && e == 60) expected = want.last;
    if ((*m.entries)[e] != expected) {
      return ::testing::AssertionFailure()
             << "entry " << e << " is " << (*m.entries)[e] << ", not " << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
