#include "generate.h"

#include "sendwt/control_table.h"

namespace wavloader {

std::vector<winparts::NamedMessage> GenerateFiles(const GenerateInput& input) {
  std::vector<winparts::NamedMessage> files;
  auto wave = [&](const char* name, const SideToWrite& side) {
    if (!side.present) return;
    files.push_back({name, mw::BuildWaveDump(input.model, input.device, side.waveNumber,
                                             ToSamples(side.wave))});
  };
  wave(mw::kLoaderStartWaveFile, input.start);
  wave(mw::kLoaderEndWaveFile, input.end);
  files.push_back(
      {mw::kTableFile,
       mw::BuildWavetableDump(input.model, input.device, input.tableNumber,
                              mw::StartEndTable(input.start.waveNumber, input.end.waveNumber))});
  return files;
}

}  // namespace wavloader
