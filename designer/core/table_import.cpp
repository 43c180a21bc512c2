/*
 * Turns an existing wavetable into a design: ImportTable picks a reader by whether libsndfile can
 * open the path, and both readers deliver the same thing, 61 target waves by position plus notes
 * for the user. The fitting loop therefore needs no knowledge of the source. Errors travel back as
 * results, and a failed read ends the import before any wave is fitted.
 */
#include "table_import.h"

#include <filesystem>
#include <optional>

#include "audio/cycle_import.h"
#include "audio/played_cycle.h"
#include "audio/sound_file.h"
#include "audio/table_cycles.h"
#include "audio/wavetable_frames.h"
#include "syxfiles/syx_input.h"
#include "syxfiles/table_view.h"

namespace ostrane {

base::Result<std::array<Samples, kWaves>> ReadTableWaves(const std::string& path,
                                                         std::vector<std::string>& notes) {
  const syxfiles::Input input = syxfiles::ReadInput({path});
  if (!input.unreadable.empty()) return input.unreadable.front();
  // One damaged file refuses the whole import, even if the others are sound. The text carries the
  // first problem and a count of the rest, so three problems read "first problem (and 2 more)".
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
    // Added after the assignment above, which replaces whatever the caller's notes held.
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

base::Result<std::array<Samples, kWaves>> ReadWavetableWaves(const std::string& path,
                                                             std::vector<std::string>& notes) {
  base::Result<audio::WavetableFrames> frames = audio::ReadWavetableFrames(path, std::nullopt);
  if (!frames) return std::move(frames).error();
  notes = frames->notes;
  const audio::TableFrames chosen = audio::ChooseTableFrames(frames->count(), path);
  if (chosen.note) notes.push_back(*chosen.note);
  // Positions that receive no frame stay empty, and CyclesOfTable takes the array with these gaps
  // and still yields a cycle for each wave read below.
  std::array<std::optional<mw::Wave>, mw::kTableEntries> at_position{};
  for (std::size_t i = 0; i < chosen.frames.size(); ++i) {
    base::Result<audio::Cycle> cycle = audio::PlayedLengthCycle(frames->Frame(chosen.frames[i]));
    if (!cycle) {
      return cycle.error().Within("'" + path + "' frame " + std::to_string(chosen.frames[i]));
    }
    at_position[chosen.positions[i]] = audio::StoredWaveOf(*cycle);
  }
  const audio::TableCycles cycles = audio::CyclesOfTable(at_position);
  std::array<Samples, kWaves> waves{};
  for (int w = 0; w < kWaves; ++w) {
    waves[static_cast<std::size_t>(w)] = audio::StoredWaveOf(cycles[static_cast<std::size_t>(w)]);
  }
  return waves;
}

// The error code overload makes a missing path answer false instead of throwing, and a folder is
// turned away before libsndfile is asked.
bool IsSoundFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && audio::SoundFile::Open(path).ok();
}

base::Result<ImportedTable> ImportTable(const std::string& path) {
  ImportedTable table;
  base::Result<std::array<Samples, kWaves>> waves =
      IsSoundFile(path) ? ReadWavetableWaves(path, table.notes) : ReadTableWaves(path, table.notes);
  if (!waves) return std::move(waves).error();
  table.targets = *waves;
  for (int w = 1; w <= kWaves; ++w) {
    const WaveFit fit = FitWave(table.targets[static_cast<std::size_t>(w - 1)]);
    for (int h = 1; h <= kHarmonics; ++h) {
      // Row h is 1-based while the wave index is 0-based: harmonic 5 of wave 3 goes from
      // fit.levels[4] to row(5)[2]. Levels are at most 255, so the narrowing keeps their value.
      table.levels.row(h)[static_cast<std::size_t>(w - 1)] =
          static_cast<std::int16_t>(fit.levels[static_cast<std::size_t>(h - 1)]);
    }
    table.largest_error[static_cast<std::size_t>(w - 1)] = fit.largest_error;
  }
  return table;
}

}  // namespace ostrane
