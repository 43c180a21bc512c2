/*
 * Turns one GenerateInput into the sysex messages to write and into the matching upload plan. Both
 * functions go through start wave, end wave and table in the same order and test the same present
 * flags, so a change to one needs the same change in the other.
 */
#include "generate.h"

#include "sendwt/control_table.h"

namespace wavloader {

std::vector<winparts::NamedFile> GenerateFiles(const GenerateInput& input) {
  std::vector<winparts::NamedFile> files;
  auto wave = [&](const char* name, const SideToWrite& side) {
    if (!side.present) return;
    files.push_back({name, mw::BuildWaveDump(input.model, input.device, side.waveNumber,
                                             ToSamples(side.wave))});
  };
  wave(kStartWaveFile, input.start);
  wave(kEndWaveFile, input.end);
  // Added even when a side is absent: the table still names that side's wave number, and the
  // instrument then plays what it holds there.
  files.push_back(
      {winparts::kTableFile,
       mw::BuildWavetableDump(input.model, input.device, input.tableNumber,
                              mw::StartEndTable(input.start.waveNumber, input.end.waveNumber))});
  return files;
}

UploadPlan PlanUpload(const GenerateInput& input) {
  UploadPlan plan;
  std::vector<int> keeping;
  const auto wave = [&](const char* name, const SideToWrite& side) {
    if (side.present) {
      plan.files.push_back(winparts::WaveDumpUpload(name, input.model));
    } else {
      keeping.push_back(side.waveNumber);
    }
  };
  wave(kStartWaveFile, input.start);
  wave(kEndWaveFile, input.end);
  plan.files.push_back(winparts::TableDumpUpload(winparts::kTableFile, input.model));
  if (keeping.size() == 1) {
    // With exactly one side absent, a present start means the end is missing. If the end's number
    // were 1001, the line would read "No end wave to send: wave 1001 keeps what the instrument
    // holds."
    plan.leftOut = std::string(input.start.present ? "No end wave" : "No start wave") +
                   " to send: wave " + std::to_string(keeping[0]) +
                   " keeps what the instrument holds.";
  } else if (keeping.size() == 2) {
    plan.leftOut = "No start or end wave to send: waves " + std::to_string(keeping[0]) + " and " +
                   std::to_string(keeping[1]) + " keep what the instrument holds.";
  }
  return plan;
}

}  // namespace wavloader
