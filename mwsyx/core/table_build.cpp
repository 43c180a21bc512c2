/*
 * Builds a wavetable dump and its wave dumps from single cycles of audio. BuildTable checks the
 * counts and target slots, reduces each cycle to its odd half, finds the peaks, and then scales,
 * quantises and numbers each wave while entering it in the control table. The odd halves are all
 * computed first because scaling by table needs the highest peak before the first wave is
 * quantised. ReportLine later words what each BuiltWave recorded on the way.
 */
#include "table_build.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mwsyx {
namespace {

// The largest step from the centre that both halves of a played cycle can
// take: the stored 255 is 127 above 128, and its mirror 127 below.
constexpr double kFullRange = 127.0 / audio::kCentre;

double PeakOf(const audio::OddHalf& odd) {
  double peak = 0;
  for (double x : odd) peak = std::max(peak, std::abs(x));
  return peak;
}

// A peak of 0 gets a gain of 1, which avoids dividing by zero. A peak of 0.5 gets twice
// kFullRange.
double GainFor(double peak) {
  return peak > 0 ? kFullRange / peak : 1.0;
}

}  // namespace

base::Result<BuiltTable> BuildTable(std::span<const NamedCycle> cycles, const TableTarget& target,
                                    const std::string& first_wave_option) {
  const mw::ModelTraits& t = mw::TraitsOf(target.model);
  if (cycles.empty()) return base::Error{base::Code::kBadInput, "no cycle to build a table of"};
  if (cycles.size() > kMaxTableWaves) {
    return base::Error{base::Code::kBadInput, std::to_string(cycles.size()) +
                                                  " cycles given; a table holds " +
                                                  std::to_string(kMaxTableWaves)};
  }
  // Both ends of the run are checked: 61 cycles from user wave 10 would end at user wave 70.
  const int last_user = target.first_wave + static_cast<int>(cycles.size()) - 1;
  if (target.first_wave < 1 || last_user > t.user_waves.count()) {
    return base::Error{
        base::Code::kBadInput,
        first_wave_option + " u" + std::to_string(target.first_wave) + ": " +
            std::to_string(cycles.size()) + " waves from there would end at User Wave " +
            std::to_string(last_user) + ", but the " + t.name + " has user waves 1 to " +
            std::to_string(t.user_waves.count()) + " (u" +
            std::to_string(t.user_waves.count() - static_cast<int>(cycles.size()) + 1) +
            " is the last first wave that fits)"};
  }
  if (target.table < 1 || target.table > t.user_tables.count()) {
    return base::Error{base::Code::kBadInput, "--table u" + std::to_string(target.table) +
                                                  ": the " + t.name + " has user wavetables 1 to " +
                                                  std::to_string(t.user_tables.count())};
  }

  std::vector<audio::OddHalf> odd;
  double table_peak = 0;
  for (const NamedCycle& c : cycles) {
    odd.push_back(audio::OddHalfOf(c.cycle));
    table_peak = std::max(table_peak, PeakOf(odd.back()));
  }
  // The positions run parallel to the cycles, so one index serves both.
  const std::vector<std::size_t> positions = EvenlySpread(cycles.size(), mw::kLastNamedPosition);

  BuiltTable built;
  mw::ControlTable entries;
  // Whatever position no wave takes below keeps the empty marker.
  entries.fill(mw::kEmptyEntry);
  for (std::size_t i = 0; i < cycles.size(); ++i) {
    BuiltWave w;
    w.name = cycles[i].name;
    w.user = target.first_wave + static_cast<int>(i);
    // User numbers start at 1, hence the -1. With a first wave of 5, the third cycle is user wave
    // 7, and where the user slots begin at 246 it is sent as 252.
    w.number = t.user_waves.first + w.user - 1;
    w.position = positions[i];
    // Scaling by wave brings each wave to full range and so loses their relative loudness; scaling
    // by table uses one gain for all and keeps it.
    const double gain = target.level == Level::Wave    ? GainFor(PeakOf(odd[i]))
                        : target.level == Level::Table ? GainFor(table_peak)
                                                       : 1.0;
    w.wave = audio::QuantisedWave(odd[i], gain, &w.clipped);
    // The share is measured on the cycle as given, since the odd half has already lost the even
    // part.
    w.even_share = audio::EvenEnergyShare(cycles[i].cycle);
    // Silence means that every input sample is exactly zero. A cycle with only even content does
    // not count as silent, and its report gives the even share instead.
    w.silent = std::all_of(cycles[i].cycle.begin(), cycles[i].cycle.end(),
                           [](float x) { return x == 0.0f; });
    // The entry is written before `w` is moved into the result.
    entries[w.position] = static_cast<std::uint16_t>(w.number);
    built.waves.push_back(std::move(w));
  }
  // The table number is converted from user number to number as sent in the same way as the waves.
  // This dump starts the bytes, and the wave dumps follow in cycle order.
  built.bytes = mw::BuildWavetableDump(target.model, target.device,
                                       t.user_tables.first + target.table - 1, entries);
  for (const BuiltWave& w : built.waves) {
    const mw::Message dump = mw::BuildWaveDump(target.model, target.device, w.number, w.wave);
    built.bytes.insert(built.bytes.end(), dump.begin(), dump.end());
  }
  return built;
}

std::string ReportLine(const BuiltWave& wave) {
  std::string line = wave.name + ": wave " + std::to_string(wave.number) + " (" +
                     mw::kUserWaveLabel + " " + std::to_string(wave.user) + "), position " +
                     std::to_string(wave.position) + ": ";
  // A silent wave has no energy to take a share of, so the line ends here.
  if (wave.silent) return line + "silent";
  char share[32];
  std::snprintf(share, sizeof share, "%.1f%%", 100.0 * wave.even_share);
  line += std::string(share) + " of the energy is even and cannot be played";
  if (wave.clipped > 0) {
    line += "; " + std::to_string(wave.clipped) + " of 64 samples clipped";
  }
  return line;
}

}  // namespace mwsyx
