#include "generate.h"

namespace wavloader {

mw::ControlTable LoaderControlTable(int startWave, int endWave) {
  mw::ControlTable table;
  table.fill(mw::kEmptyEntry);
  table[0] = static_cast<std::uint16_t>(startWave);
  table[kEndWaveEntry] = static_cast<std::uint16_t>(endWave);
  return table;
}

std::vector<winparts::NamedMessage> GenerateFiles(const GenerateInput& input) {
  std::vector<winparts::NamedMessage> files;
  auto wave = [&](const char* name, const SideToWrite& side) {
    if (!side.present) return;
    files.push_back({name, mw::BuildWaveDump(input.model, input.device, side.waveNumber,
                                             ToSamples(side.wave))});
  };
  wave(kStartWaveFile, input.start);
  wave(kEndWaveFile, input.end);
  files.push_back({kTableFile, mw::BuildWavetableDump(input.model, input.device, input.tableNumber,
                                                      LoaderControlTable(input.start.waveNumber,
                                                                         input.end.waveNumber))});
  return files;
}

}  // namespace wavloader
