#include "syx_files.h"

#include <stdexcept>

#include "sendwt/midi_messages.h"

namespace ostrane {
namespace {

constexpr int kNamedEntries = kWaves;  // entries 0..60

}  // namespace

mw::Model ModelForCode(int model_code) {
  if (auto model = mw::ModelFromCode(model_code)) return *model;
  throw std::invalid_argument("model code " + std::to_string(model_code) +
                              " is neither 0 (Microwave) nor 14 (Microwave II)");
}

std::string WaveFileName(int w) {
  CheckWave(w);
  return "wavd" + std::to_string(w) + ".syx";
}

mw::ControlTable DesignControlTable(int start_wave) {
  mw::ControlTable entries;
  entries.fill(mw::kEmptyEntry);
  for (int e = 0; e < kNamedEntries; ++e) {
    entries[e] = static_cast<std::uint16_t>(static_cast<std::int64_t>(start_wave) + e);
  }
  return entries;
}

std::vector<SyxFile> BuildDesignFiles(const DesignedWaves& waves, const GenerationTarget& target) {
  const mw::Model model = ModelForCode(target.modelCode);
  std::vector<SyxFile> files;
  files.reserve(kWaves + 1);
  for (int w = 1; w <= kWaves; ++w) {
    files.push_back(
        {WaveFileName(w), mw::BuildWaveDump(model, target.deviceNumber,
                                            static_cast<std::int64_t>(target.startWave) + w - 1,
                                            waves[w - 1], mw::ChecksumStart::IncludingNumber)});
  }
  files.push_back(
      {kTableFileName, mw::BuildWavetableDump(model, target.deviceNumber, target.waveTable,
                                              DesignControlTable(target.startWave))});
  return files;
}

UploadPlan PlanUpload(const UploadTarget& target) {
  const mw::Model model = ModelForCode(target.modelCode);
  const mw::ModelLayout& layout = mw::LayoutOf(model);
  UploadPlan plan;
  plan.files.reserve(kWaves + 1);
  for (int w = 1; w <= kWaves; ++w)
    plan.files.push_back({WaveFileName(w), layout.wave_dump_length});
  plan.files.push_back({kUploadTableFileName, layout.table_dump_length});
  plan.tableSelect =
      mw::BuildTableSelect(model, target.deviceNumber, target.instrument, target.waveTable);
  return plan;
}

UploadMessage CutUploadMessage(const UploadFile& file, std::span<const std::uint8_t> content) {
  if (content.size() < file.length) {
    return {{},
            file.name + " holds " + std::to_string(content.size()) +
                " bytes, but the upload needs " + std::to_string(file.length) +
                "; generate the files again"};
  }
  return {mw::Message(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(file.length)),
          {}};
}

}  // namespace ostrane
