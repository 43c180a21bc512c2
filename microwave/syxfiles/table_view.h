// A stream's waves as the instrument would hold them: which wave stands at
// each of the 64 wavetable positions, and the waves in table order.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audio/played_cycle.h"
#include "sendwt/sysex.h"
#include "syx_input.h"

namespace syxfiles {

struct StoredWave {
  int number = 0;
  std::string label;  // "User Wave 1", or empty
  mw::Wave samples{};
};

struct TableView {
  // Named by the control table (positions 0..63, each once, in order),
  // then every other wave in file order. A slot dumped twice keeps its last
  // dump, as the instrument does, and a note says so.
  std::vector<StoredWave> waves;
  // The index into `waves` of the wave at each position; empty for an
  // empty position or one naming a wave the stream does not carry.
  std::array<std::optional<std::size_t>, mw::kTableEntries> at_position{};
  bool has_table = false;
  std::vector<std::string> notes;  // what the reader should know, for stderr
};

// From the messages that are intact; damaged ones are left out.
TableView ViewTable(std::span<const Located> messages);

// The played cycle at every position, of full scale 1.0. A position with a
// wave of its own plays it; the positions between two of them blend the
// two linearly, as the instrument sweeps from one to the next; positions
// before the first and after the last hold those. Without a control dump,
// the waves take positions 0, 1, 2 ... in table order and the last holds.
// No wave at all gives silence.
std::vector<std::array<float, audio::kPlayedSamples>> PositionCycles(const TableView& view);

}  // namespace syxfiles
