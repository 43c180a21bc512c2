// A wavetable made of cycles from outside: each cycle of 128 samples
// becomes one consecutive user wave through its odd part, and the control
// table spreads the waves over positions 0..60 (the last position the
// instrument lets a table name), leaving the positions between them empty
// so that the instrument blends across them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "audio/played_cycle.h"
#include "audio/wavetable_frames.h"
#include "base/result.h"
#include "instrument/catalogue.h"
#include "sendwt/sysex.h"

namespace mwsyx {

// The most waves one table names.
inline constexpr std::size_t kMaxTableWaves = mw::kNamedPositions;

enum class Level {
  None,   // the levels as they are
  Wave,   // each wave scaled so that its peak reaches full range
  Table,  // all waves scaled by one factor, so that the highest peak reaches full range
};

struct NamedCycle {
  std::string name;  // the file, or the file and frame, as the report shows it
  std::array<float, audio::kPlayedSamples> cycle{};
};

struct TableTarget {
  mw::Model model = mw::Model::Microwave;
  int device = 127;
  int first_wave = 1;  // user number
  int table = 1;       // user number
  Level level = Level::None;
};

struct BuiltWave {
  std::string name;
  int number = 0;  // as sent
  int user = 0;    // User Wave N
  std::size_t position = 0;
  mw::Wave wave{};
  double even_share = 0;  // of the cycle's energy, which the instrument cannot play
  std::size_t clipped = 0;
  bool silent = false;
};

struct BuiltTable {
  std::vector<BuiltWave> waves;
  std::vector<std::uint8_t> bytes;  // the control dump, then the wave dumps
};

using audio::EvenlySpread;

// Refuses more than kMaxTableWaves cycles, none at all, and waves that
// would run past the model's user waves (naming `first_wave_option`).
base::Result<BuiltTable> BuildTable(std::span<const NamedCycle> cycles, const TableTarget& target,
                                    const std::string& first_wave_option = "--first-wave");

// "saw.wav: wave 246 (User Wave 1), position 0: 0.0% of the energy is even
// and cannot be played"; clipping and silence are said too.
std::string ReportLine(const BuiltWave& wave);

}  // namespace mwsyx
