/*
 * Builds each control table from one with every position empty, then overwrites only the positions
 * that name a wave.
 */
#include "control_table.h"

namespace mw {
namespace {

ControlTable EmptyTable() {
  ControlTable table;
  table.fill(kEmptyEntry);
  return table;
}

// Unsigned conversion keeps the low 16 bits: 65537 becomes 1 and -1 becomes 65535.
std::uint16_t Entry(std::int64_t wave) {
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(wave));
}

}  // namespace

ControlTable ConsecutiveWavesTable(std::int64_t first_wave) {
  ControlTable table = EmptyTable();
  for (std::size_t e = 0; e < kNamedPositions; ++e) {
    table[e] = Entry(first_wave + static_cast<std::int64_t>(e));
  }
  return table;
}

ControlTable StartEndTable(std::int64_t start_wave, std::int64_t end_wave) {
  ControlTable table = EmptyTable();
  table[0] = Entry(start_wave);
  table[kLastNamedPosition] = Entry(end_wave);
  return table;
}

}  // namespace mw
