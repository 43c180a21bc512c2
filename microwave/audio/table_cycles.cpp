/*
 * Turns stored waves into float cycles and spreads them over the whole table. CyclesOfTable lists
 * the occupied positions, finds the nearest one on each side of every position and mixes their two
 * cycles.
 */
#include "table_cycles.h"

#include <vector>

namespace audio {

Cycle FullScaleCycle(const mw::Wave& wave) {
  const PlayedCycle played = PlayedCycleOf(wave);
  Cycle c{};
  for (std::size_t k = 0; k < c.size(); ++k) c[k] = static_cast<float>(played[k]) / kCentre;
  return c;
}

TableCycles CyclesOfTable(std::span<const std::optional<mw::Wave>, mw::kTableEntries> at_position) {
  TableCycles cycles{};
  std::vector<std::size_t> defined;
  for (std::size_t p = 0; p < mw::kTableEntries; ++p) {
    if (at_position[p]) defined.push_back(p);
  }
  if (defined.empty()) return cycles;
  for (std::size_t p = 0; p < mw::kTableEntries; ++p) {
    std::size_t before = defined.front(), after = defined.back();
    // With waves at 0, 10 and 20, position 13 ends with before = 10 and after = 20. An occupied
    // position finds itself on both sides and is copied unblended.
    for (std::size_t d : defined) {
      if (d <= p) before = d;
      if (d >= p) {
        after = d;
        break;
      }
    }
    if (p <= defined.front()) before = after = defined.front();
    if (p >= defined.back()) before = after = defined.back();
    const Cycle a = FullScaleCycle(*at_position[before]);
    if (before == after) {
      cycles[p] = a;
      continue;
    }
    const Cycle b = FullScaleCycle(*at_position[after]);
    // In that example t is 3 / 10, so 0.7 of wave 10 and 0.3 of wave 20. The equal case has left
    // the loop already, so the divisor is not zero.
    const double t = static_cast<double>(p - before) / static_cast<double>(after - before);
    for (std::size_t k = 0; k < a.size(); ++k) {
      cycles[p][k] = static_cast<float>((1.0 - t) * a[k] + t * b[k]);
    }
  }
  return cycles;
}

}  // namespace audio
