// "Import Wavetable...": an existing wavetable (a .syx stream, or a folder of
// wave dumps and a control dump, of either model, or a WAV wavetable of a
// software synthesizer) as a design. Position p of
// the table (0..60) becomes wave p + 1; a position without a wave of its own
// takes the blend of its neighbours that the instrument plays there. Each
// wave is fitted with the designer's own harmonics (table_fit.h).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/result.h"
#include "table_fit.h"
#include "types.h"

namespace ostrane {

struct ImportedTable {
  LevelTable levels;
  std::array<Samples, kWaves> targets{};    // the waves as the table holds them
  std::array<int, kWaves> largest_error{};  // of each wave's fit
  std::vector<std::string> notes;           // what the user should know
};

// The waves the table at `path` holds at positions 0..60. Refuses damaged
// messages and a table without any wave, naming the file and offset.
base::Result<std::array<Samples, kWaves>> ReadTableWaves(const std::string& path,
                                                         std::vector<std::string>& notes);

// The waves at positions 0..60 of the table a WAV wavetable makes: its
// frames taken and placed as `mwsyx import` places them, each mapped as one
// cycle, the positions between them blended as the instrument blends them.
base::Result<std::array<Samples, kWaves>> ReadWavetableWaves(const std::string& path,
                                                             std::vector<std::string>& notes);

// True for a file libsndfile reads as sound (a WAV wavetable and the like).
bool IsSoundFile(const std::string& path);

// ReadWavetableWaves for a sound file, else ReadTableWaves; then FitWave for
// each wave.
base::Result<ImportedTable> ImportTable(const std::string& path);

}  // namespace ostrane
