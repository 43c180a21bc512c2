/*
 * Merges the intact messages of a stream into one view of wave slots and wavetable positions, then
 * turns that view into playable cycles. ViewTable first walks the messages, collecting the last
 * dump of each slot and the first control dump, and only then resolves positions, so a table may
 * come before the waves it names. PositionCycles needs nothing but the finished view.
 */
#include "table_view.h"

#include <map>

#include "audio/table_cycles.h"

namespace syxfiles {

TableView ViewTable(std::span<const Located> messages) {
  TableView view;
  // Last dump of each slot, and the order in which slots first appeared.
  std::map<int, StoredWave> by_number;
  std::map<int, std::vector<std::string>> dumped_at;  // where each slot was dumped
  std::vector<int> file_order;
  const mw::ReadMessage* table = nullptr;
  for (const Located& at : messages) {
    const mw::ReadMessage& m = *at.message;
    if (!m.ok()) continue;
    if (m.kind == mw::MessageKind::WaveDump) {
      // Dumps of 5, 7 and 5 give the order 5, 7, while slot 5 holds the samples of the third dump.
      if (!by_number.contains(*m.number)) file_order.push_back(*m.number);
      by_number[*m.number] = {*m.number, m.user_label, *m.samples};
      dumped_at[*m.number].push_back(at.file->name + " byte " + std::to_string(m.offset));
    } else if (m.kind == mw::MessageKind::ControlDump) {
      if (table == nullptr) {
        table = &m;
      } else {
        view.notes.push_back(at.Where("a further wavetable control dump; the first one is used"));
      }
    }
  }

  for (const auto& [number, places] : dumped_at) {
    if (places.size() < 2) continue;
    std::string where;
    for (std::size_t i = 0; i < places.size(); ++i) {
      where += (i == 0 ? "" : i + 1 == places.size() ? " and " : ", ") + places[i];
    }
    const std::string& label = by_number.at(number).label;
    view.notes.push_back("wave " + std::to_string(number) +
                         (label.empty() ? "" : " (" + label + ")") + " is dumped " +
                         std::to_string(places.size()) + " times (" + where +
                         "); the last is used, as the instrument keeps the last");
  }

  // Maps a wave number to its place in view.waves, so a wave named at several positions is stored
  // once. Entries 7, empty, 5, 7 give waves 7 and 5, and positions 0, 2 and 3 hold the indices 0,
  // 1 and 0.
  std::map<int, std::size_t> index;
  auto add = [&](int number) {
    if (index.contains(number)) return;
    index[number] = view.waves.size();
    view.waves.push_back(by_number.at(number));
  };
  if (table != nullptr) {
    view.has_table = true;
    for (std::size_t p = 0; p < mw::kTableEntries; ++p) {
      const std::uint16_t entry = (*table->entries)[p];
      if (entry == mw::kEmptyEntry) continue;
      if (!by_number.contains(entry)) {
        view.notes.push_back("position " + std::to_string(p) + " names wave " +
                             std::to_string(entry) + ", which the input does not carry");
        continue;
      }
      add(entry);
      view.at_position[p] = index.at(entry);
    }
  }
  // Adds the waves the table did not name; add ignores those already placed.
  for (int number : file_order) add(number);
  if (table == nullptr) {
    // Waves beyond the last position stay in view.waves but get no position.
    for (std::size_t i = 0; i < view.waves.size() && i < mw::kTableEntries; ++i) {
      view.at_position[i] = i;
    }
  }
  return view;
}

std::vector<std::array<float, audio::kPlayedSamples>> PositionCycles(const TableView& view) {
  std::array<std::optional<mw::Wave>, mw::kTableEntries> at_position{};
  for (std::size_t p = 0; p < mw::kTableEntries; ++p) {
    // Positions without a wave stay empty here; CyclesOfTable fills them.
    if (view.at_position[p]) at_position[p] = view.waves[*view.at_position[p]].samples;
  }
  const audio::TableCycles cycles = audio::CyclesOfTable(at_position);
  return {cycles.begin(), cycles.end()};
}

}  // namespace syxfiles
