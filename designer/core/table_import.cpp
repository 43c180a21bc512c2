#include "table_import.h"

#include "audio/played_cycle.h"
#include "syxfiles/syx_input.h"
#include "syxfiles/table_view.h"

namespace ostrane {

base::Result<std::array<Samples, kWaves>> ReadTableWaves(const std::string& path,
                                                         std::vector<std::string>& notes) {
  const syxfiles::Input input = syxfiles::ReadInput({path});
  if (!input.unreadable.empty()) return input.unreadable.front();
  for (const auto& file : input.files) {
    const std::vector<std::string> problems = file->Problems();
    if (!problems.empty()) {
      std::string text = problems.front();
      if (problems.size() > 1) text += " (and " + std::to_string(problems.size() - 1) + " more)";
      return base::Error{base::Code::kBadInput, text};
    }
  }
  const std::vector<syxfiles::Located> messages = input.Messages();
  const syxfiles::TableView view = syxfiles::ViewTable(messages);
  notes = view.notes;
  if (view.waves.empty()) {
    return base::Error{base::Code::kBadInput, "'" + path + "': holds no wave dump to import"};
  }
  if (!view.has_table) {
    notes.push_back("no wavetable control dump: the waves take positions in file order");
  }
  const auto cycles = syxfiles::PositionCycles(view);
  std::array<Samples, kWaves> waves{};
  for (int w = 0; w < kWaves; ++w) {
    waves[static_cast<std::size_t>(w)] = audio::StoredWaveOf(
        std::span<const float, audio::kPlayedSamples>(cycles[static_cast<std::size_t>(w)]));
  }
  return waves;
}

base::Result<ImportedTable> ImportTable(const std::string& path) {
  ImportedTable table;
  base::Result<std::array<Samples, kWaves>> waves = ReadTableWaves(path, table.notes);
  if (!waves) return std::move(waves).error();
  table.targets = *waves;
  for (int w = 1; w <= kWaves; ++w) {
    const WaveFit fit = FitWave(table.targets[static_cast<std::size_t>(w - 1)]);
    for (int h = 1; h <= kHarmonics; ++h) {
      table.levels.row(h)[static_cast<std::size_t>(w - 1)] =
          static_cast<std::int16_t>(fit.levels[static_cast<std::size_t>(h - 1)]);
    }
    table.largest_error[static_cast<std::size_t>(w - 1)] = fit.largest_error;
  }
  return table;
}

}  // namespace ostrane
