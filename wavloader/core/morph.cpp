/*
 * Previews the table as cycles by resolving each table entry to a wave, the way the generated
 * files would fill the slots. Absent sides get a silent wave, so both numbers have a slot to look
 * up.
 */
#include "morph.h"

#include <map>
#include <optional>

#include "sendwt/control_table.h"

namespace wavloader {

audio::TableCycles MorphCycles(const Velmora& velmora) {
  const winparts::GenerationTarget target = velmora.session().Target();
  mw::Wave silent{};
  silent.fill(static_cast<std::uint8_t>(audio::kCentre));
  // The end wave is written after the start wave, so it wins a shared slot.
  std::map<int, mw::Wave> slots;
  for (const auto& [s, number] :
       {std::pair{Side::Start, target.startWave}, std::pair{Side::End, target.endWave}}) {
    const WaveSideState& side = velmora.side(s);
    slots[number] = side.Present() ? ToSamples(side.waves.wave) : silent;
  }
  const mw::ControlTable table = mw::StartEndTable(target.startWave, target.endWave);
  std::array<std::optional<mw::Wave>, mw::kTableEntries> at_position{};
  for (std::size_t p = 0; p < table.size(); ++p) {
    // at() relies on the table naming just the two numbers stored above. Empty entries stay
    // without a value, which keeps them distinct from silence.
    if (table[p] != mw::kEmptyEntry) at_position[p] = slots.at(table[p]);
  }
  return audio::CyclesOfTable(at_position);
}

}  // namespace wavloader
