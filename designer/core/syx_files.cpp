/*
 * Builds a design's SysEx dumps in memory and lists the files an upload reads back. Both lists
 * take their names from WaveFileName and kTableFile and run in the same order, waves first and
 * table last, so a change to one has to be made in the other.
 */
#include "syx_files.h"

#include "sendwt/control_table.h"

namespace ostrane {

std::string WaveFileName(int wave) {
  return "wavd" + std::to_string(wave) + ".syx";
}

std::vector<NamedFile> BuildDesignFiles(const DesignedWaves& waves,
                                        const GenerationTarget& target) {
  std::vector<NamedFile> files;
  files.reserve(kWaves + 1);
  for (int w = 1; w <= kWaves; ++w) {
    // The slot is summed in 64 bits: start wave 1000 puts wave 1 in 1000 and wave 61 in 1060.
    files.push_back(
        {WaveFileName(w),
         mw::BuildWaveDump(target.model, target.device,
                           static_cast<std::int64_t>(target.startWave) + w - 1, waves[w - 1])});
  }
  files.push_back(
      {winparts::kTableFile, mw::BuildWavetableDump(target.model, target.device, target.waveTable,
                                                    mw::ConsecutiveWavesTable(target.startWave))});
  return files;
}

std::vector<winparts::UploadFile> DesignUploadFiles(mw::Model model) {
  std::vector<winparts::UploadFile> files;
  for (int w = 1; w <= kWaves; ++w)
    files.push_back(winparts::WaveDumpUpload(WaveFileName(w), model));
  files.push_back(winparts::TableDumpUpload(winparts::kTableFile, model));
  return files;
}

}  // namespace ostrane
