// What "Generate Sysex" writes, as plain data: the 61 wave dumps and the
// control dump of a design. The window writes them through the shared
// letter-case helper; the upload's file list and its length checks are the
// shared window parts' (winparts/core/syx_files.h). Nothing here touches a
// file or a port.
#pragma once

#include <string>
#include <vector>

#include "sendwt/sysex.h"
#include "types.h"

namespace ostrane {

inline constexpr char kGenerateCaption[] = "Generate Sysex";
inline constexpr char kGeneratingCaption[] = "<< Generating >>";
inline constexpr char kUploadCaption[] = "Upload Sysex";
inline constexpr char kUploadingCaption[] = "<< UpLoading >>";

// One file of a generation: its name and its whole content, one message.
struct SyxFile {
  std::string name;
  mw::Message bytes;
};

struct GenerationTarget {
  mw::Model model = mw::Model::Microwave;
  int deviceNumber = 0;
  int startWave = mw::kMicrowaveTraits.user_waves.first;   // s: wave w goes to slot s + w - 1
  int waveTable = mw::kMicrowaveTraits.user_tables.first;  // t: sent unchanged
};

// The 62 files in writing order: "wavd1.syx" .. "wavd61.syx", each a wave
// dump of design wave w for slot s + w - 1, then "WCOD.syx" naming s..s+60
// at positions 0..60. Wave numbers are not range-checked; the messages carry
// their low bits.
std::vector<SyxFile> BuildDesignFiles(const DesignedWaves& waves, const GenerationTarget& target);

}  // namespace ostrane
