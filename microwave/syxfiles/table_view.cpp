#include "table_view.h"

#include <map>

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
  for (int number : file_order) add(number);
  if (table == nullptr) {
    for (std::size_t i = 0; i < view.waves.size() && i < mw::kTableEntries; ++i) {
      view.at_position[i] = i;
    }
  }
  return view;
}

std::vector<std::array<float, audio::kPlayedSamples>> PositionCycles(const TableView& view) {
  using Cycle = std::array<float, audio::kPlayedSamples>;
  std::vector<Cycle> cycles(mw::kTableEntries, Cycle{});
  std::vector<std::size_t> defined;
  for (std::size_t p = 0; p < mw::kTableEntries; ++p) {
    if (view.at_position[p]) defined.push_back(p);
  }
  if (defined.empty()) return cycles;
  auto cycle_at = [&](std::size_t position) {
    const audio::PlayedCycle played =
        audio::PlayedCycleOf(view.waves[*view.at_position[position]].samples);
    Cycle c{};
    for (std::size_t k = 0; k < c.size(); ++k)
      c[k] = static_cast<float>(played[k]) / audio::kCentre;
    return c;
  };
  for (std::size_t p = 0; p < mw::kTableEntries; ++p) {
    std::size_t before = defined.front(), after = defined.back();
    for (std::size_t d : defined) {
      if (d <= p) before = d;
      if (d >= p) {
        after = d;
        break;
      }
    }
    if (p <= defined.front()) before = after = defined.front();
    if (p >= defined.back()) before = after = defined.back();
    const Cycle a = cycle_at(before);
    if (before == after) {
      cycles[p] = a;
      continue;
    }
    const Cycle b = cycle_at(after);
    const double t = static_cast<double>(p - before) / static_cast<double>(after - before);
    for (std::size_t k = 0; k < a.size(); ++k) {
      cycles[p][k] = static_cast<float>((1.0 - t) * a[k] + t * b[k]);
    }
  }
  return cycles;
}

}  // namespace syxfiles
