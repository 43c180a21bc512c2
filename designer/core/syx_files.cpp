#include "syx_files.h"

#include "sendwt/control_table.h"

namespace ostrane {

std::vector<SyxFile> BuildDesignFiles(const DesignedWaves& waves, const GenerationTarget& target) {
  std::vector<SyxFile> files;
  files.reserve(kWaves + 1);
  for (int w = 1; w <= kWaves; ++w) {
    files.push_back(
        {mw::DesignerWaveFile(w),
         mw::BuildWaveDump(target.model, target.deviceNumber,
                           static_cast<std::int64_t>(target.startWave) + w - 1, waves[w - 1])});
  }
  files.push_back(
      {mw::kTableFile, mw::BuildWavetableDump(target.model, target.deviceNumber, target.waveTable,
                                              mw::ConsecutiveWavesTable(target.startWave))});
  return files;
}

}  // namespace ostrane
